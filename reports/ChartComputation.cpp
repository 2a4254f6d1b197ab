/*
 * Turns the transaction list into a grid of whole-number values, one for each row and column of
 * the requested chart. Accounts are first copied into numbered slots; the parameters then settle
 * counts, labels, title and time windows; a walk over the transactions adds amounts to flat arrays
 * indexed by window and slot. The same mapping from row and column to a cell description is used
 * before the walk, to learn which sums are needed, and after it, to read them. The order is
 * therefore fixed: dates, snapshot, shape, walk, values.
 */
#include "ChartComputation.h"

#include "core/Database.h"
#include "core/DateCalendar.h"
#include "core/Formats.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace kestrava {

namespace {

    constexpr std::size_t kLabelLength = 15;
    constexpr std::size_t kSubCategoryLength = 24;
    constexpr std::size_t kTitleLength = 79;
    constexpr std::size_t kMaxSubCategories = 100;
    const char* const kNoSubCategory = "(None)";

    /// A charted account as the computation sees it: what its value depends on, never the record.
    struct Copy
    {
        std::int16_t accNo = 0;
        char type = 0;
        // Compared between the two sides of a transaction: equal values mirror the amount on the
        // source, different values make it count the same way on both sides.
        std::uint8_t realFunds = 0;
        double startBal = 0;
        std::string name;
    };

    /// The copies: the charted accounts first, in the order of all_accounts, then SPLIT, BUDGET
    /// and ASSET, which take part in transactions but are never charted.
    class Snapshot
    {
    public:
        // The slot table has one entry per signed 16-bit account number, -32768 at index 0 and
        // 32767 at index 65535, so a lookup is a single array access. Numbers outside that range
        // must not reach slotOf.
        Snapshot(Database& db, DateValue from, DateValue to, bool everyAccount)
            : m_slots(65536, -1)
        {
            for (const AccountRecord* a : db.accounts.all()) {
                // Both bounds are strict: an account closed exactly at from, or opened exactly at
                // to, is left out. A close_date of 0 counts as not closed.
                if (everyAccount || (a->open_date < to && (a->close_date == 0 || a->close_date > from)))
                    add(*a);
            }
            // Taken before the special accounts are added, so slots 0 to m_charted - 1 are the
            // charted ones and a comparison with m_charted is enough to tell the two groups apart.
            m_charted = int(m_copies.size());
            for (AccountRecord* special : { &db.accounts.split(), &db.accounts.budget(), &db.accounts.asset() })
                add(*special);
        }

        int charted() const { return m_charted; }
        int size() const { return int(m_copies.size()); }
        const Copy& operator[](int slot) const { return m_copies[std::size_t(slot)]; }
        /// The slot of an account number; -1 when the account has no copy.
        int slotOf(int accNo) const { return m_slots[std::size_t(accNo + 32768)]; }
        /// The charted accounts of a type, as slots in snapshot order.
        std::vector<int> chartedOfType(char type) const
        {
            std::vector<int> slots;
            for (int s = 0; s < m_charted; ++s) {
                if (m_copies[std::size_t(s)].type == type)
                    slots.push_back(s);
            }
            return slots;
        }

    private:
        void add(const AccountRecord& a)
        {
            m_slots[std::size_t(a.acc_no + 32768)] = int(m_copies.size());
            m_copies.push_back({ a.acc_no, a.type, a.real_funds, a.start_bal, shownText(a.name) });
        }

        std::vector<Copy> m_copies;
        std::vector<int> m_slots;
        int m_charted = 0;
    };

    /// Which transactions a cell's value counts.
    enum Channel
    {
        ChannelAll = 0,
        ChannelSpending = 1,
        // Has to stay the last value: sub-category column k uses channel 2 + k, so three columns
        // occupy channels 2, 3 and 4.
        ChannelFirstSubCategory = 2
    };

    /// What one cell is: the value of an account (kAllCharted: the sum over the charted accounts)
    /// for a letter and a mode within a window, over the transactions of a channel.
    struct Cell
    {
        static constexpr int kAllCharted = -1;
        // Reads as 0 without touching the sums. It is negative like kAllCharted, so a slot must be
        // tested against both before it is used as an index.
        static constexpr int kNothing = -2;
        int slot = kNothing;
        char letter = 0;
        int mode = 0;
        int window = 0;
        int channel = ChannelAll;
    };

    // Half-open span in seconds: start belongs to it, end belongs to the next one.
    struct Window
    {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };

    // The two vectors run in parallel, windows[n] being the span that labels[n] names.
    struct Buckets
    {
        std::vector<Window> windows;
        std::vector<std::string> labels;
    };

    std::string cut(std::string_view text, std::size_t length)
    {
        return utf8Left(text, length);
    }

    bool isOneOf(int value, std::initializer_list<int> set)
    {
        return std::find(set.begin(), set.end(), value) != set.end();
    }

    // Year 2023 with monthIndex 14 gives 2023 + 14 / 12 = 2024 and 14 % 12 + 1 = 3, the first of
    // March 2024. Callers can thus ask for the month after December without a special case.
    std::int64_t monthStart(int year, int monthIndex)
    {
        // monthIndex counts months from January of the year, and may run past December.
        const int y = year + monthIndex / 12;
        const int m = monthIndex % 12 + 1;
        return calendar::secondsFromDate(y, m, 1);
    }

    /// Months from from's month to the month of the second before to, whole calendar months.
    int monthCount(DateValue from, DateValue to)
    {
        const CivilDateTime f = calendar::fromSeconds(from);
        const CivilDateTime t = calendar::fromSeconds(std::int64_t(to) - 1);
        // From 15 November 2023 to 1 February 2024, the last second lies in January, so the count
        // is 24289 - 24287 + 1 = 3. A to at or before from can give zero or less, which shape
        // clamps to 0.
        return (12 * t.year + t.month) - (12 * f.year + f.month) + 1;
    }

    // As with months, to is exclusive: from June 2022 to midnight on 1 January 2024 spans 2022 and
    // 2023, which makes 2.
    int yearCount(DateValue from, DateValue to)
    {
        return calendar::fromSeconds(std::int64_t(to) - 1).year - calendar::fromSeconds(from).year + 1;
    }

    Buckets monthBuckets(DateValue from, int count)
    {
        const CivilDateTime f = calendar::fromSeconds(from);
        Buckets b;
        for (int n = 0; n < count; ++n) {
            const int index = f.month - 1 + n;
            // Whole calendar months are used, so the first window starts on the first of the month
            // even when from falls later in it. Each end equals the following start, which the
            // date lookup in accumulate relies on.
            b.windows.push_back({ monthStart(f.year, index), monthStart(f.year, index + 1) });
            const CivilDateTime start = calendar::fromSeconds(b.windows.back().start);
            char label[16];
            std::snprintf(label, sizeof label, "%02d/%02d", start.month, start.year % 100);
            b.labels.emplace_back(label);
        }
        return b;
    }

    Buckets yearBuckets(DateValue from, int count)
    {
        const int first = calendar::fromSeconds(from).year;
        Buckets b;
        for (int n = 0; n < count; ++n) {
            b.windows.push_back(
                { calendar::secondsFromDate(first + n, 1, 1), calendar::secondsFromDate(first + n + 1, 1, 1) });
            b.labels.push_back(std::to_string(first + n));
        }
        return b;
    }

    /// The distinct sub-categories of the account's transactions in the window, in list order.
    std::vector<std::string> subCategories(const Database& db, int accNo, DateValue from, DateValue to)
    {
        std::vector<std::string> found;
        for (const TransactionRecord* t : db.transactions.records()) {
            // The account may stand on either side of the transaction, and a date equal to to is
            // already outside.
            if ((t->acc != accNo && t->src_acc != accNo) || t->date < from || t->date >= to)
                continue;
            std::string text = cut(shownText(t->sub_cat), kSubCategoryLength);
            // A blank text needs a visible column label; accumulate turns this label back into the
            // empty key when it matches transactions.
            if (text.empty())
                text = kNoSubCategory;
            if (std::find(found.begin(), found.end(), text) != found.end())
                continue;
            found.push_back(std::move(text));
            // Reaching the cap ends the scan, so sub-categories first met later in the list get no
            // column.
            if (found.size() >= kMaxSubCategories)
                break;
        }
        return found;
    }

    /// The window sums of one copy, as Recalculate keeps them.
    struct Sums
    {
        double budget = 0;
        double debits = 0;
        double credits = 0;
    };

    /// The chart being computed: its shape from the parameters, then its values from one walk.
    class Computation
    {
    public:
        Computation(Database& db, const ChartParameters& p, const Formats& formats, UserInterface& ui)
            : m_db(db)
            , m_p(p)
            , m_formats(formats)
            , m_ui(ui)
        {
        }

        std::optional<ChartGrid> run(DateValue now, const std::string& favoriteTitle);

    private:
        bool shape();
        void layoutRows(int count);
        void layoutColumns(int count);
        std::string ending() const;
        Cell cell(int row, int column) const;
        void accumulate();
        void applyRange(const TransactionRecord& t, int channel, int window, int owner, int source);
        void applyBalance(const TransactionRecord& t, int window, int owner, int source);
        std::int64_t value(const Cell& c) const;
        std::int64_t valueOf(int slot, const Cell& c) const;
        // Slots vary fastest, then windows, then channels. With 2 windows and 10 slots, channel 1,
        // window 1, slot 3 lands at (1 * 2 + 1) * 10 + 3 = 33. The window count must not change
        // once m_sums has been sized.
        std::size_t sumIndex(int channel, int window, int slot) const
        {
            return (std::size_t(channel) * m_windows.size() + std::size_t(window)) * std::size_t(m_snapshot->size())
                + std::size_t(slot);
        }
        Sums& sums(int channel, int window, int slot) { return m_sums[sumIndex(channel, window, slot)]; }
        const Sums& sums(int channel, int window, int slot) const { return m_sums[sumIndex(channel, window, slot)]; }

        Database& m_db;
        // A private copy, because run replaces a from or to of 0 with real dates.
        ChartParameters m_p;
        const Formats& m_formats;
        UserInterface& m_ui;
        // Optional because it can be built only once run has settled the dates.
        std::optional<Snapshot> m_snapshot;
        int m_specific = Cell::kNothing; ///< the specific account's slot
        // The account type that a cell's value is restricted to. It starts as 'E', becomes the
        // specific account's type if there is one, and shape sets it to 'I' for income accounts.
        char m_letter = 'E';
        int m_mode = ModeSpent;
        int m_rows = 0;
        int m_columns = 0;
        std::vector<int> m_rowAccounts;
        std::vector<int> m_columnAccounts;
        // One set for the whole grid, taken from whichever axis is time, or a single window over
        // the full range when neither is.
        std::vector<Window> m_windows;
        std::vector<std::string> m_subCategories;
        ChartGrid m_grid;

        // Filled by the walk.
        std::vector<Sums> m_sums;
        std::vector<double> m_balances; ///< window x slot
        std::vector<char> m_needBalance; ///< per slot
        bool m_needSpending = false;
        int m_channels = 1;
    };

    // Dates come first because the snapshot filters accounts by them, and the specific account
    // comes before shape because its type and name feed the letter and the title. The grid is
    // moved out at the end, so an object can be run once.
    std::optional<ChartGrid> Computation::run(DateValue now, const std::string& favoriteTitle)
    {
        WaitCursor wait(m_ui);
        if (m_p.from == 0)
            m_p.from = m_db.transactions.firstDate();
        if (m_p.to == 0)
            m_p.to = now;
        m_snapshot.emplace(m_db, m_p.from, m_p.to, m_p.rows == RowsEndingBalance);
        if (m_p.account != 0) {
            const int slot = m_snapshot->slotOf(m_p.account);
            // A slot past the charted ones is SPLIT, BUDGET or ASSET; those exist in the snapshot
            // but are refused here just like an account without a copy.
            if (slot < 0 || slot >= m_snapshot->charted()) {
                m_ui.showMessage("Account was not active during specified date range.");
                return std::nullopt;
            }
            m_specific = slot;
            m_letter = (*m_snapshot)[slot].type;
            m_grid.title = (*m_snapshot)[slot].name + " ";
        }
        m_mode = m_p.expenseMode;
        if (!shape())
            return std::nullopt;
        // Applied after shape, which builds the title piece by piece, so the favourite's title
        // wins; the length cut then holds for either one.
        if (!favoriteTitle.empty())
            m_grid.title = favoriteTitle;
        m_grid.title = cut(m_grid.title, kTitleLength);
        // Checked before accumulate, which needs at least one window, and shape lays out windows
        // only when both counts are positive.
        if (m_rows <= 0 || m_columns <= 0)
            return ChartGrid {};
        accumulate();
        m_grid.rows = m_rows;
        m_grid.columns = m_columns;
        m_grid.values.reserve(std::size_t(m_rows) * std::size_t(m_columns));
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_columns; ++c)
                m_grid.values.push_back(value(cell(r, c)));
        }
        return std::move(m_grid);
    }

    /// Counts, labels, title, windows: everything but the values. False when the chart is refused.
    bool Computation::shape()
    {
        const int R = m_p.rows;
        const int C = m_p.columns;
        const DateValue from = m_p.from;
        const DateValue to = m_p.to;

        int rows = 0;
        if (R == RowsTotal || R == RowsEndingBalance) {
            rows = 1;
        } else if (isOneOf(R, { RowsBudgetVsActual, RowsIncomeVsBudget, RowsIncomeVsSpent })) {
            m_grid.title += chartRowNames()[std::size_t(R)];
            rows = 2;
        } else if (R == RowsMonths) {
            rows = std::max(0, monthCount(from, to));
        } else if (R == RowsYears) {
            rows = std::max(0, yearCount(from, to));
        } else if (R == RowsIncomeAccounts) {
            m_grid.title += "Income Accounts";
            m_mode = ModeSpent;
            m_letter = 'I';
            m_rowAccounts = m_snapshot->chartedOfType('I');
            rows = int(m_rowAccounts.size());
        } else if (R == RowsExpenseAccounts) {
            m_grid.title += "Expense Accounts";
            // Despite the row kind's name, the type follows m_letter: with a specific account
            // chosen, the accounts of that account's type are listed.
            m_rowAccounts = m_snapshot->chartedOfType(m_letter);
            rows = int(m_rowAccounts.size());
        }
        // Overrides the requested expense mode, since the mode is what makes accumulate keep
        // balances and valueOf read them.
        if (R == RowsEndingBalance)
            m_mode = ModeEndingBalance;
        m_grid.title += " ";

        int columns = 0;
        if (C == ColumnsExpenseAccounts) {
            if (R != RowsBudgetVsActual)
                m_grid.title += "Expense Accounts";
            m_columnAccounts = m_snapshot->chartedOfType(m_letter);
            columns = int(m_columnAccounts.size());
        } else if (C == ColumnsIncomeAccounts) {
            m_grid.title += "Income Accounts";
            m_mode = ModeSpent;
            m_letter = 'I';
            m_columnAccounts = m_snapshot->chartedOfType('I');
            columns = int(m_columnAccounts.size());
        } else if (C == ColumnsMonths) {
            columns = std::max(0, monthCount(from, to));
        } else if (C == ColumnsYears) {
            columns = std::max(0, yearCount(from, to));
        } else if (C == ColumnsSubCategories) {
            m_grid.title += "Sub Categories";
            m_mode = ModeSpent;
            if (m_specific >= 0)
                m_subCategories = subCategories(m_db, m_p.account, from, to);
            columns = int(m_subCategories.size());
        }
        m_grid.title += ending();
        m_grid.subtitle = m_formats.formatDate(from) + " Through " + m_formats.formatDate(to);

        // The limits matter only for a chart that has something to plot; with either count at 0
        // the result is an empty grid and no message.
        if (rows > 0 && columns > 0) {
            if (rows > kChartMaxRows || columns > kChartMaxColumns) {
                m_ui.showMessage("Too many rows or columns to plot. Reduce the date range.");
                return false;
            }
            if (m_p.type == ChartType::Pie && rows > kChartMaxPieRows) {
                m_ui.showMessage("Too many Pie charts to plot, please reduce the number of Rows.");
                return false;
            }
        }
        m_rows = rows;
        m_columns = columns;
        // Labels and windows are built after the limits have passed, so a very long date range is
        // refused before its buckets are made.
        if (rows > 0 && columns > 0) {
            layoutRows(rows);
            layoutColumns(columns);
        }
        return true;
    }

    // The closing words of the title. A Total row over months without a specific account ends in
    // "Total Spent" or "Total Budgeted" depending on the mode, while a specific account of type
    // 'I' or 'A' gets no such words.
    std::string Computation::ending() const
    {
        const int R = m_p.rows;
        const int C = m_p.columns;
        if (R == RowsEndingBalance)
            return "Ending Balance";
        const bool totals = R == RowsExpenseAccounts || (R == RowsTotal && isOneOf(C, { ColumnsMonths, ColumnsYears }))
            || (C == ColumnsExpenseAccounts && R != RowsBudgetVsActual);
        const bool plainAccount = m_specific < 0 || !isOneOf((*m_snapshot)[m_specific].type, { 'I', 'A' });
        if (totals && plainAccount)
            return m_mode == ModeSpent ? "Total Spent" : "Total Budgeted";
        return {};
    }

    void Computation::layoutRows(int count)
    {
        const int R = m_p.rows;
        const bool accountColumns = isOneOf(m_p.columns, { ColumnsExpenseAccounts, ColumnsIncomeAccounts });
        if (R == RowsBudgetVsActual)
            m_grid.rowLabels = { "Actual", "Budget" };
        else if (R == RowsIncomeVsBudget)
            m_grid.rowLabels = { "Income", "Budget" };
        else if (R == RowsIncomeVsSpent)
            m_grid.rowLabels = { "Income", "Spent" };
        else if (R == RowsIncomeAccounts || R == RowsExpenseAccounts) {
            for (int slot : m_rowAccounts)
                m_grid.rowLabels.push_back(cut((*m_snapshot)[slot].name, kLabelLength));
        } else if ((R == RowsMonths || R == RowsYears) && accountColumns) {
            // Time rows supply the windows only against account columns. With month or year
            // columns, layoutColumns supplies them instead, because a cell can lie in just one
            // window.
            Buckets b = R == RowsMonths ? monthBuckets(m_p.from, count) : yearBuckets(m_p.from, count);
            m_windows = std::move(b.windows);
            m_grid.rowLabels = std::move(b.labels);
        }
    }

    void Computation::layoutColumns(int count)
    {
        const int C = m_p.columns;
        if (isOneOf(C, { ColumnsExpenseAccounts, ColumnsIncomeAccounts }) && m_specific < 0) {
            for (int slot : m_columnAccounts)
                m_grid.columnLabels.push_back(cut((*m_snapshot)[slot].name, kLabelLength));
        } else if (C == ColumnsMonths || C == ColumnsYears) {
            Buckets b = C == ColumnsMonths ? monthBuckets(m_p.from, count) : yearBuckets(m_p.from, count);
            m_windows = std::move(b.windows);
            m_grid.columnLabels = std::move(b.labels);
        } else if (C == ColumnsSubCategories) {
            m_grid.columnLabels = m_subCategories;
        }
        // Without a time axis the exact range from the parameters becomes window 0, the index that
        // such cells use. It also guarantees accumulate a first and a last window.
        if (m_windows.empty())
            m_windows.push_back({ m_p.from, m_p.to });
    }

    // Pure mapping from grid position to what is measured there; it reads no sums, so accumulate
    // can call it before any exist. The tests run in order of priority, and an earlier match hides
    // the later ones.
    Cell Computation::cell(int r, int c) const
    {
        const int R = m_p.rows;
        const int C = m_p.columns;
        const bool accountRows = isOneOf(R, { RowsIncomeAccounts, RowsExpenseAccounts });
        const bool accountColumns = isOneOf(C, { ColumnsExpenseAccounts, ColumnsIncomeAccounts });
        const bool timeColumns = isOneOf(C, { ColumnsMonths, ColumnsYears });
        const int account = m_specific >= 0 ? m_specific : Cell::kAllCharted;
        const int columnAccount = accountColumns && m_specific < 0 ? m_columnAccounts[std::size_t(c)] : account;
        const int timeWindow = timeColumns ? c : 0;

        // Month and year columns settle the window for every row kind except the three
        // comparisons, whose two rows differ in letter or mode and are handled further down.
        if (timeColumns && !isOneOf(R, { RowsBudgetVsActual, RowsIncomeVsBudget, RowsIncomeVsSpent }))
            return { accountRows ? m_rowAccounts[std::size_t(r)] : account, m_letter, m_mode, c, ChannelAll };
        if (C == ColumnsSubCategories)
            return { m_specific, m_specific >= 0 ? (*m_snapshot)[m_specific].type : m_letter, ModeSpent, 0,
                     ChannelFirstSubCategory + c };
        if (R == RowsTotal || R == RowsEndingBalance)
            return { columnAccount, m_letter, m_mode, 0, ChannelAll };
        if (R == RowsBudgetVsActual)
            return { timeColumns ? account : columnAccount, m_letter, r == 0 ? ModeSpent : ModeBudgeted, timeWindow,
                     ChannelAll };
        if (R == RowsIncomeVsBudget)
            return r == 0 ? Cell { account, 'I', ModeSpent, timeWindow, ChannelAll }
                          : Cell { account, 'E', ModeBudgeted, timeWindow, ChannelAll };
        // Spent differs from plain expense sums by its channel: row 1 counts just the transactions
        // that accumulate recognises as moving money to or from an 'E' account.
        if (R == RowsIncomeVsSpent)
            return r == 0 ? Cell { account, 'I', ModeSpent, timeWindow, ChannelAll }
                          : Cell { account, 'E', ModeSpending, timeWindow, ChannelSpending };
        if (R == RowsMonths || R == RowsYears)
            return { columnAccount, m_letter, m_mode, r, ChannelAll };
        // Pairings without a rule, such as income account rows against account columns, become
        // kNothing and show as 0.
        return {};
    }

    // Scans the cells to see what they ask for, sizes the arrays to match, then walks the
    // transactions. Range sums take a transaction into the one window holding its date; balances
    // take it into that window and all later ones.
    void Computation::accumulate()
    {
        const Snapshot& snap = *m_snapshot;
        m_needBalance.assign(std::size_t(snap.size()), 0);
        m_channels = ChannelFirstSubCategory + int(m_subCategories.size());
        bool needBalances = false;
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                const Cell one = cell(r, c);
                m_needSpending = m_needSpending || one.channel == ChannelSpending;
                if (one.mode != ModeEndingBalance || one.slot == Cell::kNothing)
                    continue;
                needBalances = true;
                if (one.slot == Cell::kAllCharted)
                    std::fill(m_needBalance.begin(), m_needBalance.begin() + snap.charted(), 1);
                else
                    m_needBalance[std::size_t(one.slot)] = 1;
            }
        }
        // One block for all channels, windows and slots, special accounts included, since they can
        // be a side of a transaction and need somewhere to receive their amounts.
        m_sums.assign(std::size_t(m_channels) * m_windows.size() * std::size_t(snap.size()), Sums {});
        if (needBalances) {
            // Every window starts from the account's opening balance and then receives all earlier
            // transactions directly, so no window depends on the result of the one before.
            m_balances.resize(m_windows.size() * std::size_t(snap.size()));
            for (std::size_t w = 0; w < m_windows.size(); ++w) {
                for (int s = 0; s < snap.size(); ++s)
                    m_balances[w * std::size_t(snap.size()) + std::size_t(s)] = snap[s].startBal;
            }
        }
        std::map<std::string, int, std::less<>> subCategoryColumn;
        for (std::size_t k = 0; k < m_subCategories.size(); ++k)
            subCategoryColumn.emplace(m_subCategories[k] == kNoSubCategory ? std::string() : m_subCategories[k],
                                      int(k));

        // The windows follow each other without gaps, so the window of a date is found by its end.
        std::vector<std::int64_t> ends;
        for (const Window& w : m_windows)
            ends.push_back(w.end);
        const std::int64_t first = m_windows.front().start;
        const std::int64_t last = m_windows.back().end;

        const auto& records = m_db.transactions.records();
        const long long total = static_cast<long long>(records.size());
        // At least 1, so that the modulo below never divides by zero with fewer than 100 records.
        // With 2550 records the progress moves every 25.
        const long long step = std::max(1LL, total / 100);
        long long done = 0;
        for (const TransactionRecord* t : records) {
            if (++done % step == 0)
                m_ui.setProgress(done, total);
            if (t->is_split)
                continue;
            const int owner = snap.slotOf(t->acc);
            const int source = snap.slotOf(t->src_acc);
            // Both slots index the arrays below, so a transaction with a side that has no copy is
            // left out for both sides.
            if (owner < 0 || source < 0)
                continue;
            const std::int64_t d = t->date;
            if (d >= last)
                continue;
            // Done before the test against the first window, because transactions older than the
            // chart still shape a balance. With ends 100, 200 and 300, a date of 100 belongs to
            // window 1 and changes the balances of windows 1 and 2. The other side may be left
            // with a partial balance, but no cell reads a slot that is not marked.
            if (needBalances && (m_needBalance[std::size_t(owner)] || m_needBalance[std::size_t(source)])) {
                const auto from = std::upper_bound(ends.begin(), ends.end(), d) - ends.begin();
                for (std::size_t w = std::size_t(from); w < ends.size(); ++w)
                    applyBalance(*t, int(w), owner, source);
            }
            if (d < first)
                continue;
            const int window = int(std::upper_bound(ends.begin(), ends.end(), d) - ends.begin());
            // Cannot trigger while the windows are contiguous; it keeps a date in a gap from being
            // counted in the next window.
            if (m_windows[std::size_t(window)].start > d)
                continue;
            applyRange(*t, ChannelAll, window, owner, source);
            if (m_needSpending) {
                const Copy& o = snap[owner];
                const Copy& s = snap[source];
                const bool charted = owner < snap.charted() && source < snap.charted();
                const auto money = [](const Copy& a) { return a.realFunds != 0 || a.type == 'V'; };
                // Spending needs two charted accounts, one of type 'E' and the other holding
                // money, meaning a nonzero realFunds or type 'V'. Either order of owner and source
                // qualifies.
                if (charted && ((o.type == 'E' && money(s)) || (s.type == 'E' && money(o))))
                    applyRange(*t, ChannelSpending, window, owner, source);
            }
            // The map has entries only when a specific account was chosen, and the column values
            // concern that account alone.
            if (!subCategoryColumn.empty() && (owner == m_specific || source == m_specific)) {
                const auto found = subCategoryColumn.find(shownText(t->sub_cat));
                if (found != subCategoryColumn.end())
                    applyRange(*t, ChannelFirstSubCategory + found->second, window, owner, source);
            }
        }
        m_ui.setProgress(total, total);
    }

    // The money rule of Recalculate on the window sums: the owner, then the source.
    void Computation::applyRange(const TransactionRecord& t, int channel, int window, int owner, int source)
    {
        const Snapshot& snap = *m_snapshot;
        const double net = t.net();
        Sums& o = sums(channel, window, owner);
        // Amounts against the budget account are kept apart from real debits and credits, so spent
        // and budgeted values can be read from the same window.
        if (snap[source].accNo == kBudgetAccount) {
            o.budget += net;
        } else {
            o.debits += t.debit;
            o.credits += t.credit;
        }
        Sums& s = sums(channel, window, source);
        // With equal realFunds the source gets the opposite entry: a debit of 30 adds 30 to the
        // owner's debits and 30 to the source's credits. With different values the source's debits
        // grow by 30 as well.
        if (snap[source].realFunds == snap[owner].realFunds) {
            if (snap[owner].accNo == kBudgetAccount) {
                s.budget -= net;
            } else {
                s.credits += t.debit;
                s.debits += t.credit;
            }
        } else {
            s.debits += t.debit;
            s.credits += t.credit;
        }
    }

    // Follows the same mirror rule as applyRange but on one net figure, without separating budget
    // amounts. A net of 30 raises the owner by 30 and lowers the source by 30 when their realFunds
    // agree, or raises both when they differ.
    void Computation::applyBalance(const TransactionRecord& t, int window, int owner, int source)
    {
        const Snapshot& snap = *m_snapshot;
        const double net = t.net();
        double* row = &m_balances[std::size_t(window) * std::size_t(snap.size())];
        row[owner] += net;
        if (snap[source].realFunds == snap[owner].realFunds)
            row[source] -= net;
        else
            row[source] += net;
    }

    // The sum adds values already truncated per account, so two accounts at 10.60 show 20 and not
    // 21. This keeps a total equal to the sum of its accounts' own cells.
    std::int64_t Computation::value(const Cell& c) const
    {
        if (c.slot == Cell::kNothing)
            return 0;
        if (c.slot != Cell::kAllCharted)
            return valueOf(c.slot, c);
        std::int64_t sum = 0;
        for (int s = 0; s < m_snapshot->charted(); ++s)
            sum += valueOf(s, c);
        return sum;
    }

    // An account of another type than the cell's letter gives 0, which is how a sum over all
    // charted accounts narrows to one type. Types 'A' and 'I' grow with credits, 'V' counts
    // credits alone, and the rest grow with debits.
    std::int64_t Computation::valueOf(int slot, const Cell& c) const
    {
        const Copy& copy = (*m_snapshot)[slot];
        if (copy.type != c.letter)
            return 0;
        double v = 0;
        if (c.mode == ModeEndingBalance) {
            v = m_balances[std::size_t(c.window) * std::size_t(m_snapshot->size()) + std::size_t(slot)];
        } else {
            const Sums& s = sums(c.channel, c.window, slot);
            if (c.mode == ModeBudgeted)
                v = s.budget;
            else if (c.letter == 'A' || c.letter == 'I')
                v = s.credits - s.debits;
            else if (c.letter == 'V')
                v = s.credits;
            else
                v = s.debits - s.credits;
        }
        // Cuts toward zero, so 12.90 becomes 12 and -3.70 becomes -3.
        return static_cast<std::int64_t>(std::trunc(v));
    }

} // namespace

std::optional<ChartGrid> computeChart(Database& db, const ChartParameters& parameters, const Formats& formats,
                                      UserInterface& ui, DateValue now, const std::string& favoriteTitle)
{
    // A fresh object per call means that no title, window or sum carries over from an earlier
    // chart.
    return Computation(db, parameters, formats, ui).run(now, favoriteTitle);
}

} // namespace kestrava

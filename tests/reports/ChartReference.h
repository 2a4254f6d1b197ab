/*
 * Works out the grid a chart should show for given parameters, at the cost of one pass over the
 * transactions per cell. compute fixes the date range, copies the accounts active in it, derives
 * the number of rows and columns and the titles from the two choices, and refuses charts that are
 * too large. It then asks windowValue for each cell, with a time window from bucket where rows or
 * columns are periods. The helpers read the range and the copies that compute has stored, so they
 * make sense only after it has set them. windowValue overwrites the running totals in the copies,
 * so no total carries over from one cell to the next.
 */
#pragma once

// The chart computed the plain way, as a yardstick for the one-walk computation: every cell resets
// copies of the accounts and applies the whole transaction list to them within the cell's window.
#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/DateCalendar.h"
#include "core/Formats.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"
#include "reports/ChartGrid.h"
#include "reports/ChartParameters.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kestrava::test {

// Keeps references to the database, the formats and the user interface, so these must outlive it.
// One object can compute several charts, since compute starts by clearing the copies.
class ChartReference
{
public:
    ChartReference(Database& db, const Formats& formats, UserInterface& ui)
        : m_db(db)
        , m_formats(formats)
        , m_ui(ui)
    {
    }

    // p is taken by value because open dates are filled in on it. Returns nullopt after a message
    // when the chart is refused, and an empty grid without a message when there are no rows or
    // columns to show.
    std::optional<ChartGrid> compute(ChartParameters p, DateValue now, const std::string& favoriteTitle = {})
    {
        m_copies.clear();
        m_specials.clear();
        // A zero From means the date of the first transaction and a zero To means now; the
        // periods, the title and the account test below all need real dates.
        if (p.from == 0)
            p.from = m_db.transactions.firstDate();
        if (p.to == 0)
            p.to = now;
        m_from = p.from;
        m_to = p.to;
        for (AccountRecord* a : m_db.accounts.all()) {
            // An account counts when it was opened before the end and not closed by the start; a
            // close date of 0 means still open. Row choice 8 shows balances and takes all
            // accounts, whatever their dates.
            if (p.rows == 8 || (a->open_date < p.to && (a->close_date == 0 || a->close_date > p.from)))
                m_copies.push_back(copyOf(*a));
        }
        // Kept apart from the others: windowValue has to find these three to book the other side
        // of a transaction, but they must not turn up as rows, columns or parts of a sum.
        for (AccountRecord* a : { &m_db.accounts.split(), &m_db.accounts.budget(), &m_db.accounts.asset() })
            m_specials.push_back(copyOf(*a));

        ChartGrid g;
        char letter = 'E';
        int mode = p.expenseMode;
        // Points into m_copies, which must not grow from here on; windowValue changes the totals
        // in it but not its size.
        const Copy* account = nullptr;
        if (p.account != 0) {
            for (const Copy& c : m_copies) {
                if (c.accNo == p.account)
                    account = &c;
            }
            if (!account) {
                m_ui.showMessage("Account was not active during specified date range.");
                return std::nullopt;
            }
            g.title = account->name + " ";
            // The chosen account's type replaces 'E', and from then on decides which accounts are
            // counted and how windowValue reads their totals.
            letter = account->type;
        }
        // Rows: 0 and 8 give a single row, 1 to 3 a pair of rows, 4 months, 5 years, 6 income
        // accounts and 7 the accounts of the current type. Columns: 0 gives accounts of the
        // current type, 1 income accounts, 2 months, 3 years and 4 sub categories.
        const int R = p.rows;
        const int C = p.columns;
        int rows = 0;
        if (R == 0 || R == 8)
            rows = 1;
        if (R >= 1 && R <= 3) {
            g.title += chartRowNames()[std::size_t(R)];
            rows = 2;
        }
        if (R == 4)
            rows = monthCount();
        if (R == 5)
            rows = yearCount();
        if (R == 6) {
            g.title += "Income Accounts";
            mode = 197;
            rows = countOfType('I');
            letter = 'I';
        }
        if (R == 7) {
            g.title += "Expense Accounts";
            rows = countOfType(letter);
        }
        // Comes before the column choices on purpose of order: columns 1 and 4 set the mode to 197
        // again afterwards, and the last assignment counts.
        if (R == 8)
            mode = 198;
        g.title += " ";
        int columns = 0;
        if (C == 0) {
            if (R != 1)
                g.title += "Expense Accounts";
            columns = countOfType(letter);
        }
        if (C == 1) {
            g.title += "Income Accounts";
            mode = 197;
            columns = countOfType('I');
            letter = 'I';
        }
        if (C == 2)
            columns = monthCount();
        if (C == 3)
            columns = yearCount();
        std::vector<std::string> subCats;
        if (C == 4) {
            g.title += "Sub Categories";
            mode = 197;
            subCats = subCategories(p.account);
            columns = int(subCats.size());
        }
        if (R == 8) {
            g.title += "Ending Balance";
        } else if ((R == 7 || (R == 0 && (C == 2 || C == 3)) || (C == 0 && R != 1))
                   && (!account || (account->type != 'I' && account->type != 'A'))) {
            g.title += mode == 197 ? "Total Spent" : "Total Budgeted";
        }
        g.subtitle = m_formats.formatDate(p.from) + " Through " + m_formats.formatDate(p.to);
        // Limits are tested for charts that have cells, so an empty one brings up no message. 36
        // rows by 48 columns still pass, and so do 4 pies.
        if (rows * columns > 0) {
            if (rows > 36 || columns > 48) {
                m_ui.showMessage("Too many rows or columns to plot. Reduce the date range.");
                return std::nullopt;
            }
            if (p.type == ChartType::Pie && rows > 4) {
                m_ui.showMessage("Too many Pie charts to plot, please reduce the number of Rows.");
                return std::nullopt;
            }
        }
        // A favourite's title replaces the whole title built above, and is cut to 79 characters
        // like any other.
        if (!favoriteTitle.empty())
            g.title = favoriteTitle;
        g.title = utf8Left(g.title, 79);
        if (rows <= 0 || columns <= 0)
            return ChartGrid {};

        g.rows = rows;
        g.columns = columns;
        // Sized beforehand so that labels can be set by index. The two flags record whether any
        // were set; if not, the grid's list stays empty instead of holding blank strings.
        std::vector<std::string> rowLabels(static_cast<std::size_t>(rows));
        std::vector<std::string> columnLabels(static_cast<std::size_t>(columns));
        bool rowsLabelled = false;
        bool columnsLabelled = false;
        const int accNo = account ? account->accNo : 0;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                int rowAccount = accNo;
                if (R == 6 || R == 7) {
                    // letter and r pick the account in the same order in which countOfType counted
                    // it, so each row gets one account.
                    const Copy& a = nthOfType(letter, r);
                    rowAccount = a.accNo;
                    rowLabels[std::size_t(r)] = utf8Left(a.name, 15);
                    rowsLabelled = true;
                }
                int columnAccount = accNo;
                if ((C == 0 || C == 1) && !account) {
                    const Copy& a = nthOfType(letter, c);
                    columnAccount = a.accNo;
                    if (r == 0) {
                        columnLabels[std::size_t(c)] = utf8Left(a.name, 15);
                        columnsLabelled = true;
                    }
                }
                double v = 0;
                // Period columns for ordinary rows. The paired rows 1 to 3 are left to their own
                // branches below, because there the mode or the account type changes with the row.
                if ((C == 2 || C == 3) && R != 1 && R != 2 && R != 3) {
                    const Bucket b = bucket(C == 2, c);
                    if (r == 0) {
                        columnLabels[std::size_t(c)] = b.label;
                        columnsLabelled = true;
                    }
                    v = windowValue(R == 6 || R == 7 ? rowAccount : accNo, letter, mode, b.start, b.end);
                } else if (C == 4) {
                    columnLabels[std::size_t(c)] = subCats[std::size_t(c)];
                    columnsLabelled = true;
                    // Turns the label back into what the records hold: "(None)" stands for an
                    // empty sub category.
                    const std::string filter = subCats[std::size_t(c)] == "(None)" ? "" : subCats[std::size_t(c)];
                    v = windowValue(accNo, account->type, 197, p.from, p.to, &filter);
                } else if (R == 0 || R == 8) {
                    v = windowValue(columnAccount, letter, mode, p.from, p.to);
                } else if (R == 1) {
                    rowLabels = { "Actual", "Budget" };
                    rowsLabelled = true;
                    // The first row shows actual amounts, mode 197, and the second the budget,
                    // mode 196, for the same account and window.
                    const int m = r == 0 ? 197 : 196;
                    if (C == 0) {
                        v = windowValue(columnAccount, letter, m, p.from, p.to);
                    } else {
                        const Bucket b = bucket(C == 2, c);
                        columnLabels[std::size_t(c)] = b.label;
                        columnsLabelled = true;
                        v = windowValue(accNo, letter, m, b.start, b.end);
                    }
                } else if (R == 2 || R == 3) {
                    rowLabels = { "Income", R == 2 ? "Budget" : "Spent" };
                    rowsLabelled = true;
                    const Bucket b = bucket(C == 2, c);
                    columnLabels[std::size_t(c)] = b.label;
                    columnsLabelled = true;
                    // The type is fixed by the row here and not taken from letter: income first,
                    // then expenses, either as budget or, in mode 4, as spending out of money
                    // accounts.
                    if (r == 0)
                        v = windowValue(accNo, 'I', 197, b.start, b.end);
                    else
                        v = windowValue(accNo, 'E', R == 2 ? 196 : 4, b.start, b.end);
                } else if (R == 4 || R == 5) {
                    const Bucket b = bucket(R == 4, r);
                    if (c == 0) {
                        rowLabels[std::size_t(r)] = b.label;
                        rowsLabelled = true;
                    }
                    v = windowValue(columnAccount, letter, mode, b.start, b.end);
                }
                // Cells are appended row by row, so the loops must keep rows outside and columns
                // inside. The value is already a whole number.
                g.values.push_back(std::int64_t(v));
            }
        }
        if (rowsLabelled)
            g.rowLabels = rowLabels;
        if (columnsLabelled)
            g.columnLabels = columnLabels;
        return g;
    }

private:
    // One account as a chart sees it. The first five fields stay as copied; balance, budget,
    // debits and credits are running totals that each windowValue call starts afresh.
    struct Copy
    {
        std::int16_t accNo = 0;
        char type = 0;
        std::uint8_t realFunds = 0;
        double startBal = 0;
        std::string name;
        double balance = 0, budget = 0, debits = 0, credits = 0;
    };

    // A month or a year from start up to but not including end, so that neighbouring periods share
    // no transaction.
    struct Bucket
    {
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::string label;
    };

    static Copy copyOf(const AccountRecord& a)
    {
        Copy c;
        c.accNo = a.acc_no;
        c.type = a.type;
        c.realFunds = a.real_funds;
        c.startBal = a.start_bal;
        c.name = std::string(fieldText(a.name));
        return c;
    }

    int countOfType(char type) const
    {
        int n = 0;
        for (const Copy& c : m_copies)
            n += c.type == type;
        return n;
    }

    // n counts from 0 among accounts of this type, and drops by one at each match because && tests
    // the type first. With too few matches the first copy is returned, so m_copies must not be
    // empty.
    const Copy& nthOfType(char type, int n) const
    {
        for (const Copy& c : m_copies) {
            if (c.type == type && n-- == 0)
                return c;
        }
        return m_copies.front();
    }

    // Counts the calendar months touched, both ends included: 15 March to 10 June gives 6 - 3 + 1
    // = 4. One second is taken off the end, so a range that stops at midnight on 1 June does not
    // count June.
    int monthCount() const
    {
        const CivilDateTime f = civil(m_from);
        const CivilDateTime t = civil(std::int64_t(m_to) - 1);
        return (12 * t.year + t.month) - (12 * f.year + f.month) + 1;
    }

    int yearCount() const { return civil(std::int64_t(m_to) - 1).year - civil(m_from).year + 1; }

    static CivilDateTime civil(std::int64_t seconds) { return calendar::fromSeconds(seconds); }

    // Months past 12 run on into the next years, so month 14 of 2005 is February 2006. The year is
    // written as years since 1900, here 106, before the text is parsed.
    std::int64_t firstOfMonth(int year, int month) const
    {
        while (month > 12) {
            month -= 12;
            ++year;
        }
        char text[32];
        std::snprintf(text, sizeof text, "01/%02d/%02d", month, year - 1900);
        return m_formats.parseDmyDate(text, TimeOfDay::StartOfDay);
    }

    // Periods are whole ones, counted from the month or year of m_from and not cut to the range.
    // For a start on 15 March 2005, month 0 runs from 1 March to 1 April and is labelled 03/05;
    // month 10 is January 2006, labelled 01/06.
    Bucket bucket(bool months, int n) const
    {
        const CivilDateTime f = civil(m_from);
        Bucket b;
        char label[16];
        if (months) {
            b.start = firstOfMonth(f.year, f.month + n);
            b.end = firstOfMonth(f.year, f.month + n + 1);
            const CivilDateTime s = civil(b.start);
            std::snprintf(label, sizeof label, "%02d/%02d", s.month, s.year % 100);
        } else {
            b.start = firstOfMonth(f.year + n, 1);
            b.end = firstOfMonth(f.year + n + 1, 1);
            std::snprintf(label, sizeof label, "%d", f.year + n);
        }
        b.label = label;
        return b;
    }

    // Lists the sub categories met on either side of the account within the range, To excluded, in
    // the order of the records. Each is cut to 24 characters and listed once, and the search stops
    // at 100.
    std::vector<std::string> subCategories(int accNo) const
    {
        std::vector<std::string> list;
        for (const TransactionRecord* t : m_db.transactions.records()) {
            if ((t->acc != accNo && t->src_acc != accNo) || t->date < m_from || t->date >= m_to)
                continue;
            std::string text = utf8Left(fieldText(t->sub_cat), 24);
            if (text.empty())
                text = "(None)";
            bool listed = false;
            for (const std::string& s : list)
                listed = listed || s == text;
            if (!listed)
                list.push_back(text);
            if (list.size() == 100)
                break;
        }
        return list;
    }

    // Looks through the ordinary accounts first and then the three special ones. Returns null for
    // an account left out as inactive, and windowValue then skips the transaction.
    Copy* find(int accNo)
    {
        for (Copy& c : m_copies) {
            if (c.accNo == accNo)
                return &c;
        }
        for (Copy& c : m_specials) {
            if (c.accNo == accNo)
                return &c;
        }
        return nullptr;
    }

    // Unlike find, this leaves out the special accounts, which keeps budget entries out of mode 4.
    bool inSnapshot(int accNo) const
    {
        for (const Copy& c : m_copies) {
            if (c.accNo == accNo)
                return true;
        }
        return false;
    }

    // Gives one cell: the figure of account accNo, or the sum over the ordinary accounts of type
    // letter when accNo is 0. The window runs from s up to but not including e. Mode 196 reads the
    // budget, 198 the balance, and the other modes what was actually booked; mode 4 also narrows
    // down the transactions. subCat, if given, must match exactly.
    double windowValue(int accNo, char letter, int mode, std::int64_t s, std::int64_t e,
                       const std::string* subCat = nullptr)
    {
        for (std::vector<Copy>* list : { &m_copies, &m_specials }) {
            for (Copy& c : *list) {
                c.balance = c.startBal;
                c.budget = c.debits = c.credits = 0;
            }
        }
        for (const TransactionRecord* t : m_db.transactions.records()) {
            // A balance needs the whole history up to e, so mode 198 lets earlier transactions
            // through as well.
            if (t->date >= e || (mode != 198 && t->date < s))
                continue;
            if (accNo != 0 && t->acc != accNo && t->src_acc != accNo)
                continue;
            if (mode == 4) {
                if (!inSnapshot(t->acc) || !inSnapshot(t->src_acc))
                    continue;
                const Copy& a = *find(t->acc);
                const Copy& b = *find(t->src_acc);
                // Mode 4 keeps a transaction when one side is an expense account and the other has
                // real funds or is of type V. Both finds succeed, since inSnapshot has just
                // confirmed the accounts.
                const auto money = [](const Copy& x) { return x.realFunds || x.type == 'V'; };
                if (!((a.type == 'E' && money(b)) || (b.type == 'E' && money(a))))
                    continue;
            }
            if (subCat && fieldText(t->sub_cat) != *subCat)
                continue;
            Copy* O = find(t->acc);
            Copy* S = find(t->src_acc);
            if (!O || !S || t->is_split)
                continue;
            const double net = t->credit - t->debit;
            // False just for the earlier history in mode 198, which moves the balance but stays
            // out of budget, debits and credits.
            const bool in = t->date >= s;
            if (in) {
                // An amount whose other side is the budget account is planned, not spent, so it
                // goes to the budget total alone.
                if (S->accNo == kBudgetAccount) {
                    O->budget += net;
                } else {
                    O->debits += t->debit;
                    O->credits += t->credit;
                }
            }
            O->balance += net;
            // When both sides agree in realFunds, the other account is booked in mirror image: a
            // credit of 100 on O becomes a debit of 100 on S and lowers its balance by 100. When
            // they differ, S is booked in the same direction and its balance rises by 100.
            if (S->realFunds == O->realFunds) {
                if (in) {
                    // With the budget account on this side the sign turns: a debit of 50 there, a
                    // net of -50, adds 50 to the budget of S.
                    if (O->accNo == kBudgetAccount) {
                        S->budget -= net;
                    } else {
                        S->credits += t->debit;
                        S->debits += t->credit;
                    }
                }
                S->balance -= net;
            } else {
                if (in) {
                    S->debits += t->debit;
                    S->credits += t->credit;
                }
                S->balance += net;
            }
        }
        const auto valueOf = [&](const Copy& c) {
            // An account of another type gives 0, also when it was asked for by number. This is
            // why the caller passes 'I' or 'E' for the paired rows.
            if (c.type != letter)
                return 0.0;
            double v = 0;
            if (mode == 196)
                v = c.budget;
            else if (mode == 198)
                v = c.balance;
            else if (letter == 'A' || letter == 'I')
                v = c.credits - c.debits;
            else if (letter == 'V')
                v = c.credits;
            else
                v = c.debits - c.credits;
            // Cents are dropped for each account before the sum is made: two accounts at 10.75 add
            // up to 20, not 21, and -3.9 becomes -3.
            return std::trunc(v);
        };
        if (accNo != 0)
            return valueOf(*find(accNo));
        double sum = 0;
        // Runs over the ordinary accounts alone, so the special ones cannot add to a total.
        for (const Copy& c : m_copies)
            sum += valueOf(c);
        return sum;
    }

    Database& m_db;
    const Formats& m_formats;
    UserInterface& m_ui;
    std::vector<Copy> m_copies;
    std::vector<Copy> m_specials;
    DateValue m_from = 0;
    DateValue m_to = 0;
};

} // namespace kestrava::test

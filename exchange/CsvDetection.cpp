/*
 * Proposes from the decoded text alone how a delimited file of dated amounts is to be read. Work
 * starts in detectCsvMapping, which settles the separator, the date column, the first and last
 * record, the date order, the decimal mark and last the roles of the other columns. Each step
 * reads what the earlier ones stored in the mapping, so their order matters: columns cannot be
 * judged as amounts before the decimal mark is known. ColumnChooser prefers the words of the
 * header and falls back on the values of the records. csvLayout turns the stored line and row
 * counts back into a range of rows, for the detection itself as for other callers.
 */
#include "CsvDetection.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

namespace kestrava {

namespace {

    // The order decides ties: chooseSeparator replaces its choice only for a higher score, so the
    // earlier mark stays.
    constexpr std::array<char, 4> kSeparators { ',', ';', '\t', '|' };
    // chooseDateOrder relies on these positions: 0 and 1 are the two orders it compares for doubt,
    // and the first of equal counts wins.
    constexpr std::array<CsvDateOrder, 3> kOrders { CsvDateOrder::DayMonthYear, CsvDateOrder::MonthDayYear,
                                                    CsvDateOrder::YearMonthDay };

    // Trims and lowers byte by byte. The cast to unsigned char is needed because std::tolower is
    // undefined for negative values, which bytes from 0x80 up would be where char is signed.
    std::string lowered(std::string_view text)
    {
        std::string out;
        for (const char c : trimCsvText(text))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }

    // Accepts a date in any of the orders, because the column and the records must be found before
    // the date order is chosen.
    bool readsAsDate(std::string_view cell)
    {
        return std::any_of(kOrders.begin(), kOrders.end(),
                           [cell](CsvDateOrder o) { return readCsvDate(cell, o).has_value(); });
    }

    // Tries both decimal marks, since this is asked before the mark of the file is known.
    bool readsAsAmount(std::string_view cell)
    {
        return readCsvAmount(cell, '.').has_value() || readCsvAmount(cell, ',').has_value();
    }

    /// The first lines of the text, enough to decide the separator without reading a large file four times.
    std::string_view sample(std::string_view text)
    {
        constexpr std::size_t kSample = 64 * 1024;
        if (text.size() <= kSample)
            return text;
        // The cut falls on a line end at or after the limit, so that no line is broken off and
        // counted with too few fields. Without a further line end the search gives npos and the
        // whole text is taken.
        const std::size_t end = text.find_first_of("\r\n", kSample);
        return text.substr(0, end);
    }

    char chooseSeparator(std::string_view text)
    {
        // For each separator the rows are grouped by field count, and a group scores width times
        // rows. With 100 rows of 5 fields, ';' scores 500; if a comma in each amount splits the
        // same rows in two, ',' scores only 200. A comma is also the answer when nothing scores.
        char best = ',';
        std::size_t bestScore = 0;
        for (const char sep : kSeparators) {
            std::map<std::size_t, std::size_t> widths;
            for (const CsvRow& row : readCsvRows(text, sep))
                ++widths[row.fields.size()];
            for (const auto& [width, count] : widths) {
                // Rows of one field score nothing, or a separator absent from the file would earn
                // a point for each line.
                const std::size_t score = width > 1 ? width * count : 0;
                if (score > bestScore) {
                    bestScore = score;
                    best = sep;
                }
            }
        }
        return best;
    }

    std::size_t modalWidth(const std::vector<CsvRow>& rows)
    {
        // Finds the field count that most rows share, which the detection takes as the shape of a
        // record. Equal counts go to the wider shape: three title lines of 1 field and three
        // records of 6 give 6. No rows give 0.
        std::map<std::size_t, std::size_t> widths;
        for (const CsvRow& row : rows)
            ++widths[row.fields.size()];
        std::size_t best = 0;
        std::size_t bestCount = 0;
        for (const auto& [width, count] : widths)
            if (count > bestCount || (count == bestCount && width > best)) {
                best = width;
                bestCount = count;
            }
        return best;
    }

    int chooseDateColumn(const std::vector<CsvRow>& rows, std::size_t width)
    {
        // Counts the cells that read as dates in each column. The strict comparison keeps the
        // leftmost of equally good columns, and -1 remains when no cell reads as a date.
        int best = -1;
        std::size_t bestCount = 0;
        for (std::size_t c = 0; c < width; ++c) {
            std::size_t count = 0;
            for (const CsvRow& row : rows)
                if (readsAsDate(row.field(int(c))))
                    ++count;
            if (count > bestCount) {
                bestCount = count;
                best = int(c);
            }
        }
        return best;
    }

    bool looksLikeHeader(const CsvRow& row)
    {
        // A header has no date, no plain amount and at least two filled cells.
        std::size_t filled = 0;
        for (const std::string& f : row.fields) {
            if (trimCsvText(f).empty())
                continue;
            // Letters excuse a cell that readCsvAmount might still accept, so only an amount
            // without letters marks the row as data.
            const bool letters = std::any_of(f.begin(), f.end(),
                                             [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
            if (readsAsDate(f) || (!letters && readsAsAmount(f)))
                return false;
            ++filled;
        }
        // Two filled cells are asked for so that a title line with a single text is not taken for
        // the header.
        return filled >= 2;
    }

    /// The decimal mark most cells of the amount-like columns agree on; '.' when nothing decides.
    char chooseDecimalMark(const std::vector<CsvRow>& rows, std::size_t first, std::size_t end,
                           const std::set<int>& dateLike, std::size_t width)
    {
        // Cells vote for the mark they show to be decimal. Cells that could mean either cast no
        // vote.
        int comma = 0;
        int point = 0;
        for (std::size_t r = first; r < end; ++r) {
            for (std::size_t c = 0; c < width; ++c) {
                // Date columns stay out, so that the points in a text such as 01.02.2024 cannot
                // count as decimal or grouping marks.
                if (dateLike.count(int(c)))
                    continue;
                const std::string& cell = rows[r].field(int(c));
                if (!readsAsAmount(cell))
                    continue;
                const std::size_t lastPoint = cell.rfind('.');
                const std::size_t lastComma = cell.rfind(',');
                // With both marks present the last one is the decimal mark: 1.234,56 votes for the
                // comma. This is the clearest evidence and weighs two.
                if (lastPoint != std::string::npos && lastComma != std::string::npos) {
                    (lastPoint > lastComma ? point : comma) += 2;
                    continue;
                }
                const std::size_t at = lastPoint != std::string::npos ? lastPoint : lastComma;
                if (at == std::string::npos)
                    continue;
                const char mark = cell[at];
                // A mark seen twice, as in 1.234.567, cannot be decimal, so the vote goes to the
                // other one.
                if (cell.find(mark) != at) {
                    (mark == '.' ? comma : point) += 1; // a repeated mark groups thousands
                    continue;
                }
                std::size_t digits = 0;
                while (at + 1 + digits < cell.size() && std::isdigit(static_cast<unsigned char>(cell[at + 1 + digits])))
                    ++digits;
                // Three digits after a single mark are ambiguous: 1,234 may be a thousand or a
                // fraction. Any other number of digits decides, so 12,5 votes for the comma.
                if (digits != 3)
                    (mark == '.' ? point : comma) += 1;
            }
        }
        return comma > point ? ',' : '.';
    }

    // What the judged records show about one column. The flags constant and unique start true and
    // are only ever refuted, so they stay true when there are no records; the others need a cell
    // to prove them.
    struct ColumnFacts
    {
        bool numeric = false; ///< nearly every filled cell reads as an amount
        bool filled = false;
        bool negative = false;
        bool decimals = false;
        bool constant = true;
        bool unique = true;
        // Filling stops at eight different values, and an empty cell adds an empty text.
        // indicatorValues depends on both the lowering and the empty text.
        std::set<std::string> values; ///< lowered, up to a few
    };

    std::vector<ColumnFacts> columnFacts(const std::vector<CsvRow>& rows, std::size_t first, std::size_t end,
                                         std::size_t width, char mark)
    {
        // Builds one entry per column from the rows in [first, end). A column is numeric when at
        // least half of its filled cells read as amounts: 3 of 5 suffice, 2 of 5 do not. Empty
        // cells do not count against it, which lets a sparsely filled debit column qualify.
        std::vector<ColumnFacts> facts(width);
        for (std::size_t c = 0; c < width; ++c) {
            ColumnFacts& f = facts[c];
            std::size_t filled = 0;
            std::size_t read = 0;
            std::set<std::string> seen;
            std::string firstValue;
            for (std::size_t r = first; r < end; ++r) {
                const std::string_view cell = trimCsvText(rows[r].field(int(c)));
                if (r == first)
                    firstValue = cell;
                else if (cell != firstValue)
                    f.constant = false;
                // The insertion stands first so that it runs for every cell. A repeated value or
                // an empty cell ends uniqueness, since such a column cannot identify each record.
                if (!seen.insert(std::string(cell)).second || cell.empty())
                    f.unique = false;
                if (f.values.size() < 8)
                    f.values.insert(lowered(cell));
                if (cell.empty())
                    continue;
                f.filled = true;
                ++filled;
                // Only the chosen mark is tried here, unlike in readsAsAmount, so the sign and the
                // decimals are judged as the import mapping would read them.
                const std::optional<CsvMicros> v = readCsvAmount(cell, mark);
                if (!v)
                    continue;
                ++read;
                f.negative = f.negative || *v < 0;
                f.decimals = f.decimals || cell.find(mark) != std::string_view::npos;
            }
            // Cells that do not read leave a column of amounts one: they are reported when importing.
            f.numeric = f.filled && read * 2 >= filled;
        }
        return facts;
    }

    bool hasWord(const std::string& header, std::initializer_list<const char*> words)
    {
        // Turns punctuation into spaces and pads both ends, so that only whole words match:
        // "amount (eur)" holds " amount ", while "amounts" does not. Bytes from 0x80 up are kept,
        // as they are parts of accented letters in UTF-8. The header must already be lowered.
        std::string padded = " ";
        for (const char c : header)
            padded += std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80 ? c : ' ';
        padded += ' ';
        return std::any_of(words.begin(), words.end(),
                           [&](const char* w) { return padded.find(std::string(" ") + w + " ") != std::string::npos; });
    }

    bool startsWithAny(const std::string& header, std::initializer_list<const char*> words)
    {
        // A prefix also accepts longer forms that hasWord refuses, such as "amounts" for "amount".
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return header.starts_with(w); });
    }

    // Entries must be in lower case, because they are compared with the lowered values of
    // ColumnFacts.
    const std::set<std::string> kDebitValues { "d", "debit", "debet", "s", "soll", "af", "dr", "deb", "-", "out" };
    const std::set<std::string> kCreditValues { "c", "credit", "h", "haben", "bij", "cr", "+", "in" };

    /// Debit values of an indicator column; empty when the column is no indicator.
    std::optional<std::vector<std::string>> indicatorValues(const ColumnFacts& f)
    {
        // One filled value outside both sets rules the column out. The values "af" and "bij" give
        // { "af" }; "cr" beside empty cells gives { "" }; a column with nothing but empty cells
        // gives no result.
        std::vector<std::string> debit;
        bool credit = false;
        for (const std::string& v : f.values) {
            if (kDebitValues.count(v))
                debit.push_back(v);
            else if (kCreditValues.count(v))
                credit = true;
            else if (!v.empty())
                return std::nullopt;
        }
        if (debit.empty() && credit)
            debit.push_back(""); // only money in is marked: an empty mark is money out
        if (debit.empty())
            return std::nullopt;
        return debit;
    }

    /// The signed amount of a row as the columns give it: one column, or credit less debit.
    std::optional<CsvMicros> rowAmount(const CsvRow& row, int amount, int debit, char mark)
    {
        // A negative debit index means that `amount` is a single signed column; otherwise `amount`
        // is the credit column.
        if (debit < 0)
            return readCsvAmount(row.field(amount), mark);
        // The debit counts by its size, so 25 and -25 in the debit column both give -25. A cell
        // that does not read counts as zero, because normally only one of the two is filled.
        const auto d = readCsvAmount(row.field(debit), mark);
        const auto c = readCsvAmount(row.field(amount), mark);
        return c.value_or(0) - (d ? (*d < 0 ? -*d : *d) : 0);
    }

    /// True when `balance` runs with the amounts through the records (after each record, in either order).
    bool runsAsBalance(const std::vector<CsvRow>& rows, int amount, int debit, int balance, char mark)
    {
        // A single record has no neighbour to compare with and so proves nothing.
        if (rows.size() < 2)
            return false;
        bool ascending = true;
        bool descending = true;
        for (std::size_t r = 1; r < rows.size() && (ascending || descending); ++r) {
            const auto b0 = readCsvAmount(rows[r - 1].field(balance), mark);
            const auto b1 = readCsvAmount(rows[r].field(balance), mark);
            const auto a0 = rowAmount(rows[r - 1], amount, debit, mark);
            const auto a1 = rowAmount(rows[r], amount, debit, mark);
            if (!b0 || !b1 || !a0 || !a1)
                return false;
            // Oldest first, the step to a row equals that row's own amount: balances 100 then 80
            // need -20 in the second row. Newest first, the step belongs to the earlier row: 80
            // then 100 need -20 in the first. One mismatch rules a direction out for good.
            ascending = ascending && *b1 - *b0 == *a1;
            descending = descending && *b0 - *b1 == *a0;
        }
        return ascending || descending;
    }

    /// What the columns are, from the header's words and the records' values.
    class ColumnChooser
    {
    public:
        // The decimal mark and the date column must already be in the mapping, since the facts are
        // computed here with that mark. The mapping and the records are held by reference and must
        // outlive the object. Without a header all names stay empty, which makes every search by
        // name fail and leaves the choice to the values.
        ColumnChooser(CsvMapping& mapping, const std::vector<CsvRow>& judged, const CsvRow* header, std::size_t columns)
            : m(mapping)
            , records(judged)
            , width(columns)
            , facts(columnFacts(judged, 0, judged.size(), columns, mapping.decimalMark))
            , names(columns)
        {
            if (header)
                for (std::size_t c = 0; c < columns; ++c)
                    names[c] = lowered(header->field(int(c)));
        }

        void choose()
        {
            chooseAmounts();
            chooseTexts();
        }

    private:
        // Gives the leftmost column that passes the test, or -1. The date column and columns
        // without a name are never offered.
        template <class Test> int find(Test&& test) const
        {
            for (std::size_t c = 0; c < width; ++c)
                if (int(c) != m.dateColumn && !names[c].empty() && test(names[c], facts[c], int(c)))
                    return int(c);
            return -1;
        }

        // Lets a named debit or credit column count although no judged record fills it, as in a
        // file with money in only.
        static bool numericOrEmpty(const ColumnFacts& f) { return f.numeric || !f.filled; }

        void chooseAmounts()
        {
            // The balance is sought first so that the amount can exclude it: "amount balance"
            // starts with an amount word too.
            m.balanceColumn = find([](const std::string& n, const ColumnFacts& f, int) {
                return f.numeric && hasWord(n, { "balance", "saldo", "solde", "runningbalance", "kontostand" });
            });
            // Names with a debit or credit word are left to the pair below, so that "debit amount"
            // is not taken for the one signed column.
            m.amountColumn = find([&](const std::string& n, const ColumnFacts& f, int c) {
                return f.numeric && c != m.balanceColumn
                    && !hasWord(n, { "debit", "credit", "withdrawal", "deposit", "paid" })
                    && (startsWithAny(n, { "amount", "betrag", "bedrag", "montant", "valor", "importe", "beløb" })
                        || hasWord(n, { "amount", "betrag", "bedrag", "montant", "valor", "importe", "částka" }));
            });
            const int debit = find([](const std::string& n, const ColumnFacts& f, int) {
                return numericOrEmpty(f)
                    && hasWord(n, { "debit", "débit", "debet", "withdrawal", "withdrawals", "soll", "out" });
            });
            // A column named for both sides is already the debit column and may not serve as the
            // credit column as well.
            const int credit = find([&](const std::string& n, const ColumnFacts& f, int c) {
                return numericOrEmpty(f) && c != debit
                    && hasWord(n, { "credit", "crédit", "deposit", "deposits", "haben", "in" });
            });
            // The leftmost text column that holds nothing but known marks is the indicator,
            // whatever its name.
            int indicator = -1;
            std::vector<std::string> debitValues;
            for (std::size_t c = 0; c < width && indicator < 0; ++c) {
                if (int(c) == m.dateColumn || facts[c].numeric)
                    continue;
                if (std::optional<std::vector<std::string>> values = indicatorValues(facts[c])) {
                    indicator = int(c);
                    debitValues = *values;
                }
            }
            // Values decide only when the names gave neither an amount nor a complete pair. The
            // pair is tried first because chooseUnnamedAmount would settle for one numeric column
            // of it.
            if (m.amountColumn < 0 && (debit < 0 || credit < 0) && !chooseUnnamedDebitCredit())
                chooseUnnamedAmount();
            if (m.amountKind == CsvMapping::AmountKind::DebitCredit)
                return;
            // Negative amounts already carry the direction, so an indicator column is then
            // ignored. It is used only when no judged amount is below zero.
            if (m.amountColumn >= 0 && (facts[std::size_t(m.amountColumn)].negative || indicator < 0)) {
                m.amountKind = CsvMapping::AmountKind::Signed;
            } else if (m.amountColumn >= 0) {
                m.amountKind = CsvMapping::AmountKind::Indicator;
                m.indicatorColumn = indicator;
                m.debitValues = debitValues;
            } else if (debit >= 0 && credit >= 0) {
                m.amountKind = CsvMapping::AmountKind::DebitCredit;
                m.debitColumn = debit;
                m.creditColumn = credit;
            }
        }

        /// Without names: two unsigned numeric columns side by side of which each record fills one.
        bool chooseUnnamedDebitCredit()
        {
            // The columns must be neighbours, numeric and without negative values.
            for (std::size_t a = 0; a + 1 < width; ++a) {
                const std::size_t b = a + 1;
                if (!facts[a].numeric || !facts[b].numeric || facts[a].negative || facts[b].negative
                    || int(a) == m.dateColumn || int(b) == m.dateColumn)
                    continue;
                // Exactly one of the two cells must be filled in each record; a single row with
                // both or neither refuses the pair.
                const bool complementary = std::all_of(records.begin(), records.end(), [&](const CsvRow& r) {
                    return trimCsvText(r.field(int(a))).empty() != trimCsvText(r.field(int(b))).empty();
                });
                if (!complementary)
                    continue;
                // The left column is taken as debit until a running balance shows otherwise.
                m.amountKind = CsvMapping::AmountKind::DebitCredit;
                m.debitColumn = int(a);
                m.creditColumn = int(b);
                for (std::size_t c = 0; c < width; ++c) {
                    if (c == a || c == b || !facts[c].numeric)
                        continue;
                    // Tests both readings against each other numeric column. If the balance goes
                    // from 100 to 130 in a row with 30 on the left, the left column is money in,
                    // and the two are swapped.
                    if (runsAsBalance(records, int(b), int(a), int(c), m.decimalMark)) {
                        m.balanceColumn = int(c);
                    } else if (runsAsBalance(records, int(a), int(b), int(c), m.decimalMark)) {
                        std::swap(m.debitColumn, m.creditColumn);
                        m.balanceColumn = int(c);
                    }
                }
                return true;
            }
            return false;
        }

        /// Without names: the signed numeric column with decimals, beside a running balance.
        void chooseUnnamedAmount()
        {
            // Starting at -1 lets a column with score 0 be chosen when there is nothing better.
            int best = -1;
            int bestScore = -1;
            for (std::size_t c = 0; c < width; ++c) {
                const ColumnFacts& f = facts[c];
                if (!f.numeric || int(c) == m.dateColumn || int(c) == m.balanceColumn)
                    continue;
                // Decimals outweigh a sign: an unsigned column with decimals scores 2, a column of
                // whole numbers with negatives 1, and both together 3. Equal scores go to the
                // column further right.
                const int score = (f.decimals ? 2 : 0) + (f.negative ? 1 : 0);
                if (score >= bestScore) {
                    best = int(c);
                    bestScore = score;
                }
            }
            m.amountColumn = best;
            // The balance is sought only if no name gave one, and only a column that runs with the
            // chosen amounts is accepted.
            for (std::size_t c = 0; c < width && m.balanceColumn < 0 && best >= 0; ++c)
                if (int(c) != best && int(c) != m.dateColumn && facts[c].numeric
                    && runsAsBalance(records, best, -1, int(c), m.decimalMark))
                    m.balanceColumn = int(c);
        }

        void chooseTexts()
        {
            // The name alone is not enough: repeated or empty values would not tell the records
            // apart.
            m.referenceColumn = find([](const std::string& n, const ColumnFacts& f, int) {
                return f.unique
                    && (hasWord(n, { "id", "reference", "referentie", "référence", "ref", "fitid" })
                        || n.find("de transaction") != std::string::npos);
            });
            m.checkColumn = find([](const std::string& n, const ColumnFacts&, int) {
                return hasWord(n, { "check", "checknumber", "cheque", "chk" });
            });
            // A description that never changes says nothing, but with a single record every column
            // is constant, so the test is then dropped.
            const bool several = records.size() > 1;
            const int described = find([&](const std::string& n, const ColumnFacts& f, int) {
                return isDescription(n) && (!f.constant || !several) && !f.numeric;
            });
            if (described >= 0) {
                const std::string& name = names[std::size_t(described)];
                // Further columns to the right join when they share the first word and vary:
                // "description 1" also brings in "description 2". The order of the list is the
                // order of the columns.
                const std::string word = name.substr(0, name.find(' '));
                m.descriptionColumns.push_back(described);
                for (std::size_t c = std::size_t(described) + 1; c < width; ++c)
                    if (names[c].starts_with(word + " ") && !facts[c].constant)
                        m.descriptionColumns.push_back(int(c));
                return;
            }
            // Without names: the column with the longest texts.
            std::size_t bestLength = 0;
            // Compares the total length of the trimmed texts. Numeric columns are passed over, as
            // is one whose first record holds a date, such as a second date column. Columns
            // without text never win, and the leftmost wins a tie.
            int best = -1;
            for (std::size_t c = 0; c < width; ++c) {
                if (facts[c].numeric || int(c) == m.dateColumn
                    || (!records.empty() && readsAsDate(records[0].field(int(c)))))
                    continue;
                std::size_t length = 0;
                for (const CsvRow& r : records)
                    length += trimCsvText(r.field(int(c))).size();
                if (length > bestLength) {
                    bestLength = length;
                    best = int(c);
                }
            }
            if (best >= 0)
                m.descriptionColumns.push_back(best);
        }

        static bool isDescription(const std::string& n)
        {
            // These are prefixes of lowered names, so "hist" covers "history" as well.
            return startsWithAny(n,
                                 { "description", "omschrijving", "naam", "libellé", "verwendungszweck", "details",
                                   "détail", "text", "hist", "memo", "note", "merchant", "payee", "narrative",
                                   "transaction description", "buchungstext", "auftraggeber", "name" });
        }

        CsvMapping& m;
        const std::vector<CsvRow>& records;
        std::size_t width;
        // Facts and names both have `width` entries, so a column index from the loops fits either.
        // Indexes kept in the mapping can be -1 and need a check before they are used here.
        std::vector<ColumnFacts> facts;
        std::vector<std::string> names;
    };

} // namespace

std::vector<CsvRow> csvRowsFor(std::string_view text, const CsvMapping& mapping)
{
    return readCsvRows(text, mapping.separator);
}

CsvLayout csvLayout(const std::vector<CsvRow>& rows, const CsvMapping& mapping)
{
    CsvLayout layout;
    std::size_t i = 0;
    // skipBefore counts lines of the text, not rows, so the line number of each row is compared
    // with it.
    while (i < rows.size() && rows[i].line <= mapping.skipBefore)
        ++i;
    // The header points into `rows`, so the layout is valid only while that vector lives
    // unchanged.
    if (mapping.hasHeader && i < rows.size())
        layout.header = &rows[i++];
    layout.first = i;
    // The count is limited to what is left, so end never falls below first: with 10 rows, first 1
    // and skipAfter 20, the end is 1. A negative count is taken as 0.
    layout.end = rows.size() - std::min(rows.size() - i, std::size_t(std::max(0, mapping.skipAfter)));
    return layout;
}

std::string csvColumnName(const CsvLayout& layout, int column)
{
    // Columns are counted from 0 inside the program and from 1 in the name shown; an empty header
    // cell falls back to the number.
    if (layout.header) {
        const std::string_view name = trimCsvText(layout.header->field(column));
        if (!name.empty())
            return std::string(name);
    }
    return "Column " + std::to_string(column + 1);
}

namespace {

    /// The records the columns are judged on: the rows shaped like records whose date reads, at most a
    /// few thousand.
    std::vector<CsvRow> datedRecords(const std::vector<CsvRow>& rows, const CsvLayout& layout, int dateColumn,
                                     std::size_t shape)
    {
        // A row may be one field short of the shape, so in a file of 6 columns 5 fields pass. The
        // limit bounds the copying and every later pass over the records.
        constexpr std::size_t kJudged = 2000;
        std::vector<CsvRow> records;
        for (std::size_t r = layout.first; r < layout.end && records.size() < kJudged; ++r)
            if (rows[r].fields.size() + 1 >= shape && readsAsDate(rows[r].field(dateColumn)))
                records.push_back(rows[r]);
        return records;
    }

    void chooseDateOrder(CsvDetection& d, const std::vector<CsvRow>& records)
    {
        CsvMapping& m = d.mapping;
        // Counts how many records read in each order. Without records all counts are 0, the first
        // order is kept and nothing is reported as undecided.
        std::array<std::size_t, 3> reads {};
        bool differ = false;
        for (const CsvRow& row : records) {
            std::array<std::optional<CsvDate>, 3> dates;
            for (std::size_t o = 0; o < kOrders.size(); ++o)
                if ((dates[o] = readCsvDate(row.field(m.dateColumn), kOrders[o])))
                    ++reads[o];
            // Only dates that both orders accept with different results leave a doubt; 05/05 is
            // the same day either way.
            differ = differ || (dates[0] && dates[1] && dates[0]->compact() != dates[1]->compact());
        }
        // max_element returns the first of equal counts, so day/month is proposed when it ties
        // with month/day.
        const std::size_t best = std::size_t(std::max_element(reads.begin(), reads.end()) - reads.begin());
        m.dateOrder = kOrders[best];
        // Every date reads both ways and some read differently: the data cannot say; the person decides.
        d.dateOrderUndecided = reads[0] == reads[1] && reads[0] == reads[best] && differ;
    }

} // namespace

CsvDetection detectCsvMapping(std::string_view text)
{
    CsvDetection d;
    CsvMapping& m = d.mapping;
    m.separator = chooseSeparator(sample(text));
    d.rows = readCsvRows(text, m.separator);
    const std::vector<CsvRow>& rows = d.rows;
    const std::size_t shape = modalWidth(rows);
    std::size_t width = shape;
    // Slightly longer rows widen the search by at most two columns: with a shape of 6, a stray row
    // of 20 fields counts as 8.
    for (const CsvRow& row : rows)
        width = std::max(width, std::min(row.fields.size(), shape + 2));
    // The date column is judged on the first rows shaped like records: enough to decide, cheap on a large file.
    constexpr std::size_t kJudged = 2000;
    std::vector<CsvRow> shaped;
    for (std::size_t r = 0; r < rows.size() && shaped.size() < kJudged; ++r)
        if (rows[r].fields.size() + 1 >= shape)
            shaped.push_back(rows[r]);
    m.dateColumn = chooseDateColumn(shaped, width);
    // The rows are returned even so; the date column of -1 is what CsvMapping::problem reports.
    if (m.dateColumn < 0)
        return d;

    const auto dated
        = [&](std::size_t r) { return rows[r].fields.size() + 1 >= shape && readsAsDate(rows[r].field(m.dateColumn)); };
    // The date column was found in rows that pass this same test, so at least one row is dated and
    // the search ends inside the rows.
    std::size_t firstDated = 0;
    while (firstDated < rows.size() && !dated(firstDated))
        ++firstDated;
    // One past the last record. It first moves back over undated rows and then forward again over
    // those whose date cell is empty.
    std::size_t lastDated = rows.size();
    while (lastDated > firstDated && !dated(lastDated - 1))
        --lastDated;
    // Rows after the last record without a date continue it or are notes; a dated-looking text is a total.
    while (lastDated < rows.size() && trimCsvText(rows[lastDated].field(m.dateColumn)).empty())
        ++lastDated;
    // Searches upwards from the first record, so the header nearest to the records wins over title
    // rows above it. The index stays at firstDated when there is none.
    std::size_t header = firstDated;
    for (std::size_t r = firstDated; r-- > 0;)
        if (looksLikeHeader(rows[r])) {
            header = r;
            break;
        }
    m.hasHeader = header < firstDated;
    const std::size_t start = m.hasHeader ? header : firstDated;
    m.skipBefore = start < rows.size() ? rows[start].line - 1 : 0;
    m.skipAfter = int(rows.size() - lastDated);
    const CsvLayout layout = csvLayout(rows, m);
    const std::vector<CsvRow> records = datedRecords(rows, layout, m.dateColumn, shape);
    chooseDateOrder(d, records);

    // The first record stands for all in telling which columns hold dates.
    std::set<int> dateLike;
    for (std::size_t c = 0; c < width; ++c)
        if (!records.empty() && readsAsDate(records.front().field(int(c))))
            dateLike.insert(int(c));
    // Must come before ColumnChooser, whose constructor reads the amounts with this mark.
    m.decimalMark = chooseDecimalMark(records, 0, records.size(), dateLike, width);
    ColumnChooser(m, records, layout.header, width).choose();
    // Without a header the fingerprint is not set, and csvMappingForFile adjusts nothing when it
    // is empty.
    if (layout.header)
        m.fingerprint = csvHeaderFingerprint(layout.header->fields);
    return d;
}

} // namespace kestrava

/*
 * Reads a bank's CSV file from disk and turns its rows into statement transactions.
 * CsvStatementSource::read runs the steps: readCsvFile checks and decodes the file, the mapping is
 * asked for its problems, the text is split into rows, and csvStatement converts them. Within
 * csvStatement a RowReader interprets cells and notes what does not read in the statement's
 * problems, and the balance column is checked last. A row that fails is reported and skipped, so
 * one pass collects the problems of the whole file.
 */
#include "CsvStatement.h"

#include "core/Utf8Text.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kestrava {

namespace {

    constexpr std::uintmax_t kLargestFile = 512ULL * 1024 * 1024;

    // Trims as well as lowers, so "D " and "d" compare equal. The cast to unsigned char is needed
    // because std::tolower is undefined for negative values other than EOF.
    std::string lowered(std::string_view text)
    {
        std::string out;
        for (const char c : trimCsvText(text))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }

    std::string fitted(const std::string& text, std::size_t bytes)
    {
        return std::string(utf8Fit(text, bytes));
    }

    // A 64-bit FNV-1a hash written as 16 hexadecimal digits; the multiplication is meant to wrap.
    // Transaction ids are built from it, so a change to the constants or the format gives the same
    // record a different id.
    std::string hashText(std::string_view text)
    {
        std::uint64_t hash = 14695981039346656037ULL;
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
        return buffer;
    }

    std::string cellText(std::string_view cell)
    {
        return "'" + std::string(trimCsvText(cell)) + "'";
    }

    // Reads the cells of one row by the mapping. It holds references only, so mapping, layout and
    // statement must outlive it. Its const methods still add to the statement's problems through
    // m_out.
    class RowReader
    {
    public:
        RowReader(const CsvMapping& m, const CsvLayout& layout, CsvStatement& out)
            : m_m(m)
            , m_layout(layout)
            , m_out(out)
        {
        }

        std::string problemAt(const CsvRow& row, int column, const std::string& what) const
        {
            return "Line " + std::to_string(row.line) + ", column " + csvColumnName(m_layout, column) + ": "
                + cellText(row.field(column)) + " is not " + what;
        }

        // There are three outcomes: a value, an empty cell (nullopt, nothing noted), or unreadable
        // text (nullopt, a problem noted, `failed` set). `failed` is never reset here, so the
        // caller must start it at false and can share it between two cells.
        std::optional<CsvMicros> amountAt(const CsvRow& row, int column, bool& failed) const
        {
            const std::string_view cell = trimCsvText(row.field(column));
            if (cell.empty())
                return std::nullopt;
            std::optional<CsvMicros> v = readCsvAmount(cell, m_m.decimalMark);
            if (!v) {
                m_out.problems.push_back(problemAt(row, column, "an amount"));
                failed = true;
            }
            return v;
        }

        /// The signed amount of a row; nullopt when it does not read (the problem is noted).
        std::optional<CsvMicros> amount(const CsvRow& row) const
        {
            bool failed = false;
            switch (m_m.amountKind) {
            case CsvMapping::AmountKind::Signed:
            case CsvMapping::AmountKind::Indicator: {
                const std::optional<CsvMicros> v = amountAt(row, m_m.amountColumn, failed);
                if (!v) {
                    // An empty cell was not reported by amountAt, but here it is an error; the
                    // test keeps unreadable text from being reported twice.
                    if (!failed)
                        m_out.problems.push_back(problemAt(row, m_m.amountColumn, "an amount"));
                    return std::nullopt;
                }
                if (m_m.amountKind == CsvMapping::AmountKind::Signed)
                    return v;
                // The indicator alone decides the sign, so a minus in the cell is dropped: -12.50
                // with a mark outside debitValues gives +12.50. Any mark not listed counts as
                // money in.
                const CsvMicros size = *v < 0 ? -*v : *v;
                const std::string mark = lowered(row.field(m_m.indicatorColumn));
                for (const std::string& debit : m_m.debitValues)
                    if (lowered(debit) == mark)
                        return -size;
                return size;
            }
            case CsvMapping::AmountKind::DebitCredit: {
                const std::optional<CsvMicros> debit = amountAt(row, m_m.debitColumn, failed);
                // Both cells are read before `failed` is tested, so that two bad cells give two
                // problems.
                const std::optional<CsvMicros> credit = amountAt(row, m_m.creditColumn, failed);
                if (failed)
                    return std::nullopt;
                if (!debit && !credit) {
                    m_out.problems.push_back("Line " + std::to_string(row.line) + ": neither column "
                                             + csvColumnName(m_layout, m_m.debitColumn) + " nor column "
                                             + csvColumnName(m_layout, m_m.creditColumn) + " holds an amount");
                    return std::nullopt;
                }
                // Banks write debits with or without a minus, so the size is taken: 40 and -40
                // both give -40 in the result. The credit keeps its own sign, and with both cells
                // filled, credit 10 and debit 4 give 6.
                const CsvMicros out = debit ? (*debit < 0 ? -*debit : *debit) : 0;
                return credit.value_or(0) - out;
            }
            }
            return std::nullopt;
        }

        std::string description(const CsvRow& row) const
        {
            std::string text;
            for (const int c : m_m.descriptionColumns) {
                const std::string_view part = trimCsvText(row.field(c));
                if (!part.empty())
                    text += (text.empty() ? "" : " ") + std::string(part);
            }
            return text;
        }

        bool amountCellsEmpty(const CsvRow& row) const
        {
            // Looks at all three columns whatever the amount kind; those that are not mapped are
            // -1 and pass.
            for (const int c : { m_m.amountColumn, m_m.debitColumn, m_m.creditColumn })
                if (c >= 0 && !trimCsvText(row.field(c)).empty())
                    return false;
            return true;
        }

    private:
        const CsvMapping& m_m;
        const CsvLayout& m_layout;
        CsvStatement& m_out;
    };

    /// Compares the balance column with the balance the amounts give, in the order the file runs.
    void checkBalance(const std::vector<CsvRow>& rows, const CsvMapping& m, const CsvLayout& layout,
                      const std::vector<std::size_t>& rowOf, const std::vector<CsvMicros>& amounts, CsvStatement& out)
    {
        std::vector<std::size_t> withBalance;
        std::vector<CsvMicros> balances;
        for (std::size_t i = 0; i < rowOf.size(); ++i)
            if (const auto b = readCsvAmount(rows[rowOf[i]].field(m.balanceColumn), m.decimalMark)) {
                withBalance.push_back(i);
                balances.push_back(*b);
            }
        // Every record needs a readable balance, and there must be at least two. Only then does
        // index i in `balances` belong to the same record as index i in `amounts`, which the
        // comparison below relies on.
        if (withBalance.size() < 2 || withBalance.size() != rowOf.size())
            return;
        const auto firstDifference = [&](bool ascending) -> std::size_t {
            for (std::size_t i = 1; i < balances.size(); ++i) {
                // Oldest first, a balance is the one before plus its own amount: 100, then -20,
                // gives 80. Newest first, the row above has its amount taken back: 80 with amount
                // -20 is followed by 100. The result 0 can mean "no difference" because comparing
                // starts at index 1.
                const CsvMicros expected = ascending ? balances[i - 1] + amounts[i] : balances[i - 1] - amounts[i - 1];
                if (expected != balances[i])
                    return i;
            }
            return 0;
        };
        const std::size_t asc = firstDifference(true);
        const std::size_t desc = firstDifference(false);
        if (asc == 0 || desc == 0)
            return;
        // Neither order fits throughout, so the one that holds longer is taken as the file's order
        // and its first break is reported. With breaks at 5 (ascending) and 1 (descending), row 5
        // is named.
        const bool ascending = asc >= desc;
        const std::size_t at = ascending ? asc : desc;
        const CsvMicros expected = ascending ? balances[at - 1] + amounts[at] : balances[at - 1] - amounts[at - 1];
        out.balanceProblem = "Line " + std::to_string(rows[rowOf[at]].line) + ", column "
            + csvColumnName(layout, m.balanceColumn) + ": the balance " + csvAmountText(balances[at])
            + " differs from the " + csvAmountText(expected) + " the amounts give";
    }

} // namespace

CsvStatement csvStatement(const std::vector<CsvRow>& rows, const CsvMapping& m, const std::string& accountId)
{
    CsvStatement out;
    const CsvLayout layout = csvLayout(rows, m);
    out.rowsAfter = int(rows.size() - layout.end);
    RowReader reader(m, layout, out);
    std::map<std::string, int> occurrences;
    std::vector<std::size_t> rowOf;
    std::vector<CsvMicros> amounts;
    // Index of the last row that made or continued a record. The start value lies past every row,
    // so chainEnd + 1 == r cannot hold before the first record.
    std::size_t chainEnd = rows.size();
    // Ids are given after all rows are read: a reference that repeats in the file is no reference.
    std::map<std::string, int> referenceCount;
    if (m.referenceColumn >= 0)
        for (std::size_t r = layout.first; r < layout.end; ++r)
            ++referenceCount[std::string(trimCsvText(rows[r].field(m.referenceColumn)))];

    for (std::size_t r = layout.first; r < layout.end; ++r) {
        const CsvRow& row = rows[r];
        if (row.blank())
            continue;
        const std::string_view dateCell = trimCsvText(row.field(m.dateColumn));
        // Without a date and without amounts the row is text, not a broken record. If only one of
        // them is missing, the row goes on and is reported as a problem.
        if (dateCell.empty() && reader.amountCellsEmpty(row)) {
            const std::string more = reader.description(row);
            // A row with only text continues the description of the record right above it.
            if (!out.records.empty() && !more.empty() && chainEnd + 1 == r) {
                StatementTransaction& last = out.records.back();
                // The id was made from the first row's description, so text added here does not
                // change it. Moving chainEnd lets several text rows follow one another; a blank or
                // unreadable row between them ends the chain.
                last.payee_name = fitted(last.payee_name + " " + more, StatementTransaction::kLongField - 2);
                chainEnd = r;
            } else {
                ++out.notes;
            }
            continue;
        }
        const std::optional<CsvDate> date = readCsvDate(dateCell, m.dateOrder);
        if (!date)
            out.problems.push_back(reader.problemAt(row, m.dateColumn, "a date"));
        // Read even when the date failed, so that one pass reports both problems of a row.
        const std::optional<CsvMicros> amount = reader.amount(row);
        if (!date || !amount)
            continue;

        StatementTransaction t;
        t.acct_id = accountId;
        // An amount of zero counts as CREDIT.
        t.trn_type = *amount < 0 ? "DEBIT" : "CREDIT";
        t.dt_posted = date->compact();
        t.trn_amt = csvAmountText(*amount);
        const std::string description = reader.description(row);
        t.payee_name = fitted(description, StatementTransaction::kLongField - 2);
        if (m.checkColumn >= 0)
            t.check_num
                = fitted(std::string(trimCsvText(row.field(m.checkColumn))), StatementTransaction::kShortField - 1);
        const std::string reference
            = m.referenceColumn >= 0 ? std::string(trimCsvText(row.field(m.referenceColumn))) : std::string();
        // The bank's reference is used as the id only when it occurs once in the file. One too
        // long for the field is hashed rather than cut, because two long references could share
        // the same beginning.
        if (!reference.empty() && referenceCount[reference] == 1) {
            t.fit_id
                = reference.size() < StatementTransaction::kLongField - 2 ? reference : "REF-" + hashText(reference);
        } else {
            // The \x1F between the parts keeps "12" + "3" apart from "1" + "23". Records equal in
            // every part are told apart by a counter: two identical purchases on one day end in -1
            // and -2, in file order.
            const std::string key = t.dt_posted + '\x1F' + t.trn_amt + '\x1F' + description + '\x1F' + reference;
            t.fit_id = "CSV-" + hashText(key) + "-" + std::to_string(++occurrences[key]);
        }
        out.records.push_back(std::move(t));
        out.recordLines.push_back(row.line);
        // rowOf and amounts grow together with the records, one entry each; checkBalance uses the
        // same index for both.
        rowOf.push_back(r);
        chainEnd = r;
        amounts.push_back(*amount);
    }
    // A row left out as a total that reads as a record may be the last record of a file whose trailer
    // is shorter than the mapping expects: the person decides, it is not dropped without a word.
    for (std::size_t r = layout.end; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // Takes the problems the trial reading notes, so that real totals rows, which are expected
        // not to read, leave nothing in the result.
        CsvStatement scratch;
        RowReader quiet(m, layout, scratch);
        if (readCsvDate(row.field(m.dateColumn), m.dateOrder) && quiet.amount(row))
            out.problems.push_back("Line " + std::to_string(row.line)
                                   + " is left out as a row of totals but reads as a record: check the rows of "
                                     "totals at the end");
    }
    // With a problem noted a record may be missing from the chain, and the balances would then
    // differ for that reason alone.
    if (m.balanceColumn >= 0 && out.problems.empty())
        checkBalance(rows, m, layout, rowOf, amounts, out);
    return out;
}

// On success `error` is empty and the text is UTF-8. The checks run from cheap to costly, and the
// file is opened only after its kind and size have been looked at.
CsvFile readCsvFile(const std::string& path)
{
    CsvFile file;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        file.error = "Cannot open " + path + ": the file does not exist or cannot be read.";
        return file;
    }
    // Tested before opening, since opening a pipe can block until something writes to it.
    if (!std::filesystem::is_regular_file(status)) {
        file.error = path + " is not a regular file (a folder, pipe or device): nothing was imported.";
        return file;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Keeps a huge file from being loaded into memory whole. If the size cannot be found out,
    // reading goes on.
    if (!ec && size > kLargestFile) {
        file.error = path + " is too large for a bank statement: nothing was imported.";
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = "Cannot open " + path + ": the file does not exist or cannot be read.";
        return file;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string raw = bytes.str();
    if (in.bad()) {
        file.error = "Cannot read " + path + ": nothing was imported.";
        return file;
    }
    // The byte-order mark is skipped because its bytes are not blanks: a file holding just the
    // mark and line breaks must still count as empty.
    const std::size_t bom = raw.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (raw.find_first_not_of(" \t\r\n", bom) == std::string::npos) {
        file.error = path + " is empty: nothing was imported.";
        return file;
    }
    // Must come before decoding, which falls back to Windows-1252 and so would turn binary data
    // into text as well.
    if (looksBinary(raw)) {
        file.error = path + " is not a text file: nothing was imported.";
        return file;
    }
    DecodedCsvText decoded = decodeCsvBytes(raw);
    file.text = std::move(decoded.text);
    file.encoding = decoded.hadBom ? "UTF-8 with byte-order mark" : decoded.wasUtf8 ? "UTF-8" : "Windows-1252";
    return file;
}

CsvStatementSource::CsvStatementSource(CsvMapping mapping)
    : m_mapping(std::move(mapping))
{
}

StatementSource::Result CsvStatementSource::read(const std::string& path, StatementList& list)
{
    m_error.clear();
    const CsvFile file = readCsvFile(path);
    if (!file.error.empty()) {
        m_error = file.error;
        // The result is chosen by the wording of the error, so the messages in readCsvFile for a
        // file that does not open must keep beginning with "Cannot open".
        return file.error.starts_with("Cannot open") ? Result::CannotOpen : Result::NoStatement;
    }
    if (const std::string problem = m_mapping.problem(); !problem.empty()) {
        m_error = problem;
        return Result::NoStatement;
    }
    // The mapping's name serves as the account id of every record.
    m_statement = csvStatement(csvRowsFor(file.text, m_mapping), m_mapping, m_mapping.name);
    // A file with problems but no records still returns Read, so the caller has to look at the
    // statement's problems too.
    if (m_statement.records.empty() && m_statement.problems.empty()) {
        m_error = path + " holds no records after its header row: nothing was imported.";
        return Result::NoStatement;
    }
    // Records are added to what `list` already holds; it is not cleared first.
    for (StatementTransaction& t : m_statement.records)
        list.push_back(t);
    return Result::Read;
}

} // namespace kestrava

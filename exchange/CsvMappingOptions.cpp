/*
 * Applies single mapping choices, given as an option name and a text, to a CsvMapping.
 * setCsvMappingOption picks the branch by option name, and branches that name a column go through
 * column() to csvColumnNamed, which accepts a number or a header text. A refusal comes back as a
 * sentence for the person, success as an empty string. Some choices also change the amount kind,
 * so the result can depend on the order in which choices arrive.
 */
#include "CsvMappingOptions.h"

#include <cctype>

namespace kestrava {

namespace {

    bool sameNoCase(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }

    // Takes digits only, without sign or blanks. The limit of six digits keeps the value at 999999
    // or less, so the arithmetic cannot overflow an int.
    std::optional<int> wholeNumber(std::string_view text)
    {
        if (text.empty() || text.size() > 6)
            return std::nullopt;
        int value = 0;
        for (const char c : text) {
            if (c < '0' || c > '9')
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    }

    // Writes `out` even when the lookup fails: a wrong name leaves the column at -1, not at its
    // earlier value.
    std::string column(const CsvRow* header, std::string_view name, int& out)
    {
        out = csvColumnNamed(header, name);
        return out < 0 ? "No column '" + std::string(name) + "' in the file" : std::string();
    }

} // namespace

int csvColumnNamed(const CsvRow* header, std::string_view name)
{
    name = trimCsvText(name);
    // A name of one to six digits is always a number: "2024" means index 2023 and is not compared
    // with the header texts. The width of the header is not checked here.
    if (const std::optional<int> n = wholeNumber(name))
        return *n >= 1 && *n <= 4096 ? *n - 1 : -1;
    if (header)
        for (std::size_t c = 0; c < header->fields.size(); ++c)
            if (sameNoCase(trimCsvText(header->fields[c]), name))
                return int(c);
    return -1;
}

std::string setCsvMappingOption(CsvMapping& m, const CsvRow* header, std::string_view option, std::string_view value)
{
    using Kind = CsvMapping::AmountKind;
    if (option == "date")
        return column(header, value, m.dateColumn);
    if (option == "description") {
        m.descriptionColumns.clear();
        // The <= lets the piece after a last comma be looked up too. For "3,5" start runs 0, 2, 4:
        // indexes 2 and 4 are stored, and 4 is past the size of 3.
        for (std::size_t start = 0; start <= value.size();) {
            const std::size_t comma = std::min(value.find(',', start), value.size());
            int c = -1;
            if (std::string problem = column(header, value.substr(start, comma - start), c); !problem.empty())
                return problem;
            m.descriptionColumns.push_back(c);
            start = comma + 1;
        }
        return {};
    }
    if (option == "amount") {
        // An indicator mapping reads its size from the amount column too, so it keeps its kind; a
        // debit and credit mapping becomes a signed one.
        if (m.amountKind != Kind::Indicator)
            m.amountKind = Kind::Signed;
        return column(header, value, m.amountColumn);
    }
    if (option == "debit" || option == "credit") {
        m.amountKind = Kind::DebitCredit;
        return column(header, value, option == "debit" ? m.debitColumn : m.creditColumn);
    }
    if (option == "indicator") {
        const std::size_t eq = value.find('=');
        if (eq == std::string_view::npos)
            return "Name the indicator as COLUMN=DEBITVALUE";
        m.amountKind = Kind::Indicator;
        m.debitValues.clear();
        std::string_view values = value.substr(eq + 1);
        // "COL=" runs this loop once and stores one empty value, which matches rows whose
        // indicator cell is empty.
        for (std::size_t start = 0; start <= values.size();) {
            const std::size_t comma = std::min(values.find(',', start), values.size());
            m.debitValues.emplace_back(trimCsvText(values.substr(start, comma - start)));
            start = comma + 1;
        }
        return column(header, value.substr(0, eq), m.indicatorColumn);
    }
    if (option == "date-format") {
        const std::optional<CsvDateOrder> order = csvDateOrderFromFormat(value);
        if (!order)
            return "'" + std::string(value) + "' is not a date format (DD.MM.YYYY, MM/DD/YYYY, YYYY-MM-DD)";
        m.dateOrder = *order;
        return {};
    }
    if (option == "decimal") {
        if (value != "," && value != ".")
            return "The decimal mark is ',' or '.'";
        m.decimalMark = value[0];
        return {};
    }
    if (option == "skip") {
        const std::optional<int> n = wholeNumber(value);
        if (!n)
            return "'" + std::string(value) + "' is not a number of lines";
        m.skipBefore = *n;
        return {};
    }
    return "Unknown mapping choice " + std::string(option);
}

} // namespace kestrava

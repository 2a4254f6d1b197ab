/*
 * Checks, describes and stores the mappings that say how a CSV file is read. CsvMapping::serialize
 * and deserialize turn a mapping into one line of key=value pairs and back. CsvProfiles keeps
 * these lines in the settings, each under a key made from the encoded profile name, beside a list
 * of all names. Its lookups go through that list and byName, so a profile whose text no longer
 * reads is passed over. csvMappingForFile fits a saved mapping to a new file with the help of the
 * header fingerprint.
 */
#include "CsvMapping.h"

#include "core/SettingsStore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace kestrava {

namespace {

    // Both texts are part of the stored format: after a change, profiles saved earlier are no
    // longer found.
    constexpr const char* kSection = "CsvProfiles";
    constexpr const char* kNamesKey = "names";

    /// Percent-encodes everything but letters and digits, so that any text survives the settings file.
    std::string encode(std::string_view text)
    {
        std::string out;
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            // The limit of 0x80 keeps the result independent of the locale, in which higher bytes
            // may count as letters.
            if (std::isalnum(c) && c < 0x80) {
                out += ch;
            } else {
                // Room for the percent sign, two hex digits and the closing zero; '&' becomes %26.
                char buffer[4];
                std::snprintf(buffer, sizeof buffer, "%%%02X", c);
                out += buffer;
            }
        }
        return out;
    }

    std::string decode(std::string_view text)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Only a percent sign with two hex digits after it is decoded, so std::stoi cannot
            // fail here. Anything else, such as a lone % at the end, is copied as it stands.
            if (text[i] == '%' && i + 2 < text.size() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
                && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    std::vector<std::string> split(std::string_view text, char separator)
    {
        std::vector<std::string> parts;
        // An empty text gives no parts rather than one empty part, so an empty "desc" or "dv"
        // value reads back as an empty list. Empty parts between separators are kept.
        if (text.empty())
            return parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find(separator, start);
            parts.emplace_back(
                text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            if (end == std::string_view::npos)
                return parts;
            start = end + 1;
        }
    }

    std::string joinColumns(const std::vector<int>& columns)
    {
        // Columns 3 and 5 give "3.5". The point does not clash with the '&' and '=' that divide
        // the whole line.
        std::string out;
        for (const int c : columns)
            out += (out.empty() ? "" : ".") + std::to_string(c);
        return out;
    }

    std::optional<int> integer(const std::map<std::string, std::string>& values, const std::string& key)
    {
        const auto it = values.find(key);
        // Six characters at most keep the sum below within an int, so no overflow check is needed.
        // A missing, empty or longer value gives no result.
        if (it == values.end() || it->second.empty() || it->second.size() > 6)
            return std::nullopt;
        const bool negative = it->second[0] == '-';
        int value = 0;
        for (std::size_t i = negative ? 1 : 0; i < it->second.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(it->second[i])))
                return std::nullopt;
            value = value * 10 + (it->second[i] - '0');
        }
        return negative ? -value : value;
    }

} // namespace

std::string CsvMapping::problem() const
{
    // Returns the first obstacle found, or an empty text when the mapping can be used. Only the
    // columns that the amount kind needs are asked for.
    if (dateColumn < 0)
        return "No column holds the date";
    switch (amountKind) {
    case AmountKind::Signed:
        if (amountColumn < 0)
            return "No column holds the amount";
        break;
    case AmountKind::DebitCredit:
        if (debitColumn < 0 || creditColumn < 0)
            return "Name both the debit and the credit column";
        break;
    case AmountKind::Indicator:
        if (amountColumn < 0 || indicatorColumn < 0)
            return "Name both the amount and the indicator column";
        break;
    }
    return {};
}

std::string CsvMapping::describe() const
{
    // Columns are stored from 0 and shown from 1.
    const auto column = [](int c) { return std::to_string(c + 1); };
    const std::string sep = separator == '\t' ? "tab" : std::string("'") + separator + "'";
    std::string text = "separator " + sep + ", " + std::to_string(skipBefore) + " lines before the "
        + (hasHeader ? "header" : "records") + ", date column " + column(dateColumn) + " ("
        + csvDateOrderName(dateOrder) + ")";
    switch (amountKind) {
    case AmountKind::Signed:
        text += ", amount column " + column(amountColumn);
        break;
    case AmountKind::DebitCredit:
        text += ", debit column " + column(debitColumn) + ", credit column " + column(creditColumn);
        break;
    case AmountKind::Indicator: {
        // Each value is quoted, so that an empty debit mark shows as '' and not as nothing.
        std::string values;
        for (const std::string& v : debitValues)
            values += (values.empty() ? "" : ",") + ("'" + v + "'");
        text += ", amount column " + column(amountColumn) + " with indicator column " + column(indicatorColumn)
            + " (debit " + values + ")";
        break;
    }
    }
    text += std::string(", decimal '") + decimalMark + "'";
    if (!descriptionColumns.empty()) {
        text += ", description";
        for (const int c : descriptionColumns)
            text += " " + column(c);
    }
    if (referenceColumn >= 0)
        text += ", reference column " + column(referenceColumn);
    if (checkColumn >= 0)
        text += ", check number column " + column(checkColumn);
    if (balanceColumn >= 0)
        text += ", balance column " + column(balanceColumn);
    if (skipAfter > 0)
        text += ", " + std::to_string(skipAfter) + " rows of totals at the end";
    return text;
}

std::string CsvMapping::serialize() const
{
    std::string dv;
    // An empty debit mark is written as the byte 1, encoded as %01. Left empty, a list holding
    // only that mark would be an empty text, which split reads as no values at all; deserialize
    // turns the byte back.
    for (const std::string& v : debitValues)
        dv += (dv.empty() ? "" : ".") + encode(v.empty() ? std::string("\x01") : v);
    const char kind = amountKind == AmountKind::Signed ? 'S' : amountKind == AmountKind::DebitCredit ? 'D' : 'I';
    const char order = dateOrder == CsvDateOrder::DayMonthYear ? 'D'
        : dateOrder == CsvDateOrder::MonthDayYear              ? 'M'
                                                               : 'Y';
    // The separator goes in as its character code, so ';' is sep=59 and a tab needs no escaping.
    // Unset columns are written as -1. Free texts must pass through encode, since a raw '&' would
    // end the pair early.
    return "sep=" + std::to_string(static_cast<unsigned char>(separator)) + "&skip=" + std::to_string(skipBefore)
        + "&after=" + std::to_string(skipAfter) + "&header=" + (hasHeader ? "1" : "0")
        + "&date=" + std::to_string(dateColumn) + "&desc=" + joinColumns(descriptionColumns) + "&kind=" + kind
        + "&amount=" + std::to_string(amountColumn) + "&debit=" + std::to_string(debitColumn)
        + "&credit=" + std::to_string(creditColumn) + "&ind=" + std::to_string(indicatorColumn) + "&dv=" + dv
        + "&ref=" + std::to_string(referenceColumn) + "&check=" + std::to_string(checkColumn)
        + "&bal=" + std::to_string(balanceColumn) + "&order=" + order + "&dec=" + (decimalMark == ',' ? "c" : "p")
        + "&fp=" + encode(fingerprint);
}

std::optional<CsvMapping> CsvMapping::deserialize(const std::string& name, const std::string& text)
{
    std::map<std::string, std::string> values;
    for (const std::string& pair : split(text, '&')) {
        // Splits at the first '='; parts without one are ignored, and the last of repeated keys
        // wins.
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos)
            values[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    CsvMapping m;
    m.name = name;
    // Stores the number and tells whether it was there. A failed read leaves the field as it was.
    const auto need = [&](const char* key, int& field) {
        const std::optional<int> v = integer(values, key);
        if (v)
            field = *v;
        return v.has_value();
    };
    int sep = 0;
    int header = 1;
    // Every numeric key is required, so a new one added here would make profiles saved without it
    // unreadable. The text keys further down have defaults instead: a missing "kind" means signed
    // amounts and a missing "order" day/month/year.
    if (!need("sep", sep) || !need("skip", m.skipBefore) || !need("after", m.skipAfter) || !need("header", header)
        || !need("date", m.dateColumn) || !need("amount", m.amountColumn) || !need("debit", m.debitColumn)
        || !need("credit", m.creditColumn) || !need("ind", m.indicatorColumn) || !need("ref", m.referenceColumn)
        || !need("check", m.checkColumn) || !need("bal", m.balanceColumn))
        return std::nullopt;
    // Only the separators that the detection can propose are accepted, which also makes the
    // narrowing to char harmless.
    if (sep != ',' && sep != ';' && sep != '\t' && sep != '|')
        return std::nullopt;
    m.separator = static_cast<char>(sep);
    m.hasHeader = header != 0;
    for (const std::string& c : split(values["desc"], '.')) {
        // The part is wrapped in a map of one entry to reuse the checks of integer(). One bad
        // column refuses the whole profile.
        std::map<std::string, std::string> one { { "c", c } };
        const std::optional<int> column = integer(one, "c");
        if (!column)
            return std::nullopt;
        m.descriptionColumns.push_back(*column);
    }
    for (const std::string& v : split(values["dv"], '.')) {
        const std::string value = decode(v);
        m.debitValues.push_back(value == "\x01" ? std::string() : value);
    }
    // The references stay valid while later lookups add keys, because std::map does not move its
    // elements.
    const std::string& kind = values["kind"];
    m.amountKind = kind == "D" ? AmountKind::DebitCredit : kind == "I" ? AmountKind::Indicator : AmountKind::Signed;
    const std::string& order = values["order"];
    m.dateOrder = order == "M" ? CsvDateOrder::MonthDayYear
        : order == "Y"         ? CsvDateOrder::YearMonthDay
                               : CsvDateOrder::DayMonthYear;
    m.decimalMark = values["dec"] == "c" ? ',' : '.';
    m.fingerprint = decode(values["fp"]);
    if (m.skipBefore < 0 || m.skipAfter < 0)
        return std::nullopt;
    return m;
}

CsvMapping csvMappingForFile(const CsvMapping& saved, const CsvMapping& detected)
{
    CsvMapping m = saved;
    // With the same header and separator it is the same kind of file, but the lines around the
    // records can differ from one file to the next. Those three values therefore come from the
    // detection, while columns, date order and decimal mark stay as saved. Empty fingerprints are
    // excluded, as two files without headers would otherwise count as equal.
    if (!detected.fingerprint.empty() && detected.fingerprint == saved.fingerprint
        && detected.separator == saved.separator) {
        m.skipBefore = detected.skipBefore;
        m.hasHeader = detected.hasHeader;
        m.skipAfter = detected.skipAfter;
    }
    return m;
}

std::string csvHeaderFingerprint(const std::vector<std::string>& header)
{
    // FNV-1a over the cells as compared: the same header gives the same text, whatever its padding.
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ULL;
    };
    for (const std::string& cell : header) {
        for (const char c : trimCsvText(cell))
            add(static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))));
        // Ends each cell with a byte of its own, so that the cells "ab", "c" and "a", "bc" do not
        // run together into the same input.
        add(0x1F);
    }
    char buffer[32];
    // The number of cells comes first, then the hash as 16 hex digits; a header of 5 cells gives a
    // text starting with "5-". Profiles store this text, so a change to the format or the hash
    // would stop them from matching.
    std::snprintf(buffer, sizeof buffer, "%zu-%016llx", header.size(), static_cast<unsigned long long>(hash));
    return buffer;
}

CsvProfiles::CsvProfiles(SettingsStore& settings)
    : m_settings(settings)
{
}

std::vector<std::string> CsvProfiles::names() const
{
    std::vector<std::string> names;
    // The list can be split at '&' because encode leaves no such character inside a name.
    for (const std::string& n : split(m_settings.getString(kSection, kNamesKey, ""), '&'))
        names.push_back(decode(n));
    return names;
}

std::vector<CsvMapping> CsvProfiles::all() const
{
    std::vector<CsvMapping> profiles;
    // A listed name without a readable profile is left out, so the result can be shorter than
    // names().
    for (const std::string& n : names())
        if (std::optional<CsvMapping> m = byName(n))
            profiles.push_back(*m);
    return profiles;
}

std::optional<CsvMapping> CsvProfiles::byName(const std::string& name) const
{
    // The key must be built exactly as in save(), or the profile is not found.
    const std::string key = "profile_" + encode(name);
    if (!m_settings.contains(kSection, key))
        return std::nullopt;
    return CsvMapping::deserialize(name, m_settings.getString(kSection, key, ""));
}

std::optional<CsvMapping> CsvProfiles::byFingerprint(const std::string& fingerprint) const
{
    // Goes through the profiles in the order of the name list, so the one saved under its name
    // first wins when several share a header.
    for (const CsvMapping& m : all())
        if (m.fingerprint == fingerprint)
            return m;
    return std::nullopt;
}

void CsvProfiles::save(const CsvMapping& mapping)
{
    std::vector<std::string> list = names();
    // A name already listed keeps its place, and its profile is overwritten.
    if (std::find(list.begin(), list.end(), mapping.name) == list.end())
        list.push_back(mapping.name);
    std::string joined;
    for (const std::string& n : list)
        joined += (joined.empty() ? "" : "&") + encode(n);
    // The profile is written before the list, so that a name is not listed ahead of the text it
    // stands for.
    m_settings.setString(kSection, "profile_" + encode(mapping.name), mapping.serialize());
    m_settings.setString(kSection, kNamesKey, joined);
}

} // namespace kestrava

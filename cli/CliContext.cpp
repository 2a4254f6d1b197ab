/*
 * Turns the parsed command line into what a command works with: an open session, a date range,
 * dates, amounts and written files. openDatabase takes a piped password before it opens the
 * session. applyRange belongs after it, because it changes the session's range and recalculates
 * its ledger. Failed input is reported through the shared user interface and comes back as false
 * or an empty optional.
 */
#include "CliContext.h"

#include "core/AmountReading.h"
#include "core/DateCalendar.h"
#include "core/OutputFile.h"

#ifdef KESTRAVA_QT_LOCALE
#include "core/ui/QtLocale.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace kestrava::cli {

// Members are initialised in the order the header declares them, so m_session must stay below
// m_ui, m_clock, m_locale and m_views: it is built from them and destroyed before them.
CliContext::CliContext(const Args& args, std::ostream& out, std::ostream& err, FileSystem& fileSystem)
    : m_args(args)
    , m_out(out)
    , m_err(err)
    , m_fileSystem(fileSystem)
    , m_ui(err, args.has("yes"), isatty(STDERR_FILENO) != 0)
    , m_locale(localeFromEnvironment())
    , m_session(std::make_unique<DatabaseSession>(m_ui, *m_locale, m_clock, m_views, Argon2Parameters::standard(),
                                                  fileSystem))
{
}

std::unique_ptr<LocaleFacilities> CliContext::localeFromEnvironment()
{
#ifdef KESTRAVA_QT_LOCALE
    // As the windows do: the machine's zone is noted before the process switches to GMT, and the
    // regional formats are the system locale's.
    const QTimeZone realZone = QtLocale::switchToGmt();
    return std::make_unique<QtLocale>(QLocale::system(), realZone);
#else
    return std::make_unique<StaticLocale>(StaticLocale::cLocale());
#endif
}

std::string CliContext::databasePath() const
{
    return m_args.positional().empty() ? std::string() : m_args.positional().front();
}

void CliContext::readPresetPassword()
{
    // The first line is the current password; with only --new-password-stdin it is the current one when
    // the database has a password, else the new one (the options command takes it back).
    if ((!m_args.has("password-stdin") && !m_args.has("new-password-stdin")) || m_passwordRead)
        return;
    // Set even when the read gives nothing, so a later call leaves the following lines of standard
    // input alone.
    m_passwordRead = true;
    std::string line;
    std::getline(std::cin, line);
    // Input with CRLF line ends would otherwise leave a carriage return in the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    m_ui.setPresetPassword(std::move(line));
}

bool CliContext::openDatabase(bool readOnly)
{
    readPresetPassword();
    if (!m_session->open(databasePath(), readOnly))
        return false;
    if (m_args.has("regional"))
        formats().setFixedMode(false);
    return true;
}

std::optional<DateValue> CliContext::parseDate(const std::string& text, TimeOfDay mode)
{
    if (auto iso = parseIsoDateTime(text)) {
        // Zero stands for no date, so it is refused along with negative values.
        if (*iso <= 0 || *iso > kLatestDate) {
            m_ui.showMessage("Date out of range: " + text);
            return std::nullopt;
        }
        std::int64_t value = *iso;
        // Ten characters is YYYY-MM-DD without a time. EndOfDay then adds 86399 seconds, so
        // 2024-06-30 becomes 23:59:59 of that day, while StartOfDay leaves midnight.
        if (text.size() == 10) {
            // A bare date carries the time of day the parser's mode asks for.
            if (mode == TimeOfDay::EndOfDay)
                value += 86399;
            else if (mode == TimeOfDay::KeepTime)
                value += std::int64_t(formats().localNow()) % 86400;
        }
        return DateValue(std::min<std::int64_t>(value, kLatestDate));
    }
    const DateValue value = formats().parseUserDate(text, mode);
    if (value == 0)
        return std::nullopt;
    return value;
}

std::optional<double> CliContext::parseAmount(const std::string& option)
{
    const auto text = m_args.value(option);
    // An absent option counts as 0.0; a caller that must tell it from a typed 0 has to ask args()
    // itself.
    if (!text)
        return 0.0;
    const std::optional<double> value = readPlainAmount(*text);
    if (!value) {
        m_ui.showMessage("Invalid amount for --" + option + ": " + *text);
        return std::nullopt;
    }
    return Formats::roundToCents(*value);
}

bool CliContext::writeFile(const std::string& path, std::string_view content)
{
    OutputFile file;
    if (!file.open(path)) {
        m_ui.showMessage(cannotOpenMessage(path, file.error()));
        return false;
    }
    if (!file.write(content) || !file.commit()) {
        m_ui.showMessage(writeErrorMessage(path, file.error()));
        return false;
    }
    return true;
}

bool CliContext::applyRange()
{
    // Works on a copy, so a bad --to leaves the database's range unchanged even when --from was
    // good.
    DateRange range = db().range;
    if (auto from = m_args.value("from")) {
        auto value = parseDate(*from, TimeOfDay::StartOfDay);
        if (!value)
            return false;
        range.from = *value;
    }
    if (auto to = m_args.value("to")) {
        auto value = parseDate(*to, TimeOfDay::EndOfDay);
        if (!value)
            return false;
        range.to = *value;
    }
    if (range != db().range) {
        db().range = range;
        ledger().recalculate(true);
    }
    return true;
}

int CliContext::usage(const std::string& text)
{
    m_err << "usage: kestrava-cli " << text << '\n';
    return ExitUsage;
}

std::string CliContext::isoDate(DateValue value)
{
    if (value == 0)
        return {};
    const CivilDateTime c = calendar::fromSeconds(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buffer;
}

} // namespace kestrava::cli

#pragma once

#include "Args.h"
#include "CliUserInterface.h"
#include "core/Clock.h"
#include "core/Hint.h"
#include "core/LocaleFacilities.h"
#include "storage/DatabaseSession.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrava::cli {

/// Exit codes of every command.
enum Exit
{
    ExitDone = 0,
    ExitFailed = 1,
    ExitUsage = 2
};

/// What every command works with: the parsed options, the user interface on stderr, the clock,
/// the locale and the database session.
class CliContext
{
public:
    CliContext(const Args& args, std::ostream& out, std::ostream& err, FileSystem& fileSystem);

    const Args& args() const { return m_args; }
    std::ostream& out() { return m_out; }
    std::ostream& err() { return m_err; }
    CliUserInterface& ui() { return m_ui; }
    /// The files every command works on (the operating system's, or a test's).
    FileSystem& fileSystem() { return m_fileSystem; }
    DatabaseSession& session() { return *m_session; }
    Database& db() { return m_session->db(); }
    Ledger& ledger() { return m_session->ledger(); }
    Formats& formats() { return m_session->formats(); }
    const Clock& clock() const { return m_clock; }
    bool json() const { return m_args.has("json"); }

    /// Opens the database named by the first positional word; false after the reason was shown.
    /// Commands that only look at the database open it read-only, so read-only files can be viewed.
    bool openDatabase(bool readOnly = false);
    /// With --password-stdin, reads the password's line (once) for the password question.
    void readPresetPassword();
    /// The database path given on the command line.
    std::string databasePath() const;

    /// A date given as ISO 8601 (YYYY-MM-DD[THH:MM[:SS]]) or in the form the user-date parser reads;
    /// nothing (after a message) when the text is not a date.
    std::optional<DateValue> parseDate(const std::string& text, TimeOfDay mode);
    /// An amount; nothing (after a message) when the text is not a number.
    std::optional<double> parseAmount(const std::string& option);
    /// Applies --from and --to to the date range and recalculates; false on a bad date.
    bool applyRange();

    /// Writes a whole file beside the chosen one and then renames it into place; false after the
    /// system's reason was shown (the chosen file is then as it was).
    bool writeFile(const std::string& path, std::string_view content);

    /// Prints a usage line for the command on stderr and gives ExitUsage.
    int usage(const std::string& text);

    /// "YYYY-MM-DDTHH:MM:SS" for JSON output; "" for no date.
    static std::string isoDate(DateValue value);

private:
    static std::unique_ptr<LocaleFacilities> localeFromEnvironment();

    const Args& m_args;
    std::ostream& m_out;
    std::ostream& m_err;
    FileSystem& m_fileSystem;
    CliUserInterface m_ui;
    SystemClock m_clock;
    std::unique_ptr<LocaleFacilities> m_locale;
    NullViewObserver m_views;
    std::unique_ptr<DatabaseSession> m_session;
    bool m_passwordRead = false;
};

} // namespace kestrava::cli

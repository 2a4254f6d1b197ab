/*
 * Runs the command line program inside the test process and reduces a database to a form that two
 * runs can be compared in. readDatabase() opens a database through a session, copies out its
 * records with the volatile fields cleared, closes it and then runs the database check on the same
 * path. describeDifference() puts the differences between two such states into words for a failure
 * message. All file access goes through the FileSystem passed in, so a test can supply its own.
 */
#include "DatabaseState.h"

#include "cli/Run.h"
#include "core/Clock.h"
#include "core/Hint.h"
#include "core/LocaleFacilities.h"
#include "storage/DatabaseCheck.h"
#include "storage/DatabaseSession.h"
#include "tests/support/FakeUserInterface.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace kestrava::test {

CommandResult runCommand(FileSystem& fileSystem, const std::vector<std::string>& args)
{
    std::vector<std::string> words = { "kestrava-cli" };
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of words, so words must not change until run() has
    // returned. The list has no closing null pointer; the end is given by the count alone.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // The command notes the time zone as it starts: GMT, whatever the machine running the tests uses.
    setenv("TZ", "UTC", 1);
    std::ostringstream out, err;
    CommandResult result;
    result.exitCode = cli::run(int(argv.size()), argv.data(), out, err, fileSystem);
    result.out = out.str();
    result.err = err.str();
    return result;
}

namespace {

    // Takes the record's memory byte for byte, padding included, so T must be trivially copyable.
    // Two records are equal here only if every byte is.
    template <typename T> std::string bytesOf(const T& record)
    {
        return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
    }

} // namespace

DatabaseState readDatabase(FileSystem& fileSystem, const std::string& path)
{
    DatabaseState state;
    FakeUserInterface ui;
    StaticLocale locale = StaticLocale::enUS();
    FixedClock clock(DateValue(1118404800)); // 10 June 2005 12:00 GMT
    NullViewObserver views;
    {
        DatabaseSession session(ui, locale, clock, views, Argon2Parameters { 1, 64, 1 }, fileSystem);
        state.opened = session.open(path, true);
        // Collected before the result is examined, so a failed open still returns its messages. In
        // that case the records stay empty and the check does not run, which leaves problems empty
        // too.
        state.messages = ui.takeMessages();
        if (!state.opened)
            return state;
        for (const TransactionRecord* t : session.db().transactions.records()) {
            // Works on a copy, since the session still owns the record. Position and running
            // balance follow from where and in what order records lie, so two databases with the
            // same content may differ in them.
            TransactionRecord copy = *t;
            copy.file_pos = 0;
            copy.running_bal = 0;
            // Keyed by number, which makes the order in the file irrelevant. If a number occurred
            // twice, the later record would replace the earlier.
            state.transactions[copy.trn_no] = bytesOf(copy);
        }
        for (const AccountRecord* a : session.db().accounts.all()) {
            AccountRecord copy = *a;
            copy.file_pos = 0;
            // The check number proposed next is bookkeeping written after an entry, not content.
            copy.last_check_no = 0;
            const AccountRecord::Image image = copy.toImage();
            state.accounts[copy.acc_no] = std::string(image.begin(), image.end());
        }
        // Scheduled payments are kept as a list, so here their order does count in a comparison.
        for (int i = 0; i < session.schedule().count(); ++i) {
            ScheduledRecord copy = session.schedule().at(i);
            copy.file_pos = 0;
            state.schedule.push_back(bytesOf(copy));
        }
    }
    DatabaseCheckReport report;
    // An unreadable database becomes a problem line of its own, and whatever the report already
    // holds is still added after it.
    if (!checkDatabase(path, ui, report, fileSystem))
        state.problems.push_back("the check could not read the database");
    state.problems.insert(state.problems.end(), report.problems.begin(), report.problems.end());
    return state;
}

// The counts are put out in any case, so the text is never empty, not even for equal states.
// Whether two states are equal must be decided by comparing them, not by this text.
std::string describeDifference(const DatabaseState& a, const DatabaseState& b)
{
    std::ostringstream text;
    text << a.transactions.size() << "/" << b.transactions.size() << " transactions, " << a.accounts.size() << "/"
         << b.accounts.size() << " accounts, " << a.schedule.size() << "/" << b.schedule.size() << " scheduled";
    for (const auto& [number, bytes] : a.transactions) {
        auto other = b.transactions.find(number);
        if (other == b.transactions.end())
            text << "; transaction " << number << " only in the first";
        else if (other->second != bytes)
            text << "; transaction " << number << " differs";
    }
    // The first pass has already covered the numbers present in both, so this one looks only for
    // those missing from a.
    for (const auto& [number, bytes] : b.transactions)
        if (!a.transactions.count(number))
            text << "; transaction " << number << " only in the second";
    for (const auto& [number, bytes] : a.accounts) {
        auto other = b.accounts.find(number);
        if (other == b.accounts.end())
            text << "; account " << number << " only in the first";
        else if (other->second != bytes)
            text << "; account " << number << " differs";
    }
    return text.str();
}

} // namespace kestrava::test

/*
 * Checks a database's files without going through openDatabase, prints the collected problems and
 * notes, and lets report.clean() decide the exit code.
 */
#include "CliContext.h"
#include "Commands.h"
#include "storage/DatabaseCheck.h"

namespace kestrava::cli {

int cmdCheck(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("check DB");
    // openDatabase does this itself; here it has to happen by hand, before checkDatabase is given
    // the user interface.
    c.readPresetPassword();
    DatabaseCheckReport report;
    if (!checkDatabase(c.databasePath(), c.ui(), report, c.fileSystem(), &c.session().verifier()))
        return ExitFailed;
    for (const std::string& problem : report.problems)
        c.out() << "problem: " << problem << '\n';
    for (const std::string& note : report.notes)
        c.out() << "note: " << note << '\n';
    c.out() << report.transactions << " transactions, " << report.accounts << " accounts: "
            << (report.clean() ? "no problems found" : std::to_string(report.problems.size()) + " problem(s) found")
            << '\n';
    return report.clean() ? ExitDone : ExitFailed;
}

} // namespace kestrava::cli

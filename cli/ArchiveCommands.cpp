// purge and merge: the yearly history databases, with the checks and messages of their dialogs.
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"
#include "storage/Purge.h"

#include <algorithm>
#include <cstdlib>

namespace kestrava::cli {

namespace {

    void printBoundary(CliContext& c)
    {
        // Read from the database at this point, so both commands call this last. A value of 0
        // prints as "never" in the text form.
        const DateValue purged = c.db().purged_before;
        if (c.json()) {
            JsonArrayWriter json(c.out());
            json.beginObject();
            json.field("purged_before", CliContext::isoDate(purged));
            json.field("transactions", c.db().transactions.size());
            json.endObject();
            return;
        }
        c.out() << "Purged before: " << (purged ? c.formats().formatDate(purged) : std::string("never")) << '\n';
    }

} // namespace

int cmdPurge(CliContext& c)
{
    const auto before = c.args().value("before");
    if (c.args().positional().size() != 1 || !before)
        return c.usage("purge DB --before DATE");
    if (!c.openDatabase())
        return ExitFailed;
    const auto date = c.parseDate(*before, TimeOfDay::StartOfDay);
    if (!date)
        return ExitUsage;
    // The day picked, at 00:00, as the dialog takes it.
    const DateValue cutoff = std::max<DateValue>(1, *date - *date % 86400);
    // The cutoff is brought down to a whole day, for example 200000 - 27200 = 172800, and held at
    // 1 or more because 0 reads as never purged. Answering Cancel skips the purge and gives
    // ExitFailed.
    if (!c.ui().askOkCancel(purgeQuestion(c.formats(), cutoff)) || !c.session().purge(cutoff))
        return ExitFailed;
    printBoundary(c);
    return ExitDone;
}

int cmdMerge(CliContext& c)
{
    const auto text = c.args().value("from-year");
    if (c.args().positional().size() != 1 || !text)
        return c.usage("merge DB --from-year YYYY");
    char* end = nullptr;
    // An empty text leaves end at the start and "1999x" leaves it at the x, so both are turned
    // down. A number too big for long comes back as the largest long and fails the range test,
    // which also makes the later cast to int fit.
    const long year = std::strtol(text->c_str(), &end, 10);
    // The dialog's field takes 1970 to 2999.
    if (*end || end == text->c_str() || year < 1970 || year > 2999)
        return c.usage("merge DB --from-year 1970..2999");
    if (!c.openDatabase())
        return ExitFailed;
    // merge() starts only if the check answers Run; otherwise the command fails without merging.
    if (c.session().checkMergeYear(int(year)) != MergeStart::Run || !c.session().merge(int(year)))
        return ExitFailed;
    printBoundary(c);
    return ExitDone;
}

} // namespace kestrava::cli

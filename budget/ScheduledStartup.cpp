/*
 * Handles due scheduled transactions at start-up: with none due or any other option it ends
 * quietly, otherwise they are created at once or the user is asked, and only the question can
 * return true.
 */
#include "ScheduledStartup.h"

#include "ScheduledEngine.h"

#include "core/UserInterface.h"

#include <cstdio>

namespace kestrava {

bool scheduledAtStartup(ScheduledEngine& engine, int option, UserInterface& ui, TransactionConfirmer& confirmer)
{
    if (option != StartupRemind && option != StartupExecute)
        return false;
    const int due = engine.countDueScheduled();
    if (due == 0)
        return false;
    if (option == StartupExecute) {
        // False leaves the choice of confirming to each record.
        engine.runDueScheduled(false, confirmer);
        return false;
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "You have %d Scheduled Transaction%s due. Press OK to open the Scheduled Transaction dialog or "
                  "Cancel to continue.",
                  due, due >= 2 ? "s" : "");
    return ui.askOkCancel(text);
}

} // namespace kestrava

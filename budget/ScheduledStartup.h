#pragma once

namespace kestrava {

class ScheduledEngine;
class TransactionConfirmer;
class UserInterface;

/// The database's start-up choice for due scheduled transactions (account file header).
enum StartupSchedule
{
    StartupNothing = 0,
    StartupRemind = 1,
    StartupExecute = 2
};

/// After a database opened: reminds about the due scheduled transactions or creates them, as the
/// option says. True when the user asked to see the scheduled transactions list.
bool scheduledAtStartup(ScheduledEngine& engine, int option, UserInterface& ui, TransactionConfirmer& confirmer);

} // namespace kestrava

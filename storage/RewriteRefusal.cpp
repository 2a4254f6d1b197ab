/*
 * Adds up the records that the transaction and account files report as unread and refuses the
 * named operation, with a message giving the count, unless the sum is zero.
 */
#include "RewriteRefusal.h"

#include "DatabaseFiles.h"
#include "core/UserInterface.h"

namespace kestrava {

bool mayRewriteFromMemory(DatabaseFiles& files, UserInterface& ui, const std::string& operation)
{
    const long long unread
        = files.transactionFile().unreadCount() + static_cast<long long>(files.accountFile().unreadCount());
    if (unread == 0)
        return true;
    ui.showMessage(operation + " refused: " + std::to_string(unread)
                   + " records of the database files were not read when it was opened.\n"
                     "Rewriting now would lose them. Keep a copy of the files and repair them first.");
    return false;
}

} // namespace kestrava

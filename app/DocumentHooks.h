#pragma once

namespace kestrava {

/// What the document asks of the windows around it: the main window implements it.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;
    /// Brings the account book window to the front.
    virtual void activateAccountBook() { }
    /// The date range changed: refresh the range labels.
    virtual void dateRangeChanged() { }
    /// The database changed and asks for a backup when it closes: run the Backup command. True
    /// when the backup was made.
    virtual bool runBackup() { return false; }
};

/// What the document asks of the account book: its in-place entry shares records with the ledger,
/// so every change of data first lets the entry complete, or refuses.
class AccountBookHook
{
public:
    virtual ~AccountBookHook() = default;
    /// True when no entry is pending or the pending entry was completed; false keeps the entry
    /// open (the user was told why).
    virtual bool completePendingEntry() = 0;
    /// The account's entry in the accounts bar needs refreshing.
    virtual void refreshAccountEntry(int accountNo) { (void)accountNo; }
};

} // namespace kestrava

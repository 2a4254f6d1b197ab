#pragma once

#include "AccountFile.h"
#include "DatabasePaths.h"
#include "TransactionFile.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrava {

class DatabaseFiles;
class FileSystem;
class UserInterface;

/// New files of a database written under their temporary names (FileSwap::temporary) for purge
/// and merge: the records in memory are written as copies, so nothing in memory changes until
/// the files are in place and takeEffect() hands their positions over.
class ArchiveFiles
{
public:
    ArchiveFiles(FileSystem& fileSystem, UserInterface& ui, const DatabasePaths& paths);

    /// A new transaction file with the counter, holding copies of the records in order.
    bool createTransactions(std::int32_t counter, const std::vector<TransactionRecord*>& records);
    /// The existing transaction file copied, to be added to with append().
    bool copyTransactions();
    /// Adds a copy of the record at the end.
    bool append(const TransactionRecord& record);
    /// A new account file with the header, holding copies of the accounts.
    bool createAccounts(const AccountFileHeader& header, const std::vector<AccountRecord*>& accounts);
    /// The existing account file copied with its records, under the new header.
    bool copyAccounts(const AccountFileHeader& header);

    /// Pushes both files to the disk and closes nothing.
    bool sync();
    const DatabasePaths& paths() const { return m_paths; }

    /// After the swap: the records written get their new file positions, and `files` uses the new
    /// files from now on.
    void takeEffect(DatabaseFiles& files);

private:
    bool copy(const std::string& from, const std::string& to);

    FileSystem& m_fs;
    UserInterface& m_ui;
    DatabasePaths m_paths;
    std::unique_ptr<TransactionFile> m_transactions;
    std::unique_ptr<AccountFile> m_accounts;
    std::vector<std::pair<TransactionRecord*, std::int32_t>> m_transactionPositions;
    std::vector<std::pair<AccountRecord*, std::int32_t>> m_accountPositions;
};

} // namespace kestrava

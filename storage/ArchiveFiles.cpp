/*
 * Builds replacement transaction and account files under temporary names while the database's own
 * files stay untouched. Each file is either written afresh from records in memory or copied and
 * then extended or given a new header. The caller then syncs, swaps the files into place and calls
 * takeEffect(), which must come last because it changes the records in memory.
 */
#include "ArchiveFiles.h"

#include "DatabaseFiles.h"
#include "FileSwap.h"
#include "FileSystem.h"
#include "core/UserInterface.h"

namespace kestrava {

ArchiveFiles::ArchiveFiles(FileSystem& fileSystem, UserInterface& ui, const DatabasePaths& paths)
    : m_fs(fileSystem)
    , m_ui(ui)
    , m_paths(paths)
{
}

// Copies in 64 KiB blocks, reading and writing at the same offset, until a read returns 0. A
// failure leaves the partial target behind, and nothing is synced here.
bool ArchiveFiles::copy(const std::string& from, const std::string& to)
{
    std::unique_ptr<FileHandle> source = m_fs.open(from, FileSystem::Mode::Read);
    if (!source) {
        m_ui.showMessage("Error opening file: " + from + " (" + m_fs.lastError() + ")");
        return false;
    }
    std::unique_ptr<FileHandle> target = m_fs.open(to, FileSystem::Mode::Create);
    if (!target) {
        m_ui.showMessage("Error creating file: " + to + " (" + m_fs.lastError() + ")");
        return false;
    }
    std::vector<char> block(64 * 1024);
    for (long long offset = 0;;) {
        const long long got = source->read(offset, block.data(), block.size());
        if (got < 0) {
            m_ui.showMessage("Error reading file: " + from + " (" + m_fs.lastError() + ")");
            return false;
        }
        if (got == 0)
            return true;
        if (!target->write(offset, block.data(), std::size_t(got))) {
            m_ui.showMessage("Error while writing file: " + to + " (" + m_fs.lastError() + ")");
            return false;
        }
        offset += got;
    }
}

// The counter is set before create(true), which writes the header held in memory.
bool ArchiveFiles::createTransactions(std::int32_t counter, const std::vector<TransactionRecord*>& records)
{
    m_transactions = std::make_unique<TransactionFile>(m_fs, m_ui);
    m_transactions->setPath(FileSwap::temporary(m_paths.transaction));
    m_transactions->setNextNumber(counter);
    if (!m_transactions->create(true))
        return false;
    for (TransactionRecord* record : records) {
        TransactionRecord image = *record;
        // Position 0 marks the copy as a new record, so it is appended; write() then leaves the
        // new position in the copy.
        image.file_pos = 0;
        if (!m_transactions->write(image))
            return false;
        // Kept aside until takeEffect(), so the caller's records must stay alive and unmoved until
        // then.
        m_transactionPositions.push_back({ record, image.file_pos });
    }
    return true;
}

bool ArchiveFiles::copyTransactions()
{
    const std::string temporary = FileSwap::temporary(m_paths.transaction);
    if (!copy(m_paths.transaction, temporary))
        return false;
    m_transactions = std::make_unique<TransactionFile>(m_fs, m_ui);
    // Records that load() had to leave unread make the copy fail.
    m_transactions->setPath(temporary);
    // Read for its header, byte order and counter; the records stay where they are.
    return m_transactions->load([](const TransactionRecord&) { return true; }) && m_transactions->unreadCount() == 0;
}

// Needs createTransactions() or copyTransactions() first, as m_transactions is used unchecked. The
// new position is dropped with the copy, so takeEffect() does not update this record.
bool ArchiveFiles::append(const TransactionRecord& record)
{
    TransactionRecord image = record;
    image.file_pos = 0;
    return m_transactions->write(image);
}

bool ArchiveFiles::createAccounts(const AccountFileHeader& header, const std::vector<AccountRecord*>& accounts)
{
    m_accounts = std::make_unique<AccountFile>(m_fs, m_ui);
    m_accounts->setPath(FileSwap::temporary(m_paths.account));
    m_accounts->header() = header;
    if (!m_accounts->create(true))
        return false;
    for (AccountRecord* account : accounts) {
        AccountRecord image = *account;
        image.file_pos = 0;
        if (!m_accounts->writeAccount(image))
            return false;
        m_accountPositions.push_back({ account, image.file_pos });
    }
    return true;
}

bool ArchiveFiles::copyAccounts(const AccountFileHeader& header)
{
    const std::string temporary = FileSwap::temporary(m_paths.account);
    if (!copy(m_paths.account, temporary))
        return false;
    m_accounts = std::make_unique<AccountFile>(m_fs, m_ui);
    m_accounts->setPath(temporary);
    // Loading fills the header from the copied file, so the new header is assigned only
    // afterwards; the other way round it would be overwritten.
    if (!m_accounts->load([](const AccountRecord&) { return true; }))
        return false;
    m_accounts->header() = header;
    return m_accounts->writeHeader();
}

// A file that was not built counts as synced. If the transaction file fails, the account file is
// not tried.
bool ArchiveFiles::sync()
{
    return (!m_transactions || m_transactions->sync()) && (!m_accounts || m_accounts->sync());
}

// Only records written by the create methods have positions to hand over. Those in a copied file
// keep theirs, since the copy preserves every offset. A file that was not built is passed on as
// null.
void ArchiveFiles::takeEffect(DatabaseFiles& files)
{
    for (auto& [record, position] : m_transactionPositions)
        record->file_pos = position;
    for (auto& [account, position] : m_accountPositions)
        account->file_pos = position;
    files.replaceFiles(std::move(m_transactions), std::move(m_accounts));
}

} // namespace kestrava

#pragma once

#include "QifImport.h"
#include "TransferDuplicates.h"

#include "core/AccountRecord.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kestrava {

class AccountTable;
struct TransactionRecord;

/// What one QIF import works with.
struct QifContext
{
    Ledger& ledger;
    RecordStore& store;
    UserInterface& ui;
    const Formats& formats;
    ImportAccountChooser& chooser;
    TransactionConfirmer& confirmer;
    /// Told what became of each record; may be empty.
    std::function<void(const QifRecordOutcome&)> report;
};

/// The state of one import, fed line by line: the section's account, the record being built and
/// its split member, and the names the last L or Y line gave.
class QifReader
{
public:
    QifReader(QifContext& context, const QifImportOptions& options);

    /// Handles one line (its end removed); number counts from 1.
    void readLine(std::string_view line, int number);
    /// Stops reading after the current line.
    void abort() { m_abort = true; }
    bool aborted() const { return m_abort; }
    /// The chooser was cancelled on an account line: the import ended there.
    bool endedAtOnce() const { return m_endedAtOnce; }
    /// After the last line: the record left unfinished is removed.
    void finish();
    int imported() const { return m_imported; }

private:
    void header(std::string_view value);
    void date(std::string_view value, int number);
    void amount(std::string_view value, int line);
    void cleared(std::string_view value);
    void description(char code, std::string_view value);
    void category(char code, std::string_view value);
    void split(std::string_view value);
    void splitMemo(std::string_view value);
    void splitAmount(std::string_view value, int line);
    void endOfRecord(int line);
    /// Whether the first record of a section names the section's account rather than a category.
    bool namesSectionAccount();
    /// Takes the account the record names for the section; false when the chooser was cancelled.
    bool switchAccount();
    void finishRecord(int line);
    const TransactionRecord* identicalEarlier(const TransactionRecord& t);
    void tell(QifRecordOutcome::Kind kind, int line, int transaction, std::string reason);

    /// Resolves the record's category by its name or by asking; false when the record goes no further.
    bool resolveCategory(int line);
    bool confirmUncategorized();
    int suggestedSource();
    void storeRecord(int line);

    TransactionRecord* pending();
    bool write(TransactionRecord& t);
    /// Removes the pending record, with the members already stored for it.
    void discardPending();
    AccountRecord* findOrCreate(const std::string& name, AccountType type);
    void clearRecordState();

    QifContext& m_context;
    AccountTable& m_accounts;
    QifImportOptions m_options;
    TransferDuplicates m_duplicates;

    AccountRecord* m_account = nullptr;
    AccountRecord* m_category = nullptr;
    TransactionRecord* m_record = nullptr;
    TransactionRecord* m_member = nullptr;
    std::vector<TransactionRecord*> m_members;
    /// Everything this import stored: an earlier record of the same file is no reason to leave one out.
    std::unordered_set<const TransactionRecord*> m_storedHere;
    bool m_cut = false;
    bool m_headerSeen = false;
    char m_section = 0;
    bool m_listSection = false;
    bool m_switch = false;
    std::string m_name;
    AccountType m_nameType = 'E';
    std::string m_subCategory;
    bool m_ownerStored = false;
    bool m_abort = false;
    bool m_endedAtOnce = false;
    int m_imported = 0;
};

} // namespace kestrava

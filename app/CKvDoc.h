#pragma once

#include "DocumentHooks.h"
#include "FontSetting.h"

#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "storage/DatabaseSession.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrava {

class Clock;
class Ledger;
class LocaleFacilities;
class RecordStore;
class SettingsStore;
class UserInterface;
struct AccountRecord;
struct TransactionRecord;

/// The open database and what acts on it as a whole: the date range, the current account, the
/// modified flag, the may-change and may-close decisions, and the update of every view with a
/// CKvHint. Views register as ViewObservers; the ledger reports its row changes here as well.
class CKvDoc final : public ViewObserver
{
public:
    CKvDoc(UserInterface& ui, SettingsStore& settings, const LocaleFacilities& locale, const Clock& clock,
           Argon2Parameters passwordCost = Argon2Parameters::standard());
    ~CKvDoc() override;
    CKvDoc(const CKvDoc&) = delete;
    CKvDoc& operator=(const CKvDoc&) = delete;

    // The open database --------------------------------------------------------------------------

    /// Loads the database named by the path (any of its three files, or the base name). On success
    /// the path becomes the most recent database. A failure leaves nothing open.
    bool open(const std::string& path);
    /// Creates the files of a new, empty database at the path (a schedule file of that name is removed)
    /// and keeps it open; on success the path becomes the most recent database.
    bool create(const std::string& path);
    /// False when the pending entry cannot complete; otherwise the backup on exit runs when the database
    /// changed and asks for it, and the modified flag is cleared.
    bool canClose();
    /// Closes the files and clears the tables (no questions).
    void close();
    bool isOpen() const;
    /// The path the database was opened with.
    const std::string& path() const { return m_path; }

    Database& database() { return m_session.db(); }
    Ledger& ledger() { return m_session.ledger(); }
    Formats& formats() { return m_session.formats(); }
    const Formats& formats() const { return m_session.formats(); }
    DatabaseSession& session() { return m_session; }
    UserInterface& ui() { return m_ui; }
    SettingsStore& settings() { return m_settings; }
    const Clock& clock() const { return m_clock; }

    // Settings the document holds while it lives ----------------------------------------------------

    bool autoComplete() const { return m_autoComplete; }
    void setAutoComplete(bool on) { m_autoComplete = on; }
    bool useCommas() const { return formats().useCommas(); }
    void setUseCommas(bool on) { formats().setUseCommas(on); }
    bool useDecimals() const { return formats().useDecimals(); }
    void setUseDecimals(bool on) { formats().setUseDecimals(on); }

    /// The font of the views (the application keeps it in the settings).
    const FontSetting& viewFont() const { return m_viewFont; }
    void setViewFont(const FontSetting& font) { m_viewFont = font; }

    // Date range -----------------------------------------------------------------------------------

    const DateRange& dateRange() const { return m_session.db().range; }
    /// Sets the range, rebuilds the accounts in range, recalculates and reloads every view.
    void setDateRange(const DateRange& range);
    /// The formats of dates or amounts changed: every view and the range labels show them anew.
    void formatsChanged();
    /// Months back of the default range, from the open database (0 = from the earliest date).
    int defaultRangeMonths() const;
    std::string fromLabel() const { return formats().fromLabel(dateRange()); }
    std::string toLabel() const { return formats().toLabel(dateRange()); }

    // Changes ----------------------------------------------------------------------------------------

    /// No while a long operation is under way; otherwise lets the account book complete its pending
    /// entry, and on refusal the account book comes to the front.
    bool canChange();
    /// On: sets the modified flag (repeated calls do nothing); off: clears it.
    void markChanged(bool on);
    bool isModified() const;
    /// A new transaction owned by the account, inserted at the row of its list; none when memory runs out.
    TransactionRecord* newTransactionAt(AccountRecord& account, int row);
    /// Deletes t, which sits at the row of the account's list, and tells every view.
    void removeTransaction(AccountRecord& account, TransactionRecord& t, int row);

    // Current account --------------------------------------------------------------------------------

    /// The account shown in the account book (0 = none).
    int currentAccount() const { return m_currentAccount; }
    AccountRecord* currentAccountRecord();
    /// Sets the current account without telling anyone (the account book's own choice).
    void setCurrentAccount(int accountNo);
    void nextAccount();
    void previousAccount();
    /// The account by name, or the first in range when none matches; then update views with flags.
    void showAccount(const std::string& name, unsigned flags);

    // Views --------------------------------------------------------------------------------------------

    void addView(ViewObserver& view);
    void removeView(ViewObserver& view);
    /// Every registered view except the sender gets the hint.
    void updateViews(ViewObserver* sender, int account, int row, unsigned flags);
    /// Hints from the ledger go to every view.
    void updateViews(const CKvHint& hint) override;

    void setHost(DocumentHost* host) { m_host = host; }
    void setAccountBookHook(AccountBookHook* hook) { m_bookHook = hook; }
    AccountBookHook* accountBookHook() const { return m_bookHook; }

private:
    /// Remembers the database just opened or created as the most recent one.
    bool opened(const std::string& path);

    void stepAccount(int step);

    UserInterface& m_ui;
    SettingsStore& m_settings;
    const Clock& m_clock;
    // The session offers no const accessors; reading it does not change the document.
    mutable DatabaseSession m_session;
    std::string m_path;
    std::vector<ViewObserver*> m_views;
    DocumentHost* m_host = nullptr;
    AccountBookHook* m_bookHook = nullptr;
    FontSetting m_viewFont = FontSetting::defaultViewFont();
    bool m_autoComplete = true;
    int m_currentAccount = 0;
};

} // namespace kestrava

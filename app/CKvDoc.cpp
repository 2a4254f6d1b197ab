/*
 * Keeps one database session together with its date range, current account and registered views,
 * and tells the views about changes through hints. Opening and creating both close the old
 * database first, and record the path only on success. Closing and showing an account by name
 * first ask canChange(), which lets the account book finish its pending entry. Edits of
 * transactions go to the ledger, and updateViews() then passes a hint to the views. The host and
 * the account book hook are optional, so each use tests the pointer.
 */
#include "CKvDoc.h"

#include "core/AccountRecord.h"
#include "core/Ledger.h"
#include "core/SettingsStore.h"
#include "core/TransactionRecord.h"
#include "core/UserInterface.h"

#include <algorithm>

namespace kestrava {

// The session receives this object before m_views and the fields after it are constructed, so
// during construction it may keep the reference but must not send a hint through it.
CKvDoc::CKvDoc(UserInterface& ui, SettingsStore& settings, const LocaleFacilities& locale, const Clock& clock,
               Argon2Parameters passwordCost)
    : m_ui(ui)
    , m_settings(settings)
    , m_clock(clock)
    , m_session(ui, locale, clock, *this, passwordCost)
{
    // A missing setting counts as 1, so each of the three switches is on unless 0 was stored.
    m_autoComplete = settings.getInt("Settings", "AutoComplete", 1) != 0;
    formats().setUseCommas(settings.getInt("Settings", "UseCommas", 1) != 0);
    formats().setUseDecimals(settings.getInt("Settings", "UseDecimals", 1) != 0);
}

CKvDoc::~CKvDoc()
{
    close();
}

bool CKvDoc::isOpen() const
{
    return m_session.isOpen();
}

bool CKvDoc::open(const std::string& path)
{
    close();
    // The old database is already closed here, so a failed load does not bring it back. The &&
    // keeps opened() from running then, which leaves m_path empty and the most recent file setting
    // untouched.
    return m_session.open(path) && opened(path);
}

bool CKvDoc::create(const std::string& path)
{
    close();
    return m_session.create(path) && opened(path);
}

bool CKvDoc::opened(const std::string& path)
{
    m_path = path;
    m_settings.setString("Most Recent Budget File", "File", path);
    if (m_host)
        m_host->dateRangeChanged();
    return true;
}

void CKvDoc::close()
{
    m_session.close();
    m_path.clear();
    // The document and the ledger each hold the current account number; both go to 0 together,
    // just as setCurrentAccount() changes both.
    m_currentAccount = 0;
    m_session.ledger().setActiveBookAccount(0);
}

bool CKvDoc::isModified() const
{
    return isOpen() && m_session.files().modified();
}

bool CKvDoc::canClose()
{
    // This comes before the test of isModified(), because completing a pending entry can itself
    // change the database and so call for the backup.
    if (!canChange())
        return false;
    if (isOpen() && m_session.files().header().backup_on_exit && isModified() && m_host)
        m_host->runBackup();
    markChanged(false);
    return true;
}

int CKvDoc::defaultRangeMonths() const
{
    return isOpen() ? m_session.files().header().default_range_months : 0;
}

void CKvDoc::setDateRange(const DateRange& range)
{
    // The range is stored first, since the recalculation, the host's labels and the reloading
    // views work from the stored value.
    database().range = range;
    if (isOpen())
        ledger().recalculate();
    else
        database().accounts.rebuildRange(range);
    if (m_host)
        m_host->dateRangeChanged();
    updateViews(nullptr, 0, -1, CKvHint::hintReload);
}

void CKvDoc::formatsChanged()
{
    if (m_host)
        m_host->dateRangeChanged();
    updateViews(nullptr, 0, -1, CKvHint::hintReload);
}

bool CKvDoc::canChange()
{
    // A long operation under way owns the records until it ends.
    if (m_ui.busy())
        return false;
    // Without a hook there is no entry to wait for. With one, this call may complete the entry and
    // so change records; it is not a mere query.
    if (!m_bookHook || m_bookHook->completePendingEntry())
        return true;
    if (m_host)
        m_host->activateAccountBook();
    return false;
}

void CKvDoc::markChanged(bool on)
{
    // Without an open database nothing happens, so canClose() can clear the flag without asking
    // first.
    if (isOpen() && m_session.files().modified() != on)
        m_session.files().setModified(on);
}

TransactionRecord* CKvDoc::newTransactionAt(AccountRecord& account, int row)
{
    if (!isOpen())
        return nullptr;
    return ledger().newTransactionAt(account, row);
}

namespace {

    /// The accounts besides the owner that a transaction (with its split members) books to.
    std::vector<int> otherAccountsOf(const Database& db, const TransactionRecord& t, int owner)
    {
        std::vector<int> others;
        // Drops numbers of 0 or less, the owner and repeats. With owner 3, a source of 5 and
        // members booking 3/5 and 3/7, the result is 5, 7.
        const auto add = [&others, owner](int accountNo) {
            if (accountNo > 0 && accountNo != owner
                && std::find(others.begin(), others.end(), accountNo) == others.end())
                others.push_back(accountNo);
        };
        add(t.src_acc);
        if (t.is_split) {
            // Members are tied to their split only by its number in split_owner, so finding them
            // takes a walk over all transactions.
            for (const auto& member : db.transactions.records()) {
                if (member->isSplitMember() && member->split_owner == t.trn_no) {
                    add(member->acc);
                    add(member->src_acc);
                }
            }
        }
        return others;
    }

} // namespace

void CKvDoc::removeTransaction(AccountRecord& account, TransactionRecord& t, int row)
{
    if (!isOpen())
        return;
    // Both values are taken before the deletion, because afterwards neither t nor its split
    // members may be read.
    const int source = t.src_acc;
    const std::vector<int> others = otherAccountsOf(database(), t, account.acc_no);
    // The account book computes its running balances again from the row on, told by the hint.
    ledger().deleteTransaction(&account, t);
    if (m_bookHook)
        m_bookHook->refreshAccountEntry(source);
    updateViews(nullptr, account.acc_no, row, CKvHint::hintAccountChanged);
    // The other side of the transaction changed as much: its rows in the other windows are redrawn.
    for (int other : others)
        updateViews(nullptr, other, -1, CKvHint::hintAccountChanged);
}

AccountRecord* CKvDoc::currentAccountRecord()
{
    return m_currentAccount ? database().accounts.byNumberStrict(m_currentAccount) : nullptr;
}

void CKvDoc::setCurrentAccount(int accountNo)
{
    m_currentAccount = accountNo;
    ledger().setActiveBookAccount(accountNo);
}

void CKvDoc::stepAccount(int step)
{
    const auto& range = database().accounts.range();
    const int position = database().accounts.rangePosition(m_currentAccount);
    const int next = position + step;
    // The position is tested by itself, because -1 plus a step of 1 gives 0, which would pass the
    // bounds test and jump to the first account. The list does not wrap: with three accounts, a
    // step of 1 from position 2 gives 3 and nothing happens.
    if (position < 0 || next < 0 || next >= int(range.size()))
        return;
    setCurrentAccount(range[std::size_t(next)]->acc_no);
    updateViews(nullptr, m_currentAccount, -1, CKvHint::hintAccountSwitched);
}

void CKvDoc::nextAccount()
{
    stepAccount(1);
}

void CKvDoc::previousAccount()
{
    stepAccount(-1);
}

void CKvDoc::showAccount(const std::string& name, unsigned flags)
{
    const auto& range = database().accounts.range();
    // The list must not be empty, because its first account is the fallback below. It is tested
    // before canChange(), so an empty list does not make the account book complete its entry.
    if (range.empty() || !canChange())
        return;
    AccountRecord* account = database().accounts.byName(name);
    if (!account)
        account = range.front();
    setCurrentAccount(account->acc_no);
    // The hint goes out before the window is brought forward, so the account book has been told of
    // the new account by then.
    updateViews(nullptr, m_currentAccount, -1, flags);
    if (m_host)
        m_host->activateAccountBook();
}

void CKvDoc::addView(ViewObserver& view)
{
    // A view is listed once, so one hint reaches it once. The list does not own the views; each
    // must be removed before it is destroyed.
    if (std::find(m_views.begin(), m_views.end(), &view) == m_views.end())
        m_views.push_back(&view);
}

void CKvDoc::removeView(ViewObserver& view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), &view), m_views.end());
}

void CKvDoc::updateViews(ViewObserver* sender, int account, int row, unsigned flags)
{
    CKvHint hint;
    hint.flags = flags;
    hint.row = row;
    // The hint carries the account in 16 bits, so account numbers must not exceed 32767.
    hint.account = std::int16_t(account);
    // A view may unregister while it is told, so walk a copy and skip the ones that left.
    const std::vector<ViewObserver*> views = m_views;
    for (ViewObserver* view : views) {
        // The live list is searched again before each call, as any earlier view may have changed
        // it. A view added during the round waits for the next hint.
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->updateViews(hint);
    }
}

void CKvDoc::updateViews(const CKvHint& hint)
{
    updateViews(nullptr, hint.account, hint.row, hint.flags);
}

} // namespace kestrava

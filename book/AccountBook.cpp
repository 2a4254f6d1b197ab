#include "AccountBook.h"
#include "BookCells.h"
#include "BookDocument.h"
#include "BookSurface.h"
#include "EntryLists.h"

#include "core/Database.h"
#include "core/Ledger.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <algorithm>

namespace kestrava {

namespace {

    const char* const kBookSection = "Account Book";

    /// Stands in until the window attaches itself, so the logic never checks for a window.
    class NoSurface final : public BookSurface
    {
    public:
        std::string editorText(int) override { return {}; }
        void rememberItem(const std::string&) override { }
        void showEditor(const EditorFill&) override { }
        void focusEditor() override { }
        void hideEntryBar() override { }
        void updateRow(int) override { }
        void redrawRow(int) override { }
        void redrawFrom(int) override { }
        void repaint() override { }
        void rowInserted(int) override { }
        void rowDeleted(int) override { }
        void rowsReset() override { }
        int markedCount() const override { return 0; }
        void clearMarks() override { }
        void fillAccountList(const std::vector<std::string>&) override { }
        void fillSubCategoryList(const std::vector<std::string>&) override { }
    };

    NoSurface& noSurface()
    {
        static NoSurface surface;
        return surface;
    }

} // namespace

AccountBook::AccountBook(Ledger& ledger, UserInterface& ui, const Formats& formats, SettingsStore& settings,
                         BookDocument& document)
    : m_ledger(ledger)
    , m_db(ledger.database())
    , m_ui(ui)
    , m_formats(formats)
    , m_settings(settings)
    , m_document(document)
    , m_rules(ledger.database(), ui, formats)
    , m_surface(&noSurface())
    , m_rows(ledger)
{
    m_hideFlag = settings.getInt("Settings", "HideFlagField", 1) ? 1 : 0;
}

void AccountBook::setSurface(BookSurface* surface)
{
    m_surface = surface ? surface : &noSurface();
}

int AccountBook::rowCount() const
{
    return m_current ? m_current->trn_count() : 0;
}

TransactionRecord* AccountBook::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return m_rows.at(row);
}

std::string AccountBook::cellText(int row, int columnId) const
{
    const TransactionRecord* t = rowAt(row);
    return t ? BookCells::text(m_db.accounts, m_formats, *m_current, *t, columnId) : std::string();
}

int AccountBook::rowOf(const TransactionRecord& t) const
{
    // Looks at the list itself: the rows passed on the way are not read.
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (m_current->trns[std::size_t(row)] == &t)
            return row;
    }
    return -1;
}

bool AccountBook::goToTransaction(int trnNo)
{
    const int row = rowOfNumber(trnNo);
    if (row >= 0) {
        selectRow(row, false, 0);
        return true;
    }
    return false;
}

int AccountBook::rowOfNumber(int trnNo) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (m_current->trns[std::size_t(row)]->trn_no == trnNo)
            return row;
    }
    return -1;
}

void AccountBook::start()
{
    const std::string name = m_settings.getString(kBookSection, "Account", "");
    AccountRecord* account = name.empty() ? nullptr : m_db.accounts.byName(name);
    const auto& range = m_db.accounts.range();
    if (!account && !range.empty())
        account = range.front();
    m_document.setCurrentAccount(account ? account->acc_no : 0);
    CKvHint hint;
    hint.flags = CKvHint::hintAccountSwitched;
    hint.account = account ? account->acc_no : 0;
    onUpdate(hint);
}

void AccountBook::saveAccountSetting()
{
    if (m_current)
        m_settings.setString(kBookSection, "Account", shownText(m_current->name));
}

void AccountBook::resolveCurrentAccount()
{
    m_current = nullptr;
    // Never keep a pointer across a reload: the account may have been deleted meanwhile. An account
    // that left the range is still found, so that the switch step shows no account rather than another.
    for (AccountRecord* account : m_db.accounts.all()) {
        if (account->acc_no == m_document.currentAccount())
            m_current = account;
    }
    if (!m_current && m_document.currentAccount() == kBudgetAccount)
        m_current = &m_db.accounts.budget();
}

void AccountBook::onUpdate(const CKvHint& hint)
{
    forgetSubCategories(hint);
    if (hint.flags & CKvHint::hintAccountChanged)
        m_surface->refreshAccountInBar(hint.account);
    if (hint.flags & (CKvHint::hintAccountChanged | CKvHint::hintRowChanged)) {
        // A row of this account changed, came or went (-1: somewhere): the rows from it on are
        // computed again as they are drawn.
        if (m_current && hint.account == m_current->acc_no && !(hint.row < 0 && m_rowsLeaveAtKnownPlaces))
            m_rows.changedFrom(hint.row);
        if (m_current && hint.account == m_current->acc_no && hint.row >= 0)
            m_surface->redrawRow(hint.row);
        m_surface->selectInAccountsBar();
        return;
    }
    accountSwitch(hint.flags);
}

bool AccountBook::currentAccountActive() const
{
    const DateRange& range = m_db.range;
    if (range.to != 0 && range.to < m_current->open_date)
        return false;
    return !(m_current->close_date != 0 && !(range.from < m_current->close_date));
}

void AccountBook::accountSwitch(unsigned flags)
{
    // The list of the account left stays good for switching back while none of its rows changes.
    if (m_subCategoriesAccount != 0)
        m_subCategoryCache[m_subCategoriesAccount] = std::move(m_subCategories);
    m_subCategoriesAccount = 0;
    m_subCategories.clear();
    resolveCurrentAccount();
    const auto& range = m_db.accounts.range();
    if (!m_current && !range.empty()) {
        m_current = range.front();
        m_document.setCurrentAccount(m_current->acc_no);
    }
    if (m_current && !currentAccountActive()) {
        m_current = nullptr;
        m_document.setCurrentAccount(0);
    }
    const unsigned switching = CKvHint::hintAccountSwitched | CKvHint::hintReload | CKvHint::hintFromAccountsBar;
    if (m_rows.account() != m_current)
        m_rows.reset(m_current);
    if (!m_current || !(flags & switching) || range.empty()) {
        // A hint of no kind may have changed anything, the amounts of the rows among it.
        if (flags == 0)
            m_rows.changedFrom(0);
        m_currentRow = std::clamp(m_currentRow, 0, std::max(rowCount() - 1, 0));
        m_surface->rowsReset();
        m_surface->repaint();
        return;
    }
    m_surface->clearMarks();
    if (flags & CKvHint::hintReload) {
        // The sort by account names needs the rows turned towards this account.
        m_ledger.rehomeList(*m_current);
        m_ledger.sortAccountLists(m_sortKey, m_descending);
    }
    // Other accounts shown since may have turned shared rows and written their balances.
    m_rows.reset(m_current);
    m_currentRow = 0;
    m_editing = false;
    m_surface->hideEntryBar();
    m_surface->rowsReset();
    m_surface->updateRow(0);
    m_surface->repaint();
    m_ui.setStatus(std::to_string(m_current->trn_count()) + " Transactions.");
    refillCombos();
    if (flags & CKvHint::hintReload)
        m_surface->rebuildAccountsBar();
    else if (!(flags & CKvHint::hintFromAccountsBar))
        m_surface->selectInAccountsBar();
}

void AccountBook::refillCombos()
{
    m_surface->fillAccountList(accountList());
    const auto cached = m_current ? m_subCategoryCache.find(m_current->acc_no) : m_subCategoryCache.end();
    if (cached != m_subCategoryCache.end()) {
        m_subCategories = std::move(cached->second);
        m_subCategoryCache.erase(cached);
    } else {
        m_subCategories = subCategoryList();
    }
    m_subCategoriesAccount = m_current ? m_current->acc_no : 0;
    m_surface->fillSubCategoryList(m_subCategories);
}

void AccountBook::forgetSubCategories(const CKvHint& hint)
{
    // Reading every row of a large account again is what makes a switch slow; a list is read
    // again only after a change that may have touched its rows. The shown account's own list is
    // kept up to date by the entry itself.
    const unsigned keeping = CKvHint::hintAccountSwitched | CKvHint::hintFromAccountsBar | CKvHint::hintFontChanged;
    if ((hint.flags & (CKvHint::hintAccountChanged | CKvHint::hintRowChanged)) && hint.account > 0) {
        m_subCategoryCache.erase(hint.account);
    } else if (hint.flags == 0 || (hint.flags & ~keeping) != 0) {
        m_subCategoryCache.clear();
        m_subCategoriesAccount = 0;
        m_subCategories.clear();
    }
}

std::vector<std::string> AccountBook::accountList() const
{
    return m_current ? EntryLists::accountList(m_db.accounts, *m_current) : std::vector<std::string>();
}

std::vector<std::string> AccountBook::subCategoryList() const
{
    return m_current ? EntryLists::subCategoryList(*m_current) : std::vector<std::string>();
}

} // namespace kestrava

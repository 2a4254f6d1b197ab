/*
 * Supports picking the account an import goes to: it lists the open accounts that can take one,
 * finds a likely entry to mark, and looks up or creates the account in the end. The numbers from
 * preselect() are positions in the list passed to it, so the list from names() must be shown in
 * the same order. checkNewAccount() belongs before create(), which does not itself test whether
 * the name is taken or the type is allowed.
 */
#include "ImportAccountChoice.h"

#include "core/AccountTable.h"
#include "core/RecordStore.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <algorithm>

namespace kestrava {

namespace {

    bool offeredForImport(const AccountRecord& account)
    {
        const bool holdsImports
            = account.type == 'B' || account.type == 'C' || account.type == 'V' || account.type == 'A';
        return holdsImports && account.close_date == 0;
    }

} // namespace

ImportAccountChoice::ImportAccountChoice(AccountTable& accounts, UserInterface& ui, RecordStore& store)
    : m_accounts(accounts)
    , m_ui(ui)
    , m_store(store)
{
}

std::vector<std::string> ImportAccountChoice::names() const
{
    std::vector<std::string> result;
    for (const AccountRecord* account : m_accounts.range())
        if (offeredForImport(*account))
            result.emplace_back(shownText(account->name));
    // The first match wins in preselect(), so this order also decides between names with the same
    // beginning.
    std::stable_sort(result.begin(), result.end(),
                     [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    return result;
}

int ImportAccountChoice::preselect(const std::vector<std::string>& names, std::string_view name)
{
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const std::string& entry) { return startsWithNoCase(entry, name); });
    return it == names.end() ? -1 : int(it - names.begin());
}

int ImportAccountChoice::preselect(const std::vector<std::string>& names, std::string_view name, AccountType type) const
{
    // A name rules out the search by type: if no entry starts with it, the result is -1 even when
    // an account of that type is listed.
    if (!name.empty() || type == 0)
        return preselect(names, name);
    const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& entry) {
        const AccountRecord* account = m_accounts.byExactName(entry);
        // Bank and checking accounts take the same statements.
        const bool bankLike = (type == 'B' || type == 'C') && account && (account->type == 'B' || account->type == 'C');
        return account && (account->type == type || bankLike);
    });
    return it == names.end() ? -1 : int(it - names.begin());
}

std::string ImportAccountChoice::accountNumberText(const std::optional<std::string>& accountNumber)
{
    return accountNumber ? "Account Number: " + *accountNumber : std::string();
}

int ImportAccountChoice::buttonOfType(AccountType type)
{
    // The place of the letter in kButtonTypes is the result; checkNewAccount() takes -1 to mean
    // that no type was chosen.
    const std::size_t at = type ? kButtonTypes.find(type) : std::string_view::npos;
    return at == std::string_view::npos ? -1 : int(at);
}

AccountRecord* ImportAccountChoice::select(std::string_view entry)
{
    if (AccountRecord* account = m_accounts.byName(entry))
        return account;
    m_ui.showMessage("Error locating account");
    return nullptr;
}

ImportAccountChoice::NewAccountCheck ImportAccountChoice::checkNewAccount(std::string_view name, AccountType type) const
{
    // The checks stop at the first that fails, and an empty name is the one case that ends without
    // a message.
    if (name.empty())
        return NewAccountCheck::Stay;
    // The three special accounts count as taken: a new account of their name would be the special one.
    const bool taken = equalsNoCase(name, "SPLIT") || equalsNoCase(name, "BUDGET") || equalsNoCase(name, "ASSET")
        || std::any_of(m_accounts.all().begin(), m_accounts.all().end(),
                       [&](const AccountRecord* a) { return equalsNoCase(shownText(a->name), name); });
    if (taken) {
        m_ui.showMessage("An account with that name already exists");
        return NewAccountCheck::Refused;
    }
    if (buttonOfType(type) < 0) {
        m_ui.showMessage("You Must select an Account Type");
        return NewAccountCheck::Refused;
    }
    return NewAccountCheck::Accepted;
}

AccountRecord* ImportAccountChoice::create(std::string_view name, AccountType type)
{
    char field[sizeof AccountRecord::name] = {};
    // The name passes through a field as wide as the record's own, so the search uses the text in
    // the form a record can hold.
    setField(field, name);
    AccountRecord* account = m_accounts.findOrCreate(m_ui, m_store, fieldText(field), type);
    // A negative account number counts as a failure, just like null, so the caller has a single
    // case to test.
    if (!account || account->acc_no < 0)
        return nullptr;
    // The record is written only on a change, so an account already marked 'Y' is not stored again
    // here.
    if (account->reconcile != 'Y') {
        account->reconcile = 'Y';
        m_store.writeAccount(*account);
    }
    return account;
}

} // namespace kestrava

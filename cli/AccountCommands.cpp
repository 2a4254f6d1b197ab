/*
 * Adds, edits and deletes accounts from the command line by driving an AccountsEditor, with a
 * NullViewObserver standing in for views. Each command checks its arguments before it opens the
 * database, then opens the editor and works on its current account. Adding and editing lay the
 * options over that account's fields with applyOptions(), commit them with done(), and only then
 * write the budget amount through storeBudget().
 */
#include "CliContext.h"
#include "Commands.h"
#include "core/TextUtil.h"
#include "setup/AccountsEditor.h"

#include <algorithm>
#include <cstring>

namespace kestrava::cli {

namespace {

    // The error message in applyOptions() and the usage text of account-add spell these letters
    // out again, so a new type has to be added there too.
    constexpr const char* kTypes = "CBIEVA";

    /// Applies the options to the fields as a user would type them into the accounts dialog.
    bool applyOptions(CliContext& c, AccountFields& fields, double* budget)
    {
        // An option that is absent leaves its field as it was. A false return can come after some
        // fields have already changed, so the callers drop them all and cancel the editor.
        const Args& a = c.args();
        if (auto name = a.value("name"))
            fields.name = *name;
        if (auto type = a.value("type")) {
            // The length is tested first because strchr() also finds the terminating null, which
            // would let an empty value pass as a type.
            if (type->size() != 1 || !std::strchr(kTypes, (*type)[0])) {
                c.ui().showMessage("Invalid account type, use one of C, B, I, E, V, A: " + *type);
                return false;
            }
            fields.type = (*type)[0];
        }
        if (auto open = a.value("open")) {
            auto date = c.parseDate(*open, TimeOfDay::StartOfDay);
            if (!date)
                return false;
            fields.openDate = *date;
        }
        if (a.value("balance")) {
            auto amount = c.parseAmount("balance");
            if (!amount)
                return false;
            fields.openingBalance = *amount;
        }
        if (a.has("reconcile"))
            fields.reconcile = true;
        // Tested after --reconcile, so this one wins when both are given.
        if (a.has("no-reconcile"))
            fields.reconcile = false;
        if (auto number = a.value("number"))
            fields.accountNumber = *number;
        if (auto close = a.value("close")) {
            auto date = c.parseDate(*close, TimeOfDay::StartOfDay);
            if (!date)
                return false;
            fields.closed = true;
            fields.closeDate = *date;
        }
        // Clears only the closed mark; the close date in the fields stays as it is.
        if (a.has("reopen"))
            fields.closed = false;
        if (a.value("budget")) {
            auto amount = c.parseAmount("budget");
            if (!amount)
                return false;
            *budget = *amount;
        }
        return true;
    }

    /// Makes the named account current in the editor; false after a message when there is none.
    bool selectByName(CliContext& c, AccountsEditor& editor, const std::string& name)
    {
        const auto& rows = editor.rows();
        // The comparison ignores case and uses the name as shown. The first match is taken, and
        // its position in the rows is the index passed to select().
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const AccountRecord* a) { return equalsNoCase(shownText(a->name), name); });
        if (it == rows.end()) {
            c.ui().showMessage("Invalid or Ambiguous Account name");
            return false;
        }
        // Callers test current() before coming here, as it is dereferenced. select() also gets the
        // fields of the account being left, read fresh from its record, so they carry no edits.
        AccountRecord* current = editor.current();
        return editor.select(int(it - rows.begin()), editor.fieldsOf(*current));
    }

    /// The budget amount is not one of the dialog's fields; it is set after a successful commit.
    bool storeBudget(CliContext& c, AccountRecord& account, double budget)
    {
        // Without --budget, or with the amount already stored, nothing is written and the result
        // counts as success.
        if (!c.args().value("budget") || account.budget_amt == budget)
            return true;
        account.budget_amt = budget;
        return c.session().files().writeAccount(account);
    }

} // namespace

int cmdAccountAdd(CliContext& c)
{
    const Args& a = c.args();
    if (a.positional().size() != 1 || !a.value("name") || !a.value("type"))
        return c.usage("account-add DB --name N --type C|B|I|E|V|A [--open DATE] [--balance AMT] [--reconcile] "
                       "[--number BANKNO] [--budget AMT]");
    if (!c.openDatabase())
        return ExitFailed;
    NullViewObserver views;
    AccountsEditor editor(c.ledger(), c.session().files(), c.ui(), c.formats(), views);
    editor.open();
    // A database with no current account has no fields to hand to add(), so empty ones are used.
    const AccountFields unchanged = editor.current() ? editor.fieldsOf(*editor.current()) : AccountFields {};
    if (!editor.add(unchanged))
        return ExitFailed;
    AccountFields fields = editor.fieldsOf(*editor.current());
    double budget = 0;
    // done() runs only if every option was accepted. Either failure cancels the edit before
    // finish() is called.
    if (!applyOptions(c, fields, &budget) || !editor.done(fields)) {
        editor.cancel();
        editor.finish();
        return ExitFailed;
    }
    AccountRecord& account = *editor.current();
    // A failed write here gives ExitFailed although done() has already accepted the other fields.
    const bool stored = storeBudget(c, account, budget);
    editor.finish();
    return stored ? ExitDone : ExitFailed;
}

int cmdAccountEdit(CliContext& c)
{
    const Args& a = c.args();
    if (a.positional().size() != 2)
        return c.usage("account-edit DB NAME [--name N] [--type T] [--open DATE] [--balance AMT] "
                       "[--reconcile|--no-reconcile] [--number BANKNO] [--budget AMT] [--close DATE|--reopen]");
    if (!c.openDatabase())
        return ExitFailed;
    NullViewObserver views;
    AccountsEditor editor(c.ledger(), c.session().files(), c.ui(), c.formats(), views);
    editor.open();
    // current() is tested first because selectByName() dereferences it.
    if (!editor.current() || !selectByName(c, editor, a.positionalText(1)))
        return ExitFailed;
    AccountFields fields = editor.fieldsOf(*editor.current());
    double budget = editor.current()->budget_amt;
    if (!applyOptions(c, fields, &budget) || !editor.done(fields)) {
        editor.cancel();
        editor.finish();
        return ExitFailed;
    }
    const bool stored = storeBudget(c, *editor.current(), budget);
    editor.finish();
    return stored ? ExitDone : ExitFailed;
}

int cmdAccountDelete(CliContext& c)
{
    if (c.args().positional().size() != 2)
        return c.usage("account-delete DB NAME");
    if (!c.openDatabase())
        return ExitFailed;
    NullViewObserver views;
    AccountsEditor editor(c.ledger(), c.session().files(), c.ui(), c.formats(), views);
    editor.open();
    if (!editor.current() || !selectByName(c, editor, c.args().positionalText(1)))
        return ExitFailed;
    // The result is kept so that finish() runs whether or not the account was removed.
    const bool removed = editor.remove(editor.fieldsOf(*editor.current()));
    editor.finish();
    return removed ? ExitDone : ExitFailed;
}

} // namespace kestrava::cli

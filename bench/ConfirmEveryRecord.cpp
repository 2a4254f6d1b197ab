/*
 * Drives a statement import to its end with nobody at the form, confirming each record with the
 * values the form proposes and returning how many were imported.
 */
#include "ConfirmEveryRecord.h"

#include "core/AccountTable.h"
#include "core/Database.h"
#include "exchange/ImportAccountChooser.h"
#include "exchange/StatementImport.h"
#include "storage/DatabaseSession.h"

namespace kestrava::bench {

namespace {

    // Answers every request with the account named Checking, whatever the arguments say.
    class CheckingChooser final : public ImportAccountChooser
    {
    public:
        explicit CheckingChooser(AccountTable& accounts)
            : m_accounts(accounts)
        {
        }
        AccountRecord* chooseAccount(std::string_view, AccountType, const std::optional<std::string>&) override
        {
            return m_accounts.byName("Checking");
        }

    private:
        AccountTable& m_accounts;
    };

} // namespace

int confirmEveryRecord(DatabaseSession& session, BenchEnvironment& env, StatementList& list)
{
    CheckingChooser chooser(session.db().accounts);
    RememberedStatementAccount remembered;
    StatementImport import(session.ledger(), session.formats(), env.ui, env.clock, chooser, remembered, list);
    import.open();
    while (!import.closed()) {
        StatementForm values = import.form();
        if (values.source_name.empty())
            values.source_name = "Groceries";
        const std::size_t before = import.current();
        import.ok(values);
        // An unchanged position after ok() means the record was not taken, so it is skipped;
        // otherwise the loop could offer the same form forever. closed() is tested first because
        // ok() may have ended the import.
        if (!import.closed() && import.current() == before)
            import.skip();
    }
    return import.importedCount();
}

} // namespace kestrava::bench

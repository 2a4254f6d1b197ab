// QIF import and the QIF and comma-delimited exports. The import's two questions (which account,
// what to do with a record without a category) are answered by options, never by guessing.
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"
#include "budget/ConfirmRules.h"
#include "core/TextUtil.h"
#include "core/TransactionConfirmer.h"
#include "exchange/Export.h"
#include "exchange/ImportAccountChoice.h"
#include "exchange/ImportAccountChooser.h"
#include "exchange/QifImport.h"
#include "storage/DatabaseFiles.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace kestrava::cli {

namespace {

    /// --account NAME answers every question with that account; without it the account the file names
    /// is taken (the entry the dialog would select) or created with the file's type.
    class QifAccountChooser final : public ImportAccountChooser
    {
    public:
        // Needs an open database, since the choice is built on its accounts and files.
        QifAccountChooser(CliContext& c, std::optional<std::string> account)
            : m_c(c)
            , m_choice(c.db().accounts, c.ui(), c.session().files())
            , m_account(std::move(account))
        {
        }

        // Returns the account for the file's transactions, or null after saying why there is none.
        // The given account wins; then comes a match among the existing names, and only then a new
        // account.
        AccountRecord* chooseAccount(std::string_view name, AccountType type,
                                     const std::optional<std::string>&) override
        {
            if (m_account)
                return m_choice.select(*m_account);
            if (name.empty()) {
                m_c.ui().showMessage("The file does not name the account of its transactions: give --account NAME");
                return nullptr;
            }
            // Kept in a variable because preselect answers with an index into this very list,
            // negative when nothing fits.
            const std::vector<std::string> names = m_choice.names();
            if (const int at = ImportAccountChoice::preselect(names, name); at >= 0)
                return m_choice.select(names[std::size_t(at)]);
            // A new account is created only for a type the dialog has a button for and a name that
            // passes the check. The type is tested first, so checkNewAccount is not asked about a
            // type that cannot be chosen.
            if (ImportAccountChoice::buttonOfType(type) < 0
                || m_choice.checkNewAccount(name, type) != ImportAccountChoice::NewAccountCheck::Accepted) {
                m_c.ui().showMessage("No account for '" + std::string(name) + "': give --account NAME");
                return nullptr;
            }
            return m_choice.create(name, type);
        }

    private:
        CliContext& m_c;
        ImportAccountChoice m_choice;
        // Empty when --account was not given, which leaves the choice to the name in the file.
        std::optional<std::string> m_account;
    };

    /// --uncategorized skip|abort|ACCOUNT: Skip, Cancel, or OK with that source account.
    class OptionConfirmer final : public TransactionConfirmer
    {
    public:
        OptionConfirmer(CliContext& c, std::string answer)
            : m_c(c)
            , m_answer(std::move(answer))
        {
        }

        // Called for a transaction that needs a source account, and answers from the option
        // instead of asking. The words skip and abort are tested before the answer is taken as an
        // account name.
        ConfirmAnswer confirm(ConfirmValues& values) override
        {
            if (m_answer == "skip")
                return ConfirmAnswer::Skip;
            AccountTable& accounts = m_c.db().accounts;
            // The account the transaction belongs to; the check below needs it together with the
            // chosen source account.
            const std::string owner = accounts.nameOf(values.acc);
            if (m_answer == "abort") {
                m_c.ui().showMessage("Transaction '" + values.item
                                     + "' has no category: give --uncategorized "
                                       "skip|abort|ACCOUNT");
                return ConfirmAnswer::Cancel;
            }
            if (const std::string problem = confirmAccountsProblem(accounts, owner, m_answer); !problem.empty()) {
                m_c.ui().showMessage(problem);
                return ConfirmAnswer::Cancel;
            }
            // The result of byName is dereferenced untested, so this relies on the check above to
            // have refused a name that has no account.
            values.src_acc = accounts.byName(m_answer)->acc_no;
            return ConfirmAnswer::Ok;
        }

    private:
        CliContext& m_c;
        std::string m_answer;
    };

    // Taking the array by reference lets the compiler deduce its length, so the import and export
    // format tables can differ in size. The match is exact: "mm/dd/yy" is not "MM/dd/yy".
    template <std::size_t N> bool offered(const char* const (&formats)[N], const std::string& format)
    {
        return std::find_if(std::begin(formats), std::end(formats), [&](const char* f) { return format == f; })
            != std::end(formats);
    }

    // These words are the values of "outcome" in the JSON, so changing one changes what scripts
    // read.
    const char* outcomeName(QifRecordOutcome::Kind kind)
    {
        using Kind = QifRecordOutcome::Kind;
        switch (kind) {
        case Kind::Imported:
            return "imported";
        case Kind::OpeningBalance:
            return "opening-balance";
        case Kind::DuplicateTransfer:
            return "duplicate-transfer";
        case Kind::Identical:
            return "identical";
        case Kind::Skipped:
            return "skipped";
        case Kind::NamesItsAccount:
            return "names-its-account";
        }
        // A kind that has no case above ends here and gives an empty outcome.
        return "";
    }

    /// One line per record of the file: where it stands, what it holds, and what became of it.
    void printOutcomes(CliContext& c, const std::vector<QifRecordOutcome>& outcomes, int imported, bool ok)
    {
        // The text form gives one signed amount, credit less debit, so a debit of 25 with no
        // credit shows as -25. It leaves out the total and the overall result, which only the JSON
        // carries.
        if (!c.json()) {
            for (const QifRecordOutcome& o : outcomes)
                c.out() << "line " << o.line << ": " << c.formats().formatDate(o.date) << ' '
                        << c.formats().plainAmount(o.credit - o.debit) << " \"" << o.item << "\" in " << o.account
                        << ": " << o.reason << '\n';
            return;
        }
        // The same writer takes one object per record and then a closing object with "imported"
        // and "ok", so a reader must expect the last one to have other fields. With no records,
        // that object is the only one.
        JsonArrayWriter json(c.out());
        for (const QifRecordOutcome& o : outcomes) {
            json.beginObject();
            json.field("line", o.line);
            json.field("outcome", outcomeName(o.kind));
            json.field("reason", o.reason);
            json.field("date", c.formats().formatDate(o.date));
            json.field("item", o.item);
            json.field("debit", o.debit);
            json.field("credit", o.credit);
            json.field("account", o.account);
            json.field("transaction", o.transaction);
            json.field("cut", o.cut);
            json.endObject();
        }
        json.beginObject();
        json.field("imported", imported);
        json.field("ok", ok);
        json.endObject();
    }

    /// Collects what became of each record.
    struct OutcomeList
    {
        std::vector<QifRecordOutcome> outcomes;
        void operator()(const QifRecordOutcome& outcome) { outcomes.push_back(outcome); }
    };

    // Prints nothing in text mode; the exit code still tells success from failure.
    void printCount(CliContext& c, const char* key, int count, bool ok)
    {
        if (!c.json())
            return;
        JsonArrayWriter json(c.out());
        json.beginObject();
        json.field(key, count);
        json.field("ok", ok);
        json.endObject();
    }

} // namespace

int cmdImportQif(CliContext& c)
{
    const char* usage = "import-qif DB FILE [--date-format F] [--account NAME] [--no-prevent-duplicates] "
                        "[--skip-identical] [--uncategorized skip|abort|ACCOUNT] [--json]";
    if (c.args().positional().size() != 2)
        return c.usage(usage);
    // The options are settled and the date format checked before the database is opened, so a
    // mistyped format costs nothing.
    QifImportOptions options;
    options.dateFormat = c.args().value("date-format").value_or(kQifImportDateFormats[0]);
    options.preventDuplicates = !c.args().has("no-prevent-duplicates");
    options.skipIdentical = c.args().has("skip-identical");
    if (!offered(kQifImportDateFormats, options.dateFormat))
        return c.usage("import-qif --date-format MM/dd/yy|MM/dd/yyyy|dd/MM/yy|dd/MM/yyyy|dd/MMM/yyy");
    if (!c.openDatabase())
        return ExitFailed;
    QifAccountChooser chooser(c, c.args().value("account"));
    // Without --uncategorized the answer is "abort", so the first transaction that has to be
    // confirmed cancels instead of being given a made-up category.
    OptionConfirmer confirmer(c, c.args().value("uncategorized").value_or("abort"));
    NullViewObserver views;
    QifImport import(c.ledger(), c.session().files(), c.ui(), views, c.formats(), chooser, confirmer);
    // The import gets this by std::ref, because a copied functor would fill a vector of its own
    // and leave this one empty. It therefore has to live until importFile returns.
    OutcomeList outcomes;
    import.onRecord(std::ref(outcomes));
    const bool ok = import.importFile(typedFileName(c.args().positional()[1], ".qif"), options);
    // Printed after a failure too, so the user sees how far the import came.
    printOutcomes(c, outcomes.outcomes, import.imported(), ok);
    return ok ? ExitDone : ExitFailed;
}

namespace {

    // Both exports share the same steps; qif selects the usage text, the account check, the file
    // suffix and the exporter call.
    int exportCommand(CliContext& c, bool qif)
    {
        const std::string usage = qif
            ? "export-qif DB ACCOUNT FILE [--date-format F] [--all-transfers] [--from DATE] "
              "[--to DATE] [--json]"
            : "export-csv DB ACCOUNT FILE [--date-format F] [--from DATE] [--to DATE] [--json]";
        if (c.args().positional().size() != 3)
            return c.usage(usage);
        const std::string format = c.args().value("date-format").value_or(kExportDateFormats[0]);
        if (!offered(kExportDateFormats, format))
            return c.usage("--date-format MM/dd/yy|dd/MM/yy|dd/MM/yyyy|MM/dd/yyyy|dd-MMM-yyyy|dd-MMM-yy");
        // The range can only be applied to an open database, and has to be in place before the
        // exporter runs.
        if (!c.openDatabase() || !c.applyRange())
            return ExitFailed;
        AccountRecord* account = c.db().accounts.byName(c.args().positionalText(1));
        // An account number of 0 or less is refused in the same way as an unknown name.
        if (!account || account->acc_no <= 0) {
            c.ui().showMessage("Invalid or Ambiguous Account name");
            return ExitFailed;
        }
        // Only the QIF export is limited to these types; the comma-delimited one takes an account
        // of whatever type.
        const bool bankLike = account->type == 'C' || account->type == 'B' || account->type == 'V';
        if (qif && !bankLike) {
            c.ui().showMessage("Only checking, bank and credit card accounts are exported as QIF");
            return ExitFailed;
        }
        NullViewObserver views;
        Exporter exporter(c.ledger(), c.ui(), views, c.formats());
        const std::string path = typedFileName(c.args().positional()[2], qif ? ".qif" : ".txt");
        // The last argument of exportQif is true by default and --all-transfers turns it off. The
        // comma-delimited export works from the account's transaction list, not from the account.
        const int count = qif ? exporter.exportQif(*account, path, format, !c.args().has("all-transfers"))
                              : exporter.exportCsv(account->trns, path, format);
        // A negative count means failure and is shown as 0 with ok false, while an export that
        // found nothing gives 0 with ok true.
        printCount(c, "exported", std::max(count, 0), count >= 0);
        return count >= 0 ? ExitDone : ExitFailed;
    }

} // namespace

int cmdExportQif(CliContext& c)
{
    return exportCommand(c, true);
}

int cmdExportCsv(CliContext& c)
{
    return exportCommand(c, false);
}

} // namespace kestrava::cli

// Imports: bank statements (OFX and QFX files).
#include "CliContext.h"
#include "Commands.h"
#include "ImportRun.h"
#include "Json.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"
#include "exchange/OfxStatementReader.h"
#include "exchange/StatementFileImport.h"
#include "exchange/StatementImport.h"

#include <sstream>

namespace kestrava::cli {

namespace {

    /// Without a window the target account comes from --account or from the statement's account number.
    class StatementAccountChooser final : public ImportAccountChooser
    {
    public:
        // The forced account may be null, meaning that --account was not given. Neither the
        // context nor the account is owned, so both must outlive the chooser.
        StatementAccountChooser(CliContext& c, AccountRecord* forced)
            : m_c(c)
            , m_forced(forced)
        {
        }
        AccountRecord* chooseAccount(std::string_view name, AccountType,
                                     const std::optional<std::string>& number) override
        {
            // An account named on the command line wins over whatever the statement says, without
            // any comparison.
            if (m_forced)
                return m_forced;
            // An empty name skips the lookup and ends in the message below, like a name that
            // matches no account exactly.
            if (AccountRecord* found = name.empty() ? nullptr : m_c.db().accounts.byExactName(name))
                return found;
            m_c.ui().showMessage("No account found for the statement's account " + number.value_or("")
                                 + "; name one with --account");
            return nullptr;
        }

    private:
        CliContext& m_c;
        AccountRecord* m_forced;
    };

    /// Passes everything on to the tool's own interface and keeps the last message, so that a refusal can
    /// be explained on the record's line.
    class RememberingUserInterface final : public UserInterface
    {
    public:
        explicit RememberingUserInterface(UserInterface& inner)
            : m_inner(inner)
        {
        }
        void showMessage(const std::string& text) override
        {
            // Kept here and still shown, so the user sees the message at once and decide() can
            // repeat it in the record's reason. The questions, the status and the progress leave
            // this text alone.
            last = text;
            m_inner.showMessage(text);
        }
        bool askOkCancel(const std::string& text) override { return m_inner.askOkCancel(text); }
        bool askYesNo(const std::string& text) override { return m_inner.askYesNo(text); }
        std::optional<std::string> askPassword(const std::string& prompt) override
        {
            return m_inner.askPassword(prompt);
        }
        void setStatus(const std::string& text) override { m_inner.setStatus(text); }
        void setProgress(long long done, long long total) override { m_inner.setProgress(done, total); }
        void processEvents() override { m_inner.processEvents(); }

        // Holds only the latest message. decide() clears it before each attempt, so a reason
        // cannot pick up the text of an earlier record.
        std::string last;

    private:
        UserInterface& m_inner;
    };

    /// What happened to one statement record, and why.
    struct Decision
    {
        // Counts from 1, while the import's own index counts from 0.
        std::size_t record = 0;
        std::string fitid;
        std::string outcome; ///< imported, already-imported, similar, no-source, refused, skipped
        std::string reason;
        std::string date;
        std::string item;
        double debit = 0;
        double credit = 0;
        std::string account;
        std::string source;
        // 0 when no transaction was stored for the record; likewise the next field is 0 when no
        // similar one was found.
        int transaction = 0;
        int similar = 0;
    };

    // The same words serve both cases, a similar record that is skipped and one that is kept.
    std::string similarText(CliContext& c, const StatementForm& form)
    {
        return "similar to transaction " + std::to_string(form.similar_no) + " of "
            + c.formats().formatDate(form.similar_date);
    }

    // Copies the proposal as it stands before decide() changes anything. The outcome and the
    // reason stay empty here and are filled in by decide().
    Decision fromForm(const StatementForm& form, std::size_t index)
    {
        Decision d;
        d.record = index + 1;
        d.fitid = form.fitid;
        d.date = form.date_text;
        d.item = form.item;
        d.debit = form.debit;
        d.credit = form.credit;
        d.account = form.account_name;
        d.source = form.source_name;
        // The number is taken only when the form carries a warning, so the report shows no similar
        // transaction otherwise.
        d.similar = form.warning ? form.similar_no : 0;
        return d;
    }

    /// Answers each proposal as the options say.
    void decide(CliContext& c, StatementImport& import, RememberingUserInterface& ui,
                const std::optional<std::string>& defaultSource, bool skipSimilar, std::vector<Decision>& decisions)
    {
        // Each turn has to move the import on by one record or leave the function; a branch that
        // only continued would meet the same record for ever.
        while (!import.closed()) {
            // Taken before ok(), which can move the import on. The old index is needed afterwards
            // to find this record in the list and to see whether the import moved.
            const std::size_t index = import.current();
            StatementForm values = import.form();
            Decision d = fromForm(values, index);
            std::string note = values.source_name.empty() ? "" : "proposed source " + values.source_name;
            if (values.warning) {
                // Tested ahead of the source, so with --skip-similar a record that also lacks a
                // source is reported as similar, not as no-source.
                if (skipSimilar) {
                    d.outcome = "similar";
                    d.reason = "skipped: " + similarText(c, values);
                    decisions.push_back(d);
                    import.skip();
                    continue;
                }
                note += (note.empty() ? "" : "; ") + similarText(c, values) + ", kept (no --skip-similar)";
            }
            // Only an empty proposal gets the default source; a source proposed by the import is
            // kept even when --default-source is given.
            if (values.source_name.empty()) {
                if (!defaultSource) {
                    d.outcome = "no-source";
                    d.reason = "skipped: no source account (no earlier transaction like it; see --default-source)";
                    decisions.push_back(d);
                    import.skip();
                    continue;
                }
                values.source_name = *defaultSource;
                d.source = *defaultSource;
                // The default goes in front of any earlier remark, as in "default source Food;
                // similar to transaction 12 of ...".
                note = "default source " + *defaultSource + (note.empty() ? "" : "; " + note);
            }
            ui.last.clear();
            // The count is compared before and after ok(), so a failure from an earlier step is
            // not blamed on this record.
            const int writeFailures = c.session().files().writeFailures();
            import.ok(values);
            const TransactionRecord* stored = import.list()[index].imported_trn;
            // Looked at before the stored transaction, so a record is not reported as imported
            // when writing it failed.
            if (c.session().files().writeFailures() != writeFailures) {
                // The files took no record (a full disk): the rest waits for a run that can store them,
                // which finds the records stored so far by their FITIDs.
                d.outcome = "refused";
                d.reason = "not stored: " + ui.last;
                // Messages can end in line feeds, which would break the one-line report of the
                // record.
                while (!d.reason.empty() && d.reason.back() == '\n')
                    d.reason.pop_back();
                decisions.push_back(d);
                import.skip();
                // The remaining records get no decision and do not appear in the report. The write
                // failure also makes importStatementWith return ExitFailed.
                return;
            }
            // Both signs are required: a transaction in the list and an import that has moved past
            // the record. Otherwise the record counts as refused and is skipped, so that the loop
            // goes on.
            if (stored && import.current() != index) {
                d.outcome = "imported";
                d.transaction = stored->trn_no;
                d.reason = "imported as transaction " + std::to_string(stored->trn_no) + " (" + note + ")";
            } else {
                d.outcome = "refused";
                d.reason = "skipped: refused: " + ui.last;
                while (!d.reason.empty() && d.reason.back() == '\n')
                    d.reason.pop_back();
                import.skip();
            }
            decisions.push_back(d);
        }
    }

    // Prints the decisions in the order they were made, either as JSON objects or as lines such as
    // #3 DATE AMOUNT "ITEM": REASON.
    void print(CliContext& c, const std::vector<Decision>& decisions)
    {
        if (c.json()) {
            JsonArrayWriter json(c.out());
            for (const Decision& d : decisions) {
                json.beginObject();
                json.field("record", static_cast<long long>(d.record));
                json.field("fitid", d.fitid);
                json.field("outcome", d.outcome);
                json.field("reason", d.reason);
                json.field("date", d.date);
                json.field("item", d.item);
                json.field("debit", d.debit);
                json.field("credit", d.credit);
                json.field("account", d.account);
                json.field("source", d.source);
                json.field("transaction", d.transaction);
                json.field("similar_transaction", d.similar);
                json.endObject();
            }
            return;
        }
        for (const Decision& d : decisions) {
            c.out() << '#' << d.record;
            // Records passed over by the import's callbacks carry no date or item, so their line
            // has just the number and the reason. The amount is credit minus debit: a debit of 20
            // shows as minus 20.
            if (!d.date.empty())
                c.out() << ' ' << d.date << ' ' << c.formats().plainAmount(d.credit - d.debit) << " \"" << d.item
                        << '"';
            c.out() << ": " << d.reason << '\n';
        }
    }

} // namespace

int cmdImportOfx(CliContext& c)
{
    const Args& a = c.args();
    // Both words must be present before the shared routine runs, because it reads the file name as
    // the second one without checking.
    if (a.positional().size() != 2)
        return c.usage("import-ofx DB FILE [--account NAME] [--default-source NAME] [--skip-similar] [--json]");
    OfxStatementReader reader;
    return importStatementWith(c, reader, "import-ofx");
}

// Does the work for any StatementSource; the command name serves only for the usage message. The
// caller must have checked that there are two positional arguments.
int importStatementWith(CliContext& c, StatementSource& reader, const std::string& command)
{
    const Args& a = c.args();
    const std::optional<std::string> defaultSource = a.value("default-source");
    // Refused in any mix of upper and lower case, and before the database is opened.
    if (defaultSource && equalsNoCase(*defaultSource, "SPLIT"))
        return c.usage(command + ": --default-source cannot be SPLIT");
    // The order matters: the guard is asked only once the database is open.
    if (!c.openDatabase() || !c.session().rules().archivedGuard())
        return ExitFailed;
    AccountRecord* forced = nullptr;
    if (auto name = a.value("account")) {
        forced = c.db().accounts.byName(*name);
        if (!forced || forced->acc_no <= 0) {
            c.ui().showMessage("Invalid or Ambiguous Account name");
            return ExitFailed;
        }
    }
    StatementAccountChooser chooser(c, forced);
    RememberedStatementAccount remembered;
    // Declared outside the callback together with completed, so that both outlive the import and
    // can be used after the file is read. If the callback does not run, completed stays false.
    std::vector<Decision> decisions;
    bool completed = false;
    const std::string path = a.positional()[1];
    const bool read = importStatementFile(path, reader, c.ui(), [&](StatementList& list) {
        // Given to the import in place of the tool's own interface, so that messages shown during
        // ok() land in ui.last, where decide() finds them.
        RememberingUserInterface ui(c.ui());
        StatementImport import(c.ledger(), c.formats(), ui, c.clock(), chooser, remembered, list);
        import.onAlreadyImported([&](const StatementImport::Passed& passed) {
            Decision d;
        d.record = passed.record + 1;
        d.fitid = passed.fitid;
        // One callback reports two cases. A refusal gets the same "skipped: refused: " lead as in
        // decide(), while for a record already imported the given reason is used as it stands.
        const bool refused = passed.why == StatementImport::Passed::Why::Refused;
        d.outcome = refused ? "refused" : "already-imported";
        d.reason = refused ? "skipped: refused: " + passed.reason : passed.reason;
        decisions.push_back(d);
    });
    import.onRefused([&](const StatementImport::Refused& refused) {
        // The callbacks are set before open(), so that a record dealt with during opening is
        // reported too.
        Decision d;
    d.record = refused.record + 1;
    d.outcome = "skipped";
    d.reason = refused.reason;
    decisions.push_back(d);
});
import.open();
decide(c, import, ui, defaultSource, a.has("skip-similar"), decisions);
// Closing before the end of the list means the target account could not be chosen.
completed = list.empty() || import.current() >= list.size();
});
if (!read) {
    // Adds a general message only if nothing has been shown yet, so a more exact reason from the
    // reader is not followed by a second one.
    if (c.ui().messageCount() == 0)
        c.ui().showMessage("No banking or credit-card statement in " + path);
    return ExitFailed;
}
// Runs once after the whole file, not after each record, and before the write failures are counted
// for the exit status.
c.ledger().recalculate(true);
print(c, decisions);
// Skipped or refused records alone do not make the command fail; it fails when the list was not
// worked through to its end or when the session has had any write failure.
return completed && c.session().files().writeFailures() == 0 ? ExitDone : ExitFailed;
}

} // namespace kestrava::cli

// The scheduled transactions: list, add, edit, delete, and enter the due ones (for cron jobs).
#include "CliContext.h"
#include "Commands.h"
#include "Json.h"
#include "TablePrinter.h"

#include "budget/ScheduledEngine.h"
#include "budget/ScheduledFields.h"
#include "core/NumberReading.h"
#include "core/TextUtil.h"
#include "core/TransactionConfirmer.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kestrava::cli {

namespace {

    // Shared by the usage texts of schedule-add and schedule-edit. Both read their options through
    // applyOptions, so an option added there belongs here too.
    const char* const kFieldUsage = "[--account NAME] [--source NAME] [--item TEXT] [--subcat TEXT] [--debit AMT] "
                                    "[--credit AMT] [--date DATE] [--every N] [--unit M|D] [--remaining N|''] "
                                    "[--check N] [--confirm|--no-confirm]";

    // Tells whether the text is a whole number from min to max and puts it into value. On failure
    // value becomes 0, so it means nothing without the result: "12" with bounds 1 to 5 gives false
    // and 0.
    bool wholeNumber(const std::string& text, long min, long max, long& value)
    {
        const std::optional<long long> number = readWholeNumber(text, min, max);
        value = long(number.value_or(0));
        return number.has_value();
    }

    /// Applies the options to the fields as a user would fill them in the Scheduled Transaction dialog.
    bool applyOptions(CliContext& c, ScheduledFields& fields)
    {
        // Options that are not given leave their field alone, which lets schedule-edit change a
        // single field. After a false return some fields may already be changed, so callers must
        // not store them.
        const Args& a = c.args();
        if (auto account = a.value("account"))
            fields.account = *account;
        if (auto source = a.value("source"))
            fields.source = *source;
        if (auto item = a.value("item"))
            fields.item = std::string(utf8Fit(*item, std::size_t(ScheduledFields::kItemLength)));
        if (auto subcat = a.value("subcat"))
            fields.sub_cat = std::string(utf8Fit(*subcat, std::size_t(ScheduledFields::kSubCatLength)));
        for (const char* option : { "debit", "credit" }) {
            // parseAmount takes the option's name, not its text. Testing for the option first
            // means that an empty result below stands for a bad amount and not for a missing one.
            if (!a.value(option))
                continue;
            auto amount = c.parseAmount(option);
            if (!amount)
                return false;
            (std::strcmp(option, "debit") == 0 ? fields.debit : fields.credit) = *amount;
        }
        if (auto date = a.value("date")) {
            auto value = c.parseDate(*date, TimeOfDay::StartOfDay);
            if (!value)
                return false;
            fields.next_date = *value;
        }
        long number = 0;
        if (auto every = a.value("every")) {
            if (!wholeNumber(*every, ScheduledFields::kEveryMin, ScheduledFields::kEveryMax, number)) {
                c.ui().showMessage(wholeNumberMessage(ScheduledFields::kEveryMin, ScheduledFields::kEveryMax));
                return false;
            }
            fields.every = int(number);
        }
        if (auto unit = a.value("unit")) {
            // Only the first letter counts, in either case: "months" and "m" both give M. The test
            // for an empty text comes first because the first letter is read after it.
            if (unit->empty() || (std::toupper((*unit)[0]) != 'M' && std::toupper((*unit)[0]) != 'D')) {
                c.ui().showMessage("Invalid unit, use M (months) or D (days): " + *unit);
                return false;
            }
            fields.unit = char(std::toupper((*unit)[0]));
        }
        if (auto remaining = a.value("remaining")) {
            // The number serves only as a check, and the field takes the text as typed. An empty
            // text is valid, as the usage shows with ''; -999 passes and 10000 is refused.
            if (!remaining->empty() && !wholeNumber(*remaining, -999, 9999, number)) {
                c.ui().showMessage("Invalid remaining count: " + *remaining);
                return false;
            }
            fields.remaining = *remaining;
        }
        if (auto check = a.value("check")) {
            // Unlike the remaining count, an empty text is refused here. Zero is allowed, and the
            // table shows it as a blank cell.
            if (check->empty() || !wholeNumber(*check, 0, kLargestCheckNumber, number)) {
                c.ui().showMessage("Invalid check number: " + *check);
                return false;
            }
            fields.check_no = std::uint32_t(number);
        }
        // With both options given, --no-confirm wins because it is applied last.
        if (a.has("confirm"))
            fields.confirm = true;
        if (a.has("no-confirm"))
            fields.confirm = false;
        return true;
    }

    /// The record numbered as the listing shows it (1 = first of the table); none after a message.
    ScheduledRecord* recordByNumber(CliContext& c, const std::string& text, int& index)
    {
        long number = 0;
        ScheduleTable& table = c.session().schedule();
        // The table's count is the upper bound, so an empty table has no valid number and every
        // text is refused.
        if (!wholeNumber(text, 1, table.count(), number)) {
            c.ui().showMessage("No scheduled transaction number " + text);
            return nullptr;
        }
        // The listing counts from 1 and the table from 0, so number 3 is index 2. On failure the
        // caller's index is not changed.
        index = int(number) - 1;
        return &table.at(index);
    }

    /// Checks and stores the fields into the record; an unchanged record is not written.
    bool store(CliContext& c, const ScheduledFields& fields, ScheduledRecord& record)
    {
        AccountTable& accounts = c.db().accounts;
        // The check comes before the record is touched, so a problem leaves it as it was.
        const std::string problem = scheduledFieldsProblem(accounts, fields);
        if (!problem.empty()) {
            c.ui().showMessage(problem);
            return false;
        }
        // applyScheduledFields writes straight into the record, so the old state has to be copied
        // first.
        const ScheduledRecord before = record;
        applyScheduledFields(accounts, fields, record);
        // Compares the whole record byte by byte, so one changed field is enough to cause a write.
        // With file_pos 0 the record is written even if nothing differs.
        if (record.file_pos != 0 && std::memcmp(&record, &before, sizeof record) == 0)
            return true;
        return c.session().files().writeScheduled(record);
    }

    // Shows the schedule as JSON or as a table. The number is the index plus one, which is what
    // schedule-edit and schedule-delete take; the engine is only asked which records are due.
    void list(CliContext& c, ScheduledEngine& engine)
    {
        ScheduleTable& table = c.session().schedule();
        AccountTable& accounts = c.db().accounts;
        const Formats& f = c.formats();
        if (c.json()) {
            JsonArrayWriter json(c.out());
            for (int i = 0; i < table.count(); ++i) {
                const ScheduledRecord& r = table.at(i);
                json.beginObject();
                json.field("number", i + 1);
                json.field("next_date", CliContext::isoDate(r.next_date));
                json.field("due", engine.isScheduledDue(r));
                json.field("account", accounts.nameOf(r.acc));
                json.field("source", accounts.nameOf(r.src_acc));
                json.field("item", shownText(r.item));
                json.field("sub_cat", shownText(r.sub_cat));
                json.field("debit", r.debit);
                json.field("credit", r.credit);
                json.field("every", int(r.every));
                // Anything but M in the first byte is reported as days.
                json.field("unit", r.unit[0] == 'M' ? "M" : "D");
                json.field("remaining", int(r.remaining));
                // Converting to uint16_t before int makes a check number held as a negative 16-bit
                // value come out positive: -1 gives 65535.
                json.field("check_no", int(std::uint16_t(r.check_no)));
                json.field("confirm", r.confirm == 1);
                json.endObject();
            }
            return;
        }
        TablePrinter printer({ { "#", true },
                               { "" },
                               { "Next Date" },
                               { "Account" },
                               { "Description" },
                               { "From Acc." },
                               { "Debit", true },
                               { "Credit", true },
                               { "Every" },
                               { "Remaining", true },
                               { "Check", true },
                               { "Confirm" } });
        for (int i = 0; i < table.count(); ++i) {
            const ScheduledRecord& r = table.at(i);
            const ScheduledFields fields = scheduledFieldsOf(accounts, r);
            // The cells must follow the order of the titles above. The untitled second column
            // marks a due record with a star.
            printer.addRow(
                { std::to_string(i + 1), engine.isScheduledDue(r) ? "*" : "", f.formatDate(r.next_date), fields.account,
                  fields.item, fields.source, f.plainAmount(r.debit), f.plainAmount(r.credit),
                  std::to_string(fields.every) + (fields.unit == 'M' ? " month(s)" : " day(s)"), fields.remaining,
                  r.check_no ? std::to_string(fields.check_no) : "", fields.confirm ? "yes" : "" });
        }
        printer.print(c.out());
    }

    // Enters the due transactions. One failure is enough for ExitFailed, even if others were
    // created, and without --json the exit code is all this function reports.
    int run(CliContext& c, ScheduledEngine& engine)
    {
        // Unattended: --yes confirms what the schedule asks to confirm, otherwise it is skipped.
        FixedAnswerConfirmer confirmer(c.args().has("yes") ? ConfirmAnswer::Ok : ConfirmAnswer::Skip);
        const int created = engine.runDueScheduled(c.args().has("confirm-all"), confirmer);
        if (c.json()) {
            JsonArrayWriter json(c.out());
            json.beginObject();
            json.field("created", created);
            json.field("failed", engine.lastRunFailures());
            // asked() counts the questions put to the confirmer. Without --yes each was answered
            // with Skip, so three questions mean three skipped; with --yes the same three were
            // confirmed and the figure is 0.
            json.field("skipped", c.args().has("yes") ? 0 : confirmer.asked());
            json.endObject();
        }
        return engine.lastRunFailures() == 0 ? ExitDone : ExitFailed;
    }

} // namespace

// Lists the schedule, or with --run enters what is due and prints no listing.
int cmdSchedule(CliContext& c)
{
    if (c.args().positional().size() != 1)
        return c.usage("schedule DB [--json] | schedule DB --run [--confirm-all] [--yes]");
    const bool running = c.args().has("run");
    // A listing passes true, as the accounts and book commands do; --run creates transactions and
    // passes false.
    if (!c.openDatabase(!running))
        return ExitFailed;
    ScheduledEngine engine(c.session());
    if (running)
        return run(c, engine);
    list(c, engine);
    return ExitDone;
}

// Adds a scheduled transaction. Account and source are required and checked before the database is
// opened. The engine supplies a new record, its values become the starting fields, the options go
// over them and store checks and writes the result.
int cmdScheduleAdd(CliContext& c)
{
    const Args& a = c.args();
    if (a.positional().size() != 1 || !a.value("account") || !a.value("source"))
        return c.usage(std::string("schedule-add DB --account NAME --source NAME ") + kFieldUsage);
    if (!c.openDatabase())
        return ExitFailed;
    ScheduledEngine engine(c.session());
    ScheduledRecord* record = engine.newScheduledRecord();
    if (!record)
        return ExitFailed;
    ScheduledFields fields = scheduledFieldsOf(c.db().accounts, *record);
    if (!applyOptions(c, fields) || !store(c, fields, *record))
        return ExitFailed;
    // The count after adding serves as the new entry's number, matching a listing that starts at
    // 1. With --json only the exit code reports success.
    if (!c.json())
        c.out() << "Scheduled transaction " << c.session().schedule().count() << " added\n";
    return ExitDone;
}

// Changes one scheduled transaction, chosen by its number in the listing. The fields are filled
// from the record first, so whatever the options leave out keeps its value.
int cmdScheduleEdit(CliContext& c)
{
    if (c.args().positional().size() != 2)
        return c.usage(std::string("schedule-edit DB NUMBER ") + kFieldUsage);
    if (!c.openDatabase())
        return ExitFailed;
    int index = 0;
    ScheduledRecord* record = recordByNumber(c, c.args().positional()[1], index);
    if (!record)
        return ExitFailed;
    ScheduledFields fields = scheduledFieldsOf(c.db().accounts, *record);
    // store runs only if every option was accepted, so a refused one leaves the record unchanged.
    return applyOptions(c, fields) && store(c, fields, *record) ? ExitDone : ExitFailed;
}

// Deletes one scheduled transaction by its number in the listing. The number is checked before the
// question is asked, and the lookup is needed only for the index it fills in.
int cmdScheduleDelete(CliContext& c)
{
    if (c.args().positional().size() != 2)
        return c.usage("schedule-delete DB NUMBER [--yes]");
    if (!c.openDatabase())
        return ExitFailed;
    int index = 0;
    if (!recordByNumber(c, c.args().positional()[1], index))
        return ExitFailed;
    // Declining gives ExitFailed, so a script can tell that nothing was deleted.
    if (!c.ui().askOkCancel("Delete Scheduled Transaction?"))
        return ExitFailed;
    return c.session().files().deleteScheduled(c.session().schedule(), index) ? ExitDone : ExitFailed;
}

} // namespace kestrava::cli

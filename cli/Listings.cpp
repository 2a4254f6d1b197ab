/*
 * Turns account and transaction records into output for the listing commands. Each of the two JSON
 * functions adds one complete object to a writer that the caller owns, so the caller decides which
 * objects share an array. printBook chooses between JSON and a text table, and takes its rows as
 * they come: it neither sorts them nor works out balances.
 */
#include "Listings.h"

#include "CliContext.h"
#include "Json.h"
#include "TablePrinter.h"
#include "core/TextUtil.h"

namespace kestrava::cli {

void writeTransactionJson(JsonArrayWriter& json, CliContext& c, const TransactionRecord& t)
{
    AccountTable& accounts = c.db().accounts;
    json.beginObject();
    json.field("trn_no", t.trn_no);
    json.field("date", CliContext::isoDate(t.date));
    // The int casts select the int overload of field whatever integer type the record uses, so the
    // call cannot be ambiguous.
    json.field("acc", int(t.acc));
    json.field("src_acc", int(t.src_acc));
    json.field("account", accounts.nameOf(t.acc));
    json.field("source", accounts.nameOf(t.src_acc));
    json.field("item", shownText(t.item));
    json.field("sub_cat", shownText(t.sub_cat));
    json.field("check_no", int(t.check_no));
    // A zero flag byte means no flag and gives an empty text, not a string that holds a NUL
    // character.
    json.field("flag", t.flag ? std::string(1, t.flag) : std::string());
    json.field("debit", t.debit);
    json.field("credit", t.credit);
    // The comparison makes a bool, so JSON shows true or false and not the stored number.
    json.field("reconciled", t.reconciled != 0);
    json.field("highlight", t.highlight != 0);
    json.field("split_owner", t.split_owner);
    json.field("is_split", t.is_split != 0);
    json.field("split_count", int(t.split_count));
    json.field("split_acc", int(t.split_acc));
    json.field("fitid", shownText(t.fitid));
    json.field("running_bal", t.running_bal);
    json.endObject();
}

void writeAccountJson(JsonArrayWriter& json, CliContext&, const AccountRecord& a)
{
    json.beginObject();
    json.field("acc_no", int(a.acc_no));
    json.field("name", shownText(a.name));
    // JSON carries the one-letter type code, while the accounts table prints typeName.
    json.field("type", std::string(1, a.type));
    json.field("open_date", CliContext::isoDate(a.open_date));
    json.field("close_date", CliContext::isoDate(a.close_date));
    // Only the letter Y counts as true.
    json.field("reconcile", a.reconcile == 'Y');
    json.field("start_bal", a.start_bal);
    // This is the figure the accounts table shows as Start Bal, not start_bal.
    json.field("range_start_bal", a.range_start_bal);
    json.field("budget_amt", a.budget_amt);
    json.field("range_budget", a.range_budget);
    json.field("range_debits", a.range_debits);
    json.field("range_credits", a.range_credits);
    json.field("balance", a.balance);
    json.field("reconciled_bal", a.reconciled_bal);
    json.field("acc_number", shownText(a.acc_number));
    json.endObject();
}

void printBook(CliContext& c, const std::vector<TransactionRecord*>& rows)
{
    if (c.json()) {
        JsonArrayWriter json(c.out());
        for (const TransactionRecord* t : rows)
            writeTransactionJson(json, c, *t);
        return;
    }
    const Formats& f = c.formats();
    TablePrinter table({ { "Date" },
                         { "Item" },
                         { "Account" },
                         { "Sub Cat." },
                         { "Num", true },
                         { "F" },
                         { "Debit", true },
                         { "Credit", true },
                         { "R" },
                         { "Balance", true },
                         { "Trn", true } });
    // A zero debit or credit gives an empty cell. The Balance column calls plainAmount directly,
    // so a zero balance is not blanked here.
    const auto amount = [&](double v) { return v == 0 ? std::string() : f.plainAmount(v); };
    // Builds the cells of row i when asked, so this function never holds the text of the whole
    // book. It captures by reference and is valid only during this call.
    table.printStreamed(c.out(), rows.size(), [&](std::size_t i) -> std::vector<std::string> {
        const TransactionRecord* t = rows[i];
        // The cells must follow the order of the titles above. The Account column is filled from
        // src_acc, not from acc.
        return { f.formatDate(t->date),
                 shownText(t->item),
                 c.db().accounts.nameOf(t->src_acc),
                 shownText(t->sub_cat),
                 t->check_no ? std::to_string(t->check_no) : "",
                 t->flag ? std::string(1, t->flag) : "",
                 amount(t->debit),
                 amount(t->credit),
                 t->reconciled ? "R" : "",
                 f.plainAmount(t->running_bal),
                 std::to_string(t->trn_no) };
    });
}

} // namespace kestrava::cli

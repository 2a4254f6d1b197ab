/*
 * Carries out the commands that add, edit, delete, move, reconcile and highlight transactions.
 * Each command checks its arguments, opens the database, looks up its records and then leaves the
 * change to the ledger. Adding and editing fill the record in place through applyFields(), then
 * pass it to rebalance() with a copy of its earlier state, so that copy must be taken before any
 * typed field is set. Helpers that find an argument invalid show the message themselves, and the
 * command just returns ExitFailed.
 */
#include "CliContext.h"
#include "Commands.h"
#include "core/AmountReading.h"
#include "core/NumberReading.h"
#include "core/TextUtil.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace kestrava::cli {

namespace {

    // Refuses accounts numbered 0 or below with the same message as a name that finds nothing. The
    // caller gets null only after the message was shown.
    AccountRecord* realAccount(CliContext& c, const std::string& name)
    {
        AccountRecord* account = c.db().accounts.byName(name);
        if (!account || account->acc_no <= 0) {
            c.ui().showMessage("Invalid or Ambiguous Account name");
            return nullptr;
        }
        return account;
    }

    TransactionRecord* transactionArg(CliContext& c, const std::string& text)
    {
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        // strtol() stops at the first character it cannot use, so "12x" leaves end at the x and is
        // refused, as are zero and negative numbers.
        if (text.empty() || *end || number <= 0) {
            c.ui().showMessage("Invalid transaction number: " + text);
            return nullptr;
        }
        return c.db().transactions.find(c.ui(), int(number));
    }

    /// Sets the typed fields of t in the order the account book checks them; false after a refusal.
    bool applyFields(CliContext& c, AccountRecord& account, TransactionRecord& t, const TransactionRecord& previous,
                     const std::string* sourceText)
    {
        const Args& a = c.args();
        // Starts from the record's own date, so the check below also runs when no --date is given.
        DateValue date = t.date;
        if (auto text = a.value("date")) {
            auto parsed = c.parseDate(*text, TimeOfDay::KeepTime);
            if (!parsed)
                return false;
            date = *parsed;
        }
        if (!c.session().rules().checkTypedDate(date, account, t, false))
            return false;
        // The record takes the date only after the check has accepted it; the source account is
        // chosen with this date already in place.
        t.date = date;
        if (sourceText) {
            if (!c.session().rules().chooseSourceAccount(*sourceText, account, t, &previous))
                return false;
            // The date is checked a second time once the source account is chosen, now with true
            // as the last argument. An edit without --source skips both steps.
            if (!c.session().rules().checkTypedDate(t.date, account, t, true))
                return false;
        }
        if (auto item = a.value("item"))
            setField(t.item, *item);
        if (auto subCat = a.value("subcat"))
            setField(t.sub_cat, *subCat);
        if (auto flag = a.value("flag"))
            t.flag = flagFromText(*flag);
        // An option that is not given leaves that amount of the record as it was. parseAmount()
        // takes the option's name, not its text.
        for (const char* option : { "debit", "credit" }) {
            if (!a.value(option))
                continue;
            auto amount = c.parseAmount(option);
            if (!amount)
                return false;
            (option[0] == 'd' ? t.debit : t.credit) = *amount;
        }
        if (auto check = a.value("check")) {
            const std::optional<std::int16_t> number = readCheckNumber(*check);
            // Empty text is refused here whatever readCheckNumber() makes of it.
            if (check->empty() || !number) {
                c.ui().showMessage("Invalid check number: " + *check);
                return false;
            }
            t.check_no = *number;
        }
        return true;
    }

    // One --split argument taken apart. The amount keeps its sign: a negative one goes to the
    // opposite side from the owner's. An empty item means that the member takes the owner's item.
    struct SplitPart
    {
        std::string source;
        double amount = 0;
        std::string item;
    };

    // An empty list means that no --split was given, while nullopt means that one was malformed
    // and has been reported. "Food=12.50:Lunch" gives source Food, amount 12.5 and item Lunch.
    std::optional<std::vector<SplitPart>> splitParts(CliContext& c)
    {
        std::vector<SplitPart> parts;
        for (const std::string& splitText : c.args().values("split")) {
            const auto eq = splitText.find('=');
            // The first '=' ends the source, so a source name cannot contain one. With eq == 0 the
            // source would be empty.
            if (eq == std::string::npos || eq == 0) {
                c.ui().showMessage("Invalid split, use SOURCE=AMOUNT[:ITEM]: " + splitText);
                return std::nullopt;
            }
            SplitPart part;
            part.source = splitText.substr(0, eq);
            std::string rest = splitText.substr(eq + 1);
            // The first colon after the '=' ends the amount; further colons stay part of the item.
            // The item is copied out before rest is cut down to the amount.
            if (const auto colon = rest.find(':'); colon != std::string::npos) {
                part.item = rest.substr(colon + 1);
                rest.resize(colon);
            }
            const std::optional<double> amount = readPlainAmount(rest);
            if (!amount) {
                c.ui().showMessage("Invalid split amount: " + splitText);
                return std::nullopt;
            }
            part.amount = Formats::roundToCents(*amount);
            parts.push_back(part);
        }
        return parts;
    }

    /// Adds the members of a new split owner, then lets the ledger make them add up to the owner.
    bool addMembers(CliContext& c, AccountRecord& account, TransactionRecord& owner,
                    const std::vector<SplitPart>& parts)
    {
        // An owner with neither amount set counts as a debit.
        const bool ownerIsDebit = owner.debit != 0 || owner.credit == 0;
        const int ownerNo = owner.trn_no;
        for (const SplitPart& part : parts) {
            TransactionRecord* m = c.ledger().newTransaction();
            if (!m)
                return false;
            // The state before any field is set; chooseSourceAccount() and rebalance() both take
            // it as the previous record.
            const TransactionRecord fresh = *m;
            m->acc = account.acc_no;
            m->split_owner = ownerNo;
            m->split_acc = account.acc_no;
            m->date = owner.date;
            setField(m->item, part.item.empty() ? fieldText(owner.item) : std::string_view(part.item));
            // With a debit owner, a part of 30 becomes a debit of 30 and a part of -5 a credit of
            // 5; with a credit owner the sides are swapped. The stored amount is never negative.
            const bool debit = ownerIsDebit == (part.amount >= 0);
            (debit ? m->debit : m->credit) = part.amount < 0 ? -part.amount : part.amount;
            if (!c.session().rules().chooseSourceAccount(part.source, account, *m, &fresh)
                || !c.ledger().rebalance(account, *m, fresh, FlagNew | FlagActiveBook)) {
                // Only the member that failed is removed here. Those added before it are left to
                // the caller, which ends the batch with false.
                c.ledger().deleteTransaction(&account, *m);
                return false;
            }
        }
        // The owner is looked up afresh by the number saved at the start, now that the members
        // have been added. If it is not found, the balancing step is skipped and the result is
        // still true.
        TransactionRecord* stored = c.db().transactions.findQuiet(ownerNo);
        if (stored)
            c.ledger().balanceSplit(&account, *stored, nullptr);
        return true;
    }

} // namespace

int cmdAdd(CliContext& c)
{
    const Args& a = c.args();
    const auto account = a.value("account");
    // The splits are read before the database is opened, so a malformed one ends the command
    // without opening it.
    auto parts = splitParts(c);
    if (!parts)
        return ExitFailed;
    const bool split = !parts->empty();
    // With any --split the source is the fixed text "SPLIT" and a --source option is ignored;
    // without one, --source is required.
    const auto source = split ? std::optional<std::string>("SPLIT") : a.value("source");
    if (a.positional().size() != 1 || !account || !source || !a.value("item"))
        return c.usage("add DB --account A --source S --item TEXT [--date DATE] [--debit AMT] [--credit AMT] "
                       "[--check N] [--subcat T] [--flag C] [--split SOURCE=AMOUNT[:ITEM]]...");
    if (!c.openDatabase())
        return ExitFailed;
    AccountRecord* current = realAccount(c, *account);
    if (!current)
        return ExitFailed;
    c.ledger().setActiveBookAccount(current->acc_no);
    TransactionRecord* t = c.ledger().newTransaction();
    if (!t)
        return ExitFailed;
    const TransactionRecord fresh = *t;
    t->acc = current->acc_no;
    t->date = c.formats().localNow();
    if (!applyFields(c, *current, *t, fresh, &*source)) {
        // The new record already exists at this point, so a refused field has to take it out
        // again.
        c.ledger().deleteTransaction(current, *t);
        return ExitFailed;
    }
    // Without a typed amount the owner gets the signed sum of its parts: 30 and -5 make a debit of
    // 25, -30 and 5 a credit of 25. A typed debit or credit is kept, even if the parts add up to
    // something else.
    if (split && !a.value("debit") && !a.value("credit")) {
        double total = 0;
        for (const SplitPart& part : *parts)
            total += part.amount;
        (total >= 0 ? t->debit : t->credit) = Formats::roundToCents(total < 0 ? -total : total);
    }
    // A number is proposed only when none was typed, and before rebalance(), so that the record
    // passed on already holds it.
    if (!a.value("check"))
        c.session().rules().proposeCheckNumber(*current, *t);
    // The owner and its members are one change of the files: half a split would not add up.
    DatabaseFiles& files = c.session().files();
    if (split && !files.beginBatch())
        return ExitFailed;
    if (!c.ledger().rebalance(*current, *t, fresh, FlagNew | FlagActiveBook)) {
        files.endBatch(false);
        return ExitFailed;
    }
    // As in the account book, the check number used is the one the next proposal follows.
    c.ledger().recordCheckNumber(*current, *t);
    // Read before the members are added, so the number printed at the end does not depend on t
    // still being usable then.
    const int number = t->trn_no;
    // The batch is ended with true only after addMembers() succeeds. If either step fails, it is
    // ended with false and no number is printed.
    if (split && (!addMembers(c, *current, *t, *parts) || !files.endBatch(true))) {
        files.endBatch(false);
        return ExitFailed;
    }
    c.out() << number << '\n';
    return ExitDone;
}

int cmdEdit(CliContext& c)
{
    const Args& a = c.args();
    if (a.positional().size() != 2 || a.has("split"))
        return c.usage("edit DB TRN_NO [--account A] [--source S] [--item TEXT] [--date DATE] [--debit AMT] "
                       "[--credit AMT] [--check N] [--subcat T] [--flag C]");
    if (!c.openDatabase())
        return ExitFailed;
    TransactionRecord* t = transactionArg(c, a.positional()[1]);
    if (!t)
        return ExitFailed;
    // The fields are read as the book of the given account (by default the owner's) shows them.
    AccountRecord* account = a.value("account") ? realAccount(c, *a.value("account"))
                                                : c.db().accounts.byNumberStrict(t->acc, AccountTable::Cache::Owner);
    if (!account)
        return ExitFailed;
    // A transaction can be edited from either of its two sides: the account that holds it or its
    // source account.
    if (t->acc != account->acc_no && t->src_acc != account->acc_no) {
        c.ui().showMessage("That transaction does not belong to account " + shownText(account->name));
        return ExitFailed;
    }
    c.ledger().setActiveBookAccount(account->acc_no);
    // rehome() comes before the copy, so previous shows the record from the same account's side as
    // the edited fields. Copied earlier, it could differ in more than what was typed.
    c.ledger().rehome(*account, *t);
    const TransactionRecord previous = *t;
    const auto source = a.value("source");
    // applyFields() changes the record as it goes and may refuse halfway, so a refusal puts the
    // whole earlier record back.
    if (!applyFields(c, *account, *t, previous, source ? &*source : nullptr)) {
        *t = previous;
        return ExitFailed;
    }
    return c.ledger().rebalance(*account, *t, previous, FlagModified) ? ExitDone : ExitFailed;
}

int cmdDelete(CliContext& c)
{
    if (c.args().positional().size() != 2)
        return c.usage("delete DB TRN_NO");
    if (!c.openDatabase())
        return ExitFailed;
    TransactionRecord* t = transactionArg(c, c.args().positional()[1]);
    if (!t)
        return ExitFailed;
    AccountRecord* owner = c.db().accounts.byNumberStrict(t->acc, AccountTable::Cache::Owner);
    c.ledger().deleteTransaction(owner, *t);
    return ExitDone;
}

int cmdMove(CliContext& c)
{
    const Args& a = c.args();
    if (a.positional().size() != 3)
        return c.usage("move DB TRN_NO TARGET [--account A]   (A: the account it leaves, by default its owner)");
    if (!c.openDatabase())
        return ExitFailed;
    TransactionRecord* t = transactionArg(c, a.positional()[1]);
    // The target stays null when the transaction lookup failed, so the one test below covers both,
    // and each lookup has already shown its own message.
    AccountRecord* target = t ? realAccount(c, a.positionalText(2)) : nullptr;
    if (!target)
        return ExitFailed;
    // Members move only along with their owner; otherwise a split would be spread over two
    // accounts.
    if (t->isSplitMember()) {
        c.ui().showMessage("You must select the Split owner to move these split transactions to another account");
        return ExitFailed;
    }
    AccountRecord* leaving = a.value("account") ? realAccount(c, *a.value("account"))
                                                : c.db().accounts.byNumberStrict(t->acc, AccountTable::Cache::Owner);
    if (!leaving)
        return ExitFailed;
    if (t->acc != leaving->acc_no && t->src_acc != leaving->acc_no) {
        c.ui().showMessage("That transaction does not belong to account " + shownText(leaving->name));
        return ExitFailed;
    }
    c.ledger().rehome(*leaving, *t);
    if (t->is_split) {
        int position = -1;
        std::vector<TransactionRecord*> members;
        // nextMember() walks the account with position as its cursor, starting from -1. All
        // members are gathered first, so that no move happens during the walk.
        while (TransactionRecord* m = c.ledger().nextMember(*leaving, t->trn_no, position))
            members.push_back(m);
        // The members go first and the owner last, so the owner is moved only if every member was.
        for (TransactionRecord* m : members) {
            c.ledger().rehome(*leaving, *m);
            if (!c.ledger().moveTransaction(*m, *target))
                return ExitFailed;
        }
    }
    return c.ledger().moveTransaction(*t, *target) ? ExitDone : ExitFailed;
}

namespace {

    // Runs change on each transaction number after the database argument. A failure does not stop
    // the loop: if the second of three numbers is invalid, the first and third are still handled,
    // and the command returns ExitFailed.
    template <typename Change> int forEachTransaction(CliContext& c, const char* usage, Change change)
    {
        if (c.args().positional().size() < 2)
            return c.usage(usage);
        if (!c.openDatabase())
            return ExitFailed;
        int result = ExitDone;
        for (std::size_t i = 1; i < c.args().positional().size(); ++i) {
            TransactionRecord* t = transactionArg(c, c.args().positional()[i]);
            AccountRecord* owner = t ? c.db().accounts.byNumberStrict(t->acc, AccountTable::Cache::Owner) : nullptr;
            if (!owner || !change(*owner, *t))
                result = ExitFailed;
        }
        return result;
    }

} // namespace

int cmdReconcile(CliContext& c)
{
    // One flag covers the whole command, so a single call either sets all the given transactions
    // or, with --undo, clears them.
    const bool value = !c.args().has("undo");
    return forEachTransaction(c, "reconcile DB TRN_NO... [--undo]", [&](AccountRecord& owner, TransactionRecord& t) {
        return c.ledger().setReconciled(owner, t, value);
    });
}

int cmdHighlight(CliContext& c)
{
    // This is a toggle, so the outcome depends on each transaction's present state, and a number
    // given twice is toggled twice.
    return forEachTransaction(c, "highlight DB TRN_NO...", [&](AccountRecord& owner, TransactionRecord& t) {
        return c.ledger().toggleHighlight(owner, t);
    });
}

} // namespace kestrava::cli

/*
 * Writes transactions out as QIF for one account or as comma-delimited lines for a list. Both
 * exports open the file first, build the whole text in memory with digit grouping switched off,
 * and hand it to finish(), which writes and commits it or shows the reason, in which case the
 * export returns -1. The QIF export also sorts and turns the ledger's own records on the way, so
 * it ends by recalculating and reloading the views; exportCsv() only reads the records.
 */
#include "Export.h"

#include "core/AccountTable.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/OutputFile.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "core/UserInterface.h"

#include <cstdio>
#include <sstream>

namespace kestrava {

namespace {

    constexpr const char* kEnd = "\r\n";

    /// Switches digit grouping off for as long as it lives.
    class NoGrouping
    {
    public:
        // Remembers the setting so that the destructor puts it back on each way out, failed writes
        // included. The comma-delimited export writes amounts without quotes, where "1,234.50"
        // would read as two fields.
        explicit NoGrouping(Formats& formats)
            : m_formats(formats)
            , m_was(formats.useCommas())
        {
            formats.setUseCommas(false);
        }
        ~NoGrouping() { m_formats.setUseCommas(m_was); }
        NoGrouping(const NoGrouping&) = delete;
        NoGrouping& operator=(const NoGrouping&) = delete;

    private:
        Formats& m_formats;
        bool m_was;
    };

    // Decides two things: which names writeCategory() puts in brackets, the QIF form for a
    // transfer, and which transfers onlyOnce may skip.
    bool isRealFunds(const AccountRecord& account)
    {
        return account.type == 'B' || account.type == 'V' || account.type == 'C';
    }

    /// "L[name]" with at most 15 characters of a bank, checking or credit card account's name, else "Lname".
    void writeCategory(std::ostream& out, char code, const AccountRecord& account)
    {
        const std::string name = shownText(account.name);
        if (isRealFunds(account))
            out << code << '[' << utf8Left(name, 15) << ']' << kEnd;
        else
            out << code << name << kEnd;
    }

    /// A quoted comma-delimited field; a quote inside is doubled so that the file reads back.
    std::string quoted(std::string_view text)
    {
        // The leading comma is part of the result, so callers add no separator of their own: say
        // "hi" becomes ,"say ""hi""".
        std::string out = ",\"";
        for (char c : text) {
            out += c;
            if (c == '"')
                out += '"';
        }
        out += '"';
        return out;
    }

    std::string exportedMessage(int count)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%d Transactions exported", count);
        return text;
    }

} // namespace

std::vector<const TransactionRecord*> searchRowsForExport(const std::vector<TransactionRecord>& rows)
{
    std::vector<const TransactionRecord*> out;
    // A lone row is no total and stays: five rows give four, one gives one, none gives none. The
    // pointers lead into rows, which must outlive the result unchanged.
    const std::size_t found = rows.size() > 1 ? rows.size() - 1 : rows.size();
    for (std::size_t i = 0; i < found; ++i)
        out.push_back(&rows[i]);
    return out;
}

Exporter::Exporter(Ledger& ledger, UserInterface& ui, ViewObserver& views, Formats& formats)
    : m_ledger(ledger)
    , m_ui(ui)
    , m_views(views)
    , m_formats(formats)
{
}

bool Exporter::finish(OutputFile& file, const std::string& text, const std::string& path)
{
    // commit() runs only after a successful write; a failure of either ends in the same message.
    if (file.write(text) && file.commit())
        return true;
    m_ui.showMessage(writeErrorMessage(path, file.error()));
    return false;
}

std::string Exporter::amountText(double value) const
{
    return m_formats.formatAmount(value, true, false, false);
}

int Exporter::exportQif(AccountRecord& account, const std::string& path, const std::string& dateFormat, bool onlyOnce)
{
    OutputFile file;
    if (!file.open(path)) {
        m_ui.showMessage(cannotOpenMessage(path, file.error()));
        return -1;
    }
    std::ostringstream out;
    NoGrouping noGrouping(m_formats);
    WaitCursor wait(m_ui);
    // The loop below counts on the members of a split standing directly after their split row.
    m_ledger.sortAccountLists(int(TransactionSortKey::Date), false);
    AccountTable& accounts = m_ledger.database().accounts;
    const auto date = [&](DateValue value) { return m_formats.formatDateWithPattern(value, dateFormat); };
    // A card account ('V') turns the sign: a debit of 40 is 40 there and -40 for the other types.
    const auto amountOf
        = [&](const TransactionRecord& t) { return account.type == 'V' ? t.debit - t.credit : t.credit - t.debit; };

    out << "!Type:" << (account.type == 'V' ? "CCard" : "Bank") << kEnd;
    out << 'D' << date(account.open_date) << kEnd << 'T' << amountText(account.start_bal) << kEnd << "CX" << kEnd
        << "POpening Balance" << kEnd;
    writeCategory(out, 'L', account);
    out << '^' << kEnd;

    int count = 0;
    int membersPending = 0;
    bool firstMember = false;
    // Ends a split that has fewer members than its split_count; the row that showed this is then
    // handled as an ordinary one.
    const auto closeSplit = [&] {
        m_ui.showMessage("Warning Missing split members");
        out << '^' << kEnd;
        membersPending = 0;
    };
    for (TransactionRecord* t : account.trns) {
        // Must come before src_acc, debit and credit are read, because they are wanted as seen
        // from this account.
        m_ledger.rehome(account, *t);
        AccountRecord& other = accounts.byNumber(m_ui, t->src_acc);
        const double amount = amountOf(*t);
        if (membersPending > 0) {
            if (t->split_acc == account.acc_no && t->isSplitMember()) {
                // A split of two members is written as D, T and P, then L with the first member's
                // account, then S, E and $ for each member, and '^' after the second; it adds 3 to
                // count.
                if (firstMember)
                    out << 'L' << shownText(other.name) << kEnd;
                firstMember = false;
                writeCategory(out, 'S', other);
                out << 'E' << shownText(t->item) << kEnd << '$' << amountText(amount) << kEnd;
                ++count;
                if (--membersPending == 0)
                    out << '^' << kEnd;
                continue;
            }
            closeSplit();
        }
        // A member outside a running split is not written, such as one whose split row onlyOnce
        // has left out.
        if (t->isSplitMember())
            continue;
        if (isRealFunds(other) && amount > 0 && onlyOnce)
            continue;
        out << 'D' << date(t->date) << kEnd << 'T' << amountText(amount) << kEnd;
        if (t->reconciled)
            out << "CX" << kEnd;
        out << 'P' << shownText(t->item) << kEnd;
        ++count;
        // No '^' yet, as the members to come belong to the same record. A split with a count of 0
        // is written as an ordinary row, since no member would come to close it.
        if (t->is_split && t->split_count > 0) {
            membersPending = t->split_count;
            firstMember = true;
            continue;
        }
        writeCategory(out, 'L', other);
        out << '^' << kEnd;
    }
    // The last split's members are missing: close it so that the file still reads back.
    if (membersPending > 0)
        closeSplit();
    const bool written = finish(file, out.str(), path);

    // Runs after a failed write too, because the sort and the turning have already been done to
    // the ledger.
    m_ledger.recalculate();
    m_views.updateViews(CKvHint { CKvHint::hintReload, -1, 0 });
    if (!written)
        return -1;
    m_ui.showNotice(exportedMessage(count));
    return count;
}

int Exporter::exportAccountCsv(AccountRecord& account, const std::string& path, const std::string& dateFormat)
{
    if (m_ledger.activeBookAccount() == account.acc_no)
        m_ledger.rehomeList(account);
    return exportCsv(account.trns, path, dateFormat);
}

int Exporter::exportCsv(const std::vector<const TransactionRecord*>& list, const std::string& path,
                        const std::string& dateFormat)
{
    OutputFile file;
    if (!file.open(path)) {
        m_ui.showMessage(cannotOpenMessage(path, file.error()));
        return -1;
    }
    std::ostringstream out;
    NoGrouping noGrouping(m_formats);
    AccountTable& accounts = m_ledger.database().accounts;
    out << "Date,\"Item\",\"Account From\",\"Account To\",\"Sub Category\",Flag,Num,Debit,Credit,Reconciled" << kEnd;
    int count = 0;
    for (const TransactionRecord* t : list) {
        out << m_formats.formatDateWithPattern(t->date, dateFormat) << quoted(shownText(t->item))
            << quoted(accounts.nameOf(t->acc)) << quoted(accounts.nameOf(t->src_acc)) << quoted(shownText(t->sub_cat))
            << quoted(t->flag ? std::string(1, t->flag) : std::string());
        // A missing number still takes a field, so the later columns keep their places under the
        // heading.
        if (t->check_no != 0)
            out << ',' << t->check_no;
        else
            out << ",\"\"";
        out << ',' << amountText(t->debit) << ',' << amountText(t->credit) << ',' << (t->reconciled ? "Y" : "\"\"")
            << kEnd;
        ++count;
    }
    if (!finish(file, out.str(), path))
        return -1;
    m_ui.showNotice(exportedMessage(count));
    return count;
}

} // namespace kestrava

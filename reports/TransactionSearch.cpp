/*
 * Collects the transactions of the chosen accounts that meet the search criteria, as copies seen
 * from the account each was found in. run() prepares the criteria once, then tests each record in
 * two stages: matchesAsHeld() on the live record, and matchesShown() on a copy turned to the
 * account. A transaction is listed once even when several chosen accounts hold it. The live
 * records are only read, and a totals row follows when there are two or more results.
 */
#include "reports/TransactionSearch.h"

#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/ReadAhead.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <cctype>
#include <unordered_set>

namespace kestrava {

TransactionSearch::TransactionSearch(Database& db, Ledger& ledger, const Formats& formats)
    : m_db(db)
    , m_ledger(ledger)
    , m_formats(formats)
{
}

// Expects a record already turned to the account in question, since the second test depends on the
// side; run() calls the two parts separately to delay the copy.
bool TransactionSearch::matches(const TransactionRecord& t, const SearchCriteria& criteria, const std::string& flag,
                                const double* from, const double* to) const
{
    return matchesAsHeld(t, criteria, flag) && matchesShown(t, criteria, from, to);
}

bool TransactionSearch::matchesAsHeld(const TransactionRecord& t, const SearchCriteria& criteria,
                                      const std::string& flag)
{
    if (criteria.reconciled == SearchCriteria::Reconciled::Yes && t.reconciled == 0)
        return false;
    if (criteria.reconciled == SearchCriteria::Reconciled::No && t.reconciled != 0)
        return false;
    if (!flag.empty()) {
        // A blank asks for the transactions without a flag.
        const char wanted = flag[0] == ' ' ? 0 : flag[0];
        // A stored blank counts as no flag as well, so both spellings meet the same request.
        const char have = t.flag == ' ' ? 0 : t.flag;
        if (have != wanted)
            return false;
    }
    // Decoded only when a field is not UTF-8, so that most rows cost no copy.
    std::string buffer;
    if (!criteria.item.empty() && findNoCase(shownText(t.item, buffer), criteria.item) == std::string::npos)
        return false;
    if (!criteria.subCategory.empty()
        && findNoCase(shownText(t.sub_cat, buffer), criteria.subCategory) == std::string::npos)
        return false;
    return true;
}

// `src_acc` and the debit depend on the side a record is seen from, so these tests need the turned
// copy.
bool TransactionSearch::matchesShown(const TransactionRecord& t, const SearchCriteria& criteria, const double* from,
                                     const double* to)
{
    if (criteria.hideBudget && t.src_acc == kBudgetAccount)
        return false;
    if (from || to) {
        // Rounded like the limits, so that a stored 9.999 meets a lower limit of 10.00. Both
        // limits are inclusive, and a null pointer leaves that side open.
        const double debit = Formats::roundToCents(t.debit);
        if (from && *from > debit)
            return false;
        if (to && *to < debit)
            return false;
    }
    return true;
}

TransactionRecord TransactionSearch::totalsRow(const std::vector<TransactionRecord>& rows, std::size_t count)
{
    TransactionRecord totals;
    setField(totals.item, kTotalsItem);
    // `count` lets the caller leave out a totals row at the end of the list; it may exceed the
    // list without harm.
    for (std::size_t i = 0; i < count && i < rows.size(); ++i) {
        totals.debit += rows[i].debit;
        totals.credit += rows[i].credit;
    }
    return totals;
}

std::vector<TransactionRecord> TransactionSearch::run(const SearchCriteria& criteria, UserInterface& ui)
{
    std::vector<TransactionRecord> results;
    if (criteria.accounts.empty()) {
        ui.showMessage(kNoAccount);
        return results;
    }
    std::string flag = criteria.flag.substr(0, 1);
    for (char& c : flag)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    double fromValue = 0;
    double toValue = 0;
    // Pointers rather than bare values, so that a limit of 0 differs from no limit.
    const double* from = nullptr;
    const double* to = nullptr;
    if (!criteria.amountFrom.empty()) {
        fromValue = Formats::roundToCents(m_formats.parseAmount(criteria.amountFrom));
        from = &fromValue;
    }
    if (!criteria.amountTo.empty()) {
        toValue = Formats::roundToCents(m_formats.parseAmount(criteria.amountTo));
        to = &toValue;
    }

    WaitCursor wait(ui);
    results.reserve(512);
    // Numbers of the transactions already in the results; the first account in range order that
    // yields a match decides the side shown.
    std::unordered_set<std::int32_t> listed;
    for (AccountRecord* account : m_db.accounts.range()) {
        bool selected = false;
        for (int number : criteria.accounts)
            selected = selected || number == account->acc_no;
        if (!selected)
            continue;
        const std::vector<TransactionRecord*>& rows = account->trns;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            readAhead(rows, i);
            readAhead(rows, i, offsetof(TransactionRecord, item) + 16);
            const TransactionRecord* live = rows[i];
            // The texts and marks read the same from either account: most rows are left there,
            // without a copy turned towards the account.
            if (!matchesAsHeld(*live, criteria, flag))
                continue;
            TransactionRecord copy = *live;
            m_ledger.rehome(*account, copy);
            if (!matchesShown(copy, criteria, from, to) || listed.count(copy.trn_no) != 0)
                continue;
            // Recorded only after a match: a transaction turned down from one account's side may
            // still fit the amount limits from the other.
            listed.insert(copy.trn_no);
            results.push_back(copy);
        }
    }
    if (results.empty()) {
        ui.showMessage(kNothingFound);
        return results;
    }
    // A single result gets no totals row, the rule by which SearchResults tells whether the last
    // row is one.
    if (results.size() > 1)
        results.push_back(totalsRow(results, results.size()));
    return results;
}

} // namespace kestrava

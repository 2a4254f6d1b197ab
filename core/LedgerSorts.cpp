#include "Ledger.h"

#include "AccountTable.h"
#include "Database.h"
#include "ReadAhead.h"
#include "TextUtil.h"
#include "UserInterface.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace kestrava {

namespace {

    template <typename T> int compareValues(T a, T b)
    {
        return a < b ? -1 : (a > b ? 1 : 0);
    }

    int compareDateNumber(const TransactionRecord& a, const TransactionRecord& b)
    {
        if (int c = compareValues(a.date, b.date))
            return c;
        return compareValues(a.trn_no, b.trn_no);
    }

    // Orders the records by (date, trn_no), keeping equal ones in their order. The keys are copied
    // out beside the pointers first, so that the sort compares plain numbers in one contiguous array
    // instead of following a pointer for every comparison.
    void sortByDateNumber(std::vector<TransactionRecord*>& records, bool descending = false)
    {
        struct Entry
        {
            std::uint64_t key;
            TransactionRecord* record;
        };
        std::vector<Entry> entries;
        entries.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            readAhead(records, i);
            const TransactionRecord* t = records[i];
            // Flipping the sign bits makes signed order the order of the unsigned key.
            const std::uint64_t date = std::uint32_t(t->date) ^ 0x80000000u;
            const std::uint64_t number = std::uint32_t(t->trn_no) ^ 0x80000000u;
            entries.push_back({ (date << 32) | number, records[i] });
        }
        if (descending)
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return b.key < a.key; });
        else
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.key < b.key; });
        for (std::size_t i = 0; i < entries.size(); ++i)
            records[i] = entries[i].record;
    }

    // Account names by number for one sort; an unknown account sorts as an empty name.
    class NameIndex
    {
    public:
        explicit NameIndex(AccountTable& accounts)
        {
            for (AccountRecord* account : accounts.all())
                m_names.emplace(account->acc_no, fieldText(account->name));
            for (AccountRecord* special : { &accounts.split(), &accounts.budget(), &accounts.asset() })
                m_names.emplace(special->acc_no, fieldText(special->name));
        }
        std::string_view operator()(int number) const
        {
            auto it = m_names.find(number);
            return it == m_names.end() ? std::string_view() : it->second;
        }

    private:
        std::unordered_map<int, std::string_view> m_names;
    };

    int compareByKey(TransactionSortKey key, const TransactionRecord& a, const TransactionRecord& b,
                     const NameIndex& names)
    {
        switch (key) {
        case TransactionSortKey::Date:
            return compareDateNumber(a, b);
        case TransactionSortKey::SourceName:
            return compareNoCase(names(a.src_acc), names(b.src_acc));
        case TransactionSortKey::Debit:
            return compareValues(a.debit, b.debit);
        case TransactionSortKey::Credit:
            return compareValues(a.credit, b.credit);
        case TransactionSortKey::CheckNo:
            return compareValues(a.check_no, b.check_no);
        case TransactionSortKey::Reconciled:
            return compareValues(a.reconciled, b.reconciled);
        case TransactionSortKey::Item:
            return compareNoCase(fieldText(a.item), fieldText(b.item));
        case TransactionSortKey::AccountName:
            return compareNoCase(names(a.acc), names(b.acc));
        case TransactionSortKey::Flag:
            return compareValues(std::uint8_t(a.flag), std::uint8_t(b.flag));
        case TransactionSortKey::SubCategory:
            return compareNoCase(fieldText(a.sub_cat), fieldText(b.sub_cat));
        }
        return 0;
    }

    // std::is_sorted, reading the records a few pairs ahead.
    template <typename Less> bool inOrder(const std::vector<TransactionRecord*>& list, const Less& less)
    {
        for (std::size_t i = 1; i < list.size(); ++i) {
            readAhead(list, i);
            if (less(list[i], list[i - 1]))
                return false;
        }
        return true;
    }

    /// False when the list was in order already and nothing moved.
    bool sortByKey(std::vector<TransactionRecord*>& list, TransactionSortKey key, bool descending,
                   const NameIndex& names)
    {
        const auto less = [&](const TransactionRecord* a, const TransactionRecord* b) {
            int c = compareByKey(key, *a, *b, names);
            if (descending)
                c = -c;
            // Equal keys stay in ascending date order whatever the direction.
            if (c == 0 && key != TransactionSortKey::Date)
                c = compareDateNumber(*a, *b);
            return c < 0;
        };
        // A Recalculate builds the lists in date order already: one look at each pair settles it,
        // where sorting would compare every record about twenty times.
        if (inOrder(list, less))
            return false;
        // By date (as after an undone deletion, which brings its row back at the end) the keys are
        // sorted beside the pointers, without a look into two records at every comparison.
        if (key == TransactionSortKey::Date)
            sortByDateNumber(list, descending);
        else
            std::stable_sort(list.begin(), list.end(), less);
        return true;
    }

    bool validKey(int key)
    {
        return key >= int(TransactionSortKey::Date) && key <= int(TransactionSortKey::SubCategory);
    }

} // namespace

bool Ledger::sortList(std::vector<TransactionRecord*>& list, int key, bool descending)
{
    if (!validKey(key))
        return false;
    m_ui.setStatus("Sorting...");
    m_db.sort_descending = descending;
    if (sortByKey(list, TransactionSortKey(key), descending, NameIndex(m_db.accounts))) {
        // A sort of an account's own list leaves its item index behind that list's order.
        AccountTable& accounts = m_db.accounts;
        for (AccountRecord* account : accounts.all())
            if (&account->trns == &list)
                account->items.markUnordered();
        for (AccountRecord* special : { &accounts.split(), &accounts.budget(), &accounts.asset() })
            if (&special->trns == &list)
                special->items.markUnordered();
    }
    m_ui.resetStatus();
    return true;
}

bool Ledger::sortAccountLists(int key, bool descending)
{
    if (!validKey(key))
        return false;
    m_ui.setStatus("Sorting...");
    m_db.sort_descending = descending;
    const NameIndex names(m_db.accounts);
    for (AccountRecord* account : m_db.accounts.range()) {
        if (sortByKey(account->trns, TransactionSortKey(key), descending, names))
            account->items.markUnordered();
    }
    m_ui.resetStatus();
    return true;
}

void Ledger::sortTransactionList(bool knownInOrder)
{
    WaitCursor wait(m_ui);
    m_db.sort_descending = false;
    m_ui.setStatus("Sorting...");
    auto& records = m_db.transactions.records();
    const auto less
        = [](const TransactionRecord* a, const TransactionRecord* b) { return compareDateNumber(*a, *b) < 0; };
    // A list loaded from an optimized file is already in order: one look at each pair settles it.
    if (!knownInOrder && !std::is_sorted(records.begin(), records.end(), less)) {
        m_ui.processEvents();
        sortByDateNumber(records);
    }
    m_ui.processEvents();
    m_ui.resetStatus();
}

} // namespace kestrava

#pragma once

#include "book/AccountBook.h"
#include "core/AccountRecord.h"
#include "core/AccountTable.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Ledger.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/MemoryRecordStore.h"
#include "tests/support/RecordingObserver.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kestrava::test {

/// What the account book must keep true whatever the user does: the figures in memory are those a
/// full Recalculate gives over the records in the file, and the records in memory are those in the
/// file once no entry is open. Each check returns its findings as text; empty means consistent.
class BookInvariants
{
public:
    BookInvariants(Database& db, const MemoryRecordStore& store, const Formats& formats, const Clock& clock)
        : m_db(db)
        , m_store(store)
        , m_formats(formats)
        , m_clock(clock)
    {
    }

    /// Every account's range figures against a Recalculate, in a database of its own, over the
    /// records as the file holds them (an entry in progress is not stored yet).
    std::vector<std::string> figures() const
    {
        Database scratch;
        FakeUserInterface quiet;
        MemoryRecordStore unused;
        RecordingObserver views;
        Ledger ledger(scratch, quiet, unused, views, m_formats, m_clock);
        for (const AccountRecord* a : m_db.accounts.all())
            scratch.accounts.adopt(*a);
        for (const auto& [number, image] : m_store.transactions) {
            if (!image.deleted)
                scratch.transactions.adopt(quiet, image);
        }
        scratch.range = m_db.range;
        scratch.purged_before = m_db.purged_before;
        ledger.recalculate(true);

        std::vector<std::string> found;
        if (!quiet.messages.empty())
            found.push_back("the stored records do not recalculate quietly: " + quiet.messages.front());
        auto compare = [&](const AccountRecord& live, const AccountRecord& fresh) {
            const std::string name(fieldText(live.name));
            check(found, name, "balance", live.balance, fresh.balance);
            check(found, name, "range_start_bal", live.range_start_bal, fresh.range_start_bal);
            check(found, name, "range_debits", live.range_debits, fresh.range_debits);
            check(found, name, "range_credits", live.range_credits, fresh.range_credits);
            check(found, name, "range_budget", live.range_budget, fresh.range_budget);
            check(found, name, "reconciled_bal", live.reconciled_bal, fresh.reconciled_bal);
        };
        for (const AccountRecord* live : m_db.accounts.all()) {
            if (const AccountRecord* fresh = scratch.accounts.byNumberStrict(live->acc_no))
                compare(*live, *fresh);
        }
        compare(m_db.accounts.budget(), scratch.accounts.budget());
        compare(m_db.accounts.split(), scratch.accounts.split());
        return found;
    }

    /// Every live record in memory against its image in the file (either way round, since the
    /// account book turns records towards the account it shows), and nothing else live in the file.
    std::vector<std::string> records() const
    {
        std::vector<std::string> found;
        std::size_t live = 0;
        for (const auto& t : m_db.transactions.records()) {
            ++live;
            const auto it = m_store.transactions.find(t->trn_no);
            if (t->file_pos == 0 || it == m_store.transactions.end()) {
                found.push_back("transaction " + describe(*t) + " is in memory only");
                continue;
            }
            if (!sameRecord(*t, it->second))
                found.push_back("transaction " + describe(*t) + " differs from the file's " + describe(it->second));
        }
        std::size_t stored = 0;
        for (const auto& [number, image] : m_store.transactions)
            stored += image.deleted ? 0 : 1;
        if (stored != live)
            found.push_back("the file holds " + std::to_string(stored) + " live transactions, memory "
                            + std::to_string(live));
        return found;
    }

    /// The running balances of the rows the book shows, as read through the book (which computes
    /// them as they are read), against the sum of the rows afresh.
    static std::vector<std::string> runningBalances(const AccountBook& book)
    {
        std::vector<std::string> found;
        const AccountRecord* shown = book.currentAccount();
        if (!shown)
            return found;
        const AccountRecord& account = *shown;
        double balance = account.range_start_bal;
        for (int row = 0; row < account.trn_count(); ++row) {
            const TransactionRecord& t = *book.rowAt(row);
            if (!(t.isSplitMember() && t.split_acc == account.acc_no))
                balance += t.credit - t.debit;
            if (std::fabs(balance - t.running_bal) > 0.004) {
                found.push_back("row " + std::to_string(row) + " of " + std::string(fieldText(account.name)) + " shows "
                                + std::to_string(t.running_bal) + " instead of " + std::to_string(balance));
                break;
            }
        }
        return found;
    }

    static std::string describe(const TransactionRecord& t)
    {
        std::ostringstream out;
        out << '#' << t.trn_no << " '" << fieldText(t.item) << "' " << t.acc << "->" << t.src_acc << " D" << t.debit
            << " C" << t.credit << " R" << int(t.reconciled) << " H" << int(t.highlight) << " F" << int(t.flag) << " N"
            << t.check_no << " S" << t.split_owner << "/" << int(t.is_split) << "/" << int(t.split_count) << "/"
            << t.split_acc;
        return out.str();
    }

private:
    static void check(std::vector<std::string>& found, const std::string& name, const char* field, double live,
                      double fresh)
    {
        if (std::fabs(live - fresh) > 0.004)
            found.push_back(name + " " + field + " is " + std::to_string(live) + ", a recalculation gives "
                            + std::to_string(fresh));
    }

    const AccountRecord* account(int number) const
    {
        for (const AccountRecord* special :
             { &m_db.accounts.split(), &m_db.accounts.budget(), &m_db.accounts.asset() }) {
            if (special->acc_no == number)
                return special;
        }
        for (const AccountRecord* a : m_db.accounts.all()) {
            if (a->acc_no == number)
                return a;
        }
        return nullptr;
    }

    /// The record as its owner in the file sees it, without the display-only running balance.
    TransactionRecord turnedLike(const TransactionRecord& t, const TransactionRecord& image) const
    {
        TransactionRecord copy = t;
        if (copy.acc != image.acc && copy.src_acc == image.acc) {
            std::swap(copy.acc, copy.src_acc);
            const AccountRecord* a = account(copy.acc);
            const AccountRecord* b = account(copy.src_acc);
            if (a && b && Ledger::sameSide(*a, *b))
                std::swap(copy.debit, copy.credit);
        }
        copy.running_bal = 0;
        return copy;
    }

    bool sameRecord(const TransactionRecord& t, const TransactionRecord& image) const
    {
        TransactionRecord stored = image;
        stored.running_bal = 0;
        const TransactionRecord shown = turnedLike(t, image);
        return std::memcmp(&shown, &stored, sizeof shown) == 0;
    }

    Database& m_db;
    const MemoryRecordStore& m_store;
    const Formats& m_formats;
    const Clock& m_clock;
};

} // namespace kestrava::test

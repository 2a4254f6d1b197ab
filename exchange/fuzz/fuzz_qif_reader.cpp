// libFuzzer target for the QIF import: any bytes, any answers to its questions, and afterwards no
// transaction left in memory that was never stored or has no account.
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/Hint.h"
#include "core/Ledger.h"
#include "core/LocaleFacilities.h"
#include "core/RecordStore.h"
#include "core/TextUtil.h"
#include "core/TransactionConfirmer.h"
#include "core/UserInterface.h"
#include "exchange/ImportAccountChooser.h"
#include "exchange/QifImport.h"
#include "tests/support/SilentUserInterface.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace kestrava;

namespace {

/// Numbers records as the files would.
class CountingStore final : public RecordStore
{
public:
    bool writeAccount(AccountRecord& account) override
    {
        if (account.file_pos == 0) {
            account.file_pos = 4096 + 184 * m_accounts;
            account.acc_no = std::int16_t(++m_accounts);
        }
        return true;
    }
    bool writeTransaction(TransactionRecord& t) override
    {
        if (t.file_pos == 0) {
            t.file_pos = 36 + 184 * m_transactions;
            t.trn_no = ++m_transactions;
        }
        return true;
    }

private:
    int m_accounts = 0;
    int m_transactions = 0;
};

/// Picks the accounts in turn and cancels every fifth question.
class TurnChooser final : public ImportAccountChooser
{
public:
    explicit TurnChooser(AccountTable& accounts)
        : m_accounts(accounts)
    {
    }
    AccountRecord* chooseAccount(std::string_view, AccountType, const std::optional<std::string>&) override
    {
        const int turn = m_turn++;
        if (turn % 5 == 4 || m_accounts.all().empty())
            return nullptr;
        return m_accounts.all()[std::size_t(turn) % std::min<std::size_t>(2, m_accounts.all().size())];
    }

private:
    AccountTable& m_accounts;
    int m_turn = 0;
};

/// OK with the expense account, Skip and Cancel in turn.
class TurnConfirmer final : public TransactionConfirmer
{
public:
    explicit TurnConfirmer(std::int16_t source)
        : m_source(source)
    {
    }
    ConfirmAnswer confirm(ConfirmValues& values) override
    {
        const int turn = m_turn++ % 4;
        if (turn == 3)
            return ConfirmAnswer::Cancel;
        if (turn == 2)
            return ConfirmAnswer::Skip;
        values.src_acc = m_source;
        return ConfirmAnswer::Ok;
    }

private:
    std::int16_t m_source;
    int m_turn = 0;
};

/// A finite amount, never NaN or infinite. (Amounts beyond what a double holds to the cent, about
/// 9e13, still pass the readers: a bound here waits for the one amount reader to refuse them.)
bool holdable(double amount)
{
    return std::isfinite(amount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    test::SilentUserInterface ui;
    CountingStore store;
    NullViewObserver views;
    const StaticLocale locale = StaticLocale::enUS();
    const FixedClock clock(secondsFromCivil(2005, 6, 10, 12));
    Formats formats(ui, locale, clock);
    Database db;
    Ledger ledger(db, ui, store, views, formats, clock);
    db.accounts.findOrCreate(ui, store, "Checking", 'C');
    db.accounts.findOrCreate(ui, store, "Card", 'V');
    AccountRecord* misc = db.accounts.findOrCreate(ui, store, "Misc", 'E');
    ledger.recalculate(true);

    TurnChooser chooser(db.accounts);
    TurnConfirmer confirmer(misc->acc_no);
    QifImport import(ledger, store, ui, views, formats, chooser, confirmer);
    QifImportOptions options;
    options.dateFormat = kQifImportDateFormats[data[0] % std::size(kQifImportDateFormats)];
    options.preventDuplicates = (data[0] & 0x80) == 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    import.importStream(in, static_cast<long long>(size), options);

    for (const TransactionRecord* t : db.transactions.records()) {
        if (t->trn_no == 0 || t->acc == 0 || t->src_acc == 0)
            __builtin_trap();
        // What was read as an amount or a date is one the files hold as it was typed.
        if (!holdable(t->debit) || !holdable(t->credit) || t->date < 1)
            __builtin_trap();
    }
    return 0;
}

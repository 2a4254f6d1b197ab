/*
 * Imports QIF files written by other programs, one test for each file, into a database with one
 * checking and one expense account. The chooser answers with the checking account and the
 * confirmer fills in the expense account, so no dialog is needed. Afterwards the count and the
 * first record are compared with the table, and the stored records are checked for complete
 * accounts and for splits whose members add up to their owner.
 */
#include "exchange/QifImport.h"

#include "ExchangeFixture.h"
#include "tests/support/ScriptedChooser.h"
#include "tests/support/ScriptedConfirmer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

using namespace kestrava;
using namespace kestrava::test;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(KESTRAVA_TEST_DATA) / "exchange" / "qif";

// The date format belongs to the row because it is passed to the import as an option and not taken
// from the file.
struct CorpusCase
{
    const char* file;
    const char* dateFormat;
    int imported; ///< records stored, split members not counted
    const char* firstItem; ///< of the first stored record
    double firstAmount; ///< its credit less its debit
};

// What each file written by another program gives when every section goes to one checking account
// and records without a category to one expense account, read from the files: an opening balance
// record sets the start balance, list sections hold no records, every other record is stored. Empty
// description lines (M, A) still add their blank.
const CorpusCase kCases[] = {
    { "actual__data-with-categories.qif", "MM/dd/yy", 3, "Outlet", -100.58 },
    { "actual__qif-account.qif", "MM/dd/yy", 1, "COUNTY WASTE", -25.0 },
    { "gnucash__Money95bank_fr.qif", "MM/dd/yy", 142, "Canal Satellite", -405.0 },
    { "gnucash__canada.qif", "MM/dd/yy", 4, "TXFR Transfer Money", -1000.0 },
    { "gnucash__swipe.qif", "MM/dd/yy", 11, "XIn      Memo: open brokerage acct.", 5000.0 },
    { "gnucash__web.qif", "MM/dd/yy", 7, "Share Withdrawal ", -99.99 },
    { "jgnash__bank1.qif", "MM/dd/yy", 6, "1 PAYMENT ", 30.0 },
    { "moneyguru__accountless_with_splits.qif", "MM/dd/yy", 2, "You've got a payment Virgil Dupras", -1000.0 },
    { "moneyguru__autoswitch.qif", "dd/MM/yy", 37, "Smart Home Irvine CA 3-1535704       ", -28.98 },
    { "moneyguru__checkbook.qif", "MM/dd/yy", 8, "Starting Balance", 42.32 },
    { "moneyguru__chr13_line_sep.qif", "dd/MM/yy", 1, "RBS Cash ISA {G} Transfer to RBS      ", 17036.59 },
    { "moneyguru__credit_card.qif", "dd/MM/yy", 1, "Starting Balance", 42.32 },
    { "moneyguru__ddmmyyyy_with_dots.qif", "dd/MM/yy", 1, "Starting Balance", 42.32 },
    { "moneyguru__missing_line_sep.qif", "MM/dd/yy", 1, "Starting Balance", 42.32 },
    { "moneyguru__other_sections.qif", "MM/dd/yy", 3, "Harold Crabill ", -695.0 },
    { "moneyguru__quicken_split_duplicate.qif", "MM/dd/yy", 1, "", -1000.0 },
    { "moneyguru__transfer_splits.qif", "MM/dd/yy", 3, "Transfer ", -10.0 },
    { "moneyguru__yyyymmdd_without_sep.qif", "dd/MM/yy", 1, "Starting Balance", 42.32 },
    { "qifparse__file.qif", "dd/MM/yy", 5, "", -6.5 },
    { "quiffen__test.qif", "MM/dd/yy", 6, "T-Mobile", 67.5 },
    { "quiffen__test_split.qif", "MM/dd/yy", 1, "A Payee", -10.0 },
    { "quiffen__test_unknown_account_type.qif", "MM/dd/yy", 1, "Cash", 0 },
};

// Each table row becomes a test of its own, so a fatal failure in one file doesn't keep the others
// from running.
class QifCorpusTest : public ::testing::TestWithParam<CorpusCase>
{
};

TEST_P(QifCorpusTest, ImportsWithBalancedSplits)
{
    const CorpusCase& c = GetParam();
    ExchangeDatabase db;
    AccountRecord& main = db.addAccount("Main", 'C');
    const AccountRecord& misc = db.addAccount("Misc", 'E');
    ScriptedChooser chooser;
    chooser.answers = { &main };
    // Stands in for the user: accepts every record put to it, after setting the source account to
    // the expense account.
    struct ToMisc : TransactionConfirmer
    {
        std::int16_t source = 0;
        ConfirmAnswer confirm(ConfirmValues& values) override
        {
            values.src_acc = source;
            return ConfirmAnswer::Ok;
        }
    } confirmer;
    // Set only now because the number is known once the account has been added; left at 0, the
    // check for a source account below would fail.
    confirmer.source = misc.acc_no;
    QifImport import(db.ledger, db.store, db.ui, db.views, db.formats, chooser, confirmer);
    QifImportOptions options;
    options.dateFormat = c.dateFormat;
    EXPECT_TRUE(import.importFile((kFolder / c.file).string(), options));
    EXPECT_EQ(import.imported(), c.imported);
    // The first numbered record that isn't a split member, so a member stored ahead of its owner
    // is not taken for the first item.
    const TransactionRecord* first = nullptr;
    for (const TransactionRecord* t : db.db.transactions.records())
        if (!first && t->trn_no != 0 && !t->isSplitMember())
            first = t;
    // Guards the accesses below when nothing was stored.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(fieldText(first->item)), c.firstItem);
    EXPECT_NEAR(first->credit - first->debit, c.firstAmount, 0.001);

    // Credit less debit of the members, summed under the number of the record that owns them.
    std::map<int, double> memberSums;
    for (const TransactionRecord* t : db.db.transactions.records()) {
        EXPECT_NE(t->trn_no, 0);
        EXPECT_NE(t->acc, 0);
        EXPECT_NE(t->src_acc, 0);
        if (t->isSplitMember())
            memberSums[t->split_owner] += t->credit - t->debit;
    }
    // A second pass, because an owner may stand before its members and the sums are complete only
    // after the first. An owner without members reads a sum of 0 and fails unless its own amount
    // is 0. The tolerance is half a cent.
    for (const TransactionRecord* t : db.db.transactions.records()) {
        if (t->is_split) {
            EXPECT_NEAR(memberSums[t->trn_no], t->credit - t->debit, 0.005) << t->item;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, QifCorpusTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. The name is cut at its first dot, so "gnucash__web.qif"
                             // gives "gnucash__web" and "actual__qif-account.qif" gives
                             // "actual__qif_account". Files that differ only after the dot or in
                             // punctuation would clash.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace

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

struct CorpusCase
{
    const char* file;
    const char* dateFormat;
    int imported; ///< records stored, split members not counted
};

// What each file written by another program gives when every section goes to one checking account
// and records without a category to one expense account. A section's first record that names its
// account is not imported unless it is the opening balance, and list sections hold no records.
const CorpusCase kCases[] = {
    { "actual__data-with-categories.qif", "MM/dd/yy", 2 },
    { "actual__qif-account.qif", "MM/dd/yy", 1 },
    { "gnucash__Money95bank_fr.qif", "MM/dd/yy", 142 },
    { "gnucash__canada.qif", "MM/dd/yy", 4 },
    { "gnucash__swipe.qif", "MM/dd/yy", 11 },
    { "gnucash__web.qif", "MM/dd/yy", 7 },
    { "jgnash__bank1.qif", "MM/dd/yy", 6 },
    { "moneyguru__accountless_with_splits.qif", "MM/dd/yy", 2 },
    { "moneyguru__autoswitch.qif", "dd/MM/yy", 37 },
    { "moneyguru__checkbook.qif", "MM/dd/yy", 8 },
    { "moneyguru__chr13_line_sep.qif", "dd/MM/yy", 0 },
    { "moneyguru__credit_card.qif", "dd/MM/yy", 1 },
    { "moneyguru__ddmmyyyy_with_dots.qif", "dd/MM/yy", 1 },
    { "moneyguru__missing_line_sep.qif", "MM/dd/yy", 1 },
    { "moneyguru__other_sections.qif", "MM/dd/yy", 2 },
    { "moneyguru__quicken_split_duplicate.qif", "MM/dd/yy", 1 },
    { "moneyguru__transfer_splits.qif", "MM/dd/yy", 3 },
    { "moneyguru__yyyymmdd_without_sep.qif", "dd/MM/yy", 1 },
    { "qifparse__file.qif", "dd/MM/yy", 4 },
    { "quiffen__test.qif", "MM/dd/yy", 6 },
    { "quiffen__test_split.qif", "MM/dd/yy", 1 },
    { "quiffen__test_unknown_account_type.qif", "MM/dd/yy", 1 },
};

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
    struct ToMisc : TransactionConfirmer
    {
        std::int16_t source = 0;
        ConfirmAnswer confirm(ConfirmValues& values) override
        {
            values.src_acc = source;
            return ConfirmAnswer::Ok;
        }
    } confirmer;
    confirmer.source = misc.acc_no;
    QifImport import(db.ledger, db.store, db.ui, db.views, db.formats, chooser, confirmer);
    QifImportOptions options;
    options.dateFormat = c.dateFormat;
    EXPECT_TRUE(import.importFile((kFolder / c.file).string(), options));
    EXPECT_EQ(import.imported(), c.imported);

    std::map<int, double> memberSums;
    for (const TransactionRecord* t : db.db.transactions.records()) {
        EXPECT_NE(t->trn_no, 0);
        EXPECT_NE(t->acc, 0);
        EXPECT_NE(t->src_acc, 0);
        if (t->isSplitMember())
            memberSums[t->split_owner] += t->credit - t->debit;
    }
    for (const TransactionRecord* t : db.db.transactions.records()) {
        if (t->is_split) {
            EXPECT_NEAR(memberSums[t->trn_no], t->credit - t->debit, 0.005) << t->item;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, QifCorpusTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace

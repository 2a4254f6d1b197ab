/*
 * Damages valid account and transaction files in several ways and checks what the loaders return,
 * report and hand on. The parameterized test builds both files, applies the same damage to each,
 * loads them with counting callbacks and compares the messages with the expected ones. It then
 * reads the files again, because loading must leave even a damaged file as it was. Separate tests
 * cover short headers, unknown versions and missing files.
 */
#include "StorageTestSupport.h"

#include "storage/AccountFile.h"
#include "storage/TransactionFile.h"
#include "tests/support/FakeUserInterface.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrava::test {
namespace {

    // damageName() uses these values as indexes into its list of names, so both must keep the same
    // order.
    enum class Damage
    {
        Empty,
        Truncated,
        ZeroFilled,
        ByteFlipped,
        Oversized
    };

    // Works on its own copy, so the caller's bytes stay valid. The cut is the length to keep and
    // matters for Truncated alone.
    Bytes damaged(Bytes bytes, Damage damage, std::size_t cut)
    {
        switch (damage) {
        case Damage::Empty:
            return {};
        case Damage::Truncated:
            bytes.resize(cut);
            return bytes;
        case Damage::ZeroFilled:
            return Bytes(bytes.size(), 0);
        case Damage::ByteFlipped:
            // Starts at byte 0 and inverts every seventh byte, so the header is damaged as well as
            // the records.
            for (std::size_t i = 0; i < bytes.size(); i += 7)
                bytes[i] = std::uint8_t(~bytes[i]);
            return bytes;
        case Damage::Oversized:
            // Appends junk after intact data: the header and the real records remain readable.
            bytes.resize(bytes.size() + 5000, 0xA5);
            return bytes;
        }
        return bytes;
    }

    // What one kind of damage should lead to. A single loads flag serves both files, while the
    // messages differ by file.
    struct Expectation
    {
        Damage damage;
        bool loads;
        std::vector<std::string> accountMessages;
        std::vector<std::string> transactionMessages;
    };

    class DamagedFileTest : public ::testing::TestWithParam<Expectation>
    {
    protected:
        TempDir dir;
        FakeUserInterface ui;
    };

    TEST_P(DamagedFileTest, LoadsWhatCanBeLoadedAndNeverWritesTheFile)
    {
        const Expectation& e = GetParam();
        std::string acc = dir.file("db.acc");
        std::string trn = dir.file("db.trn");
        // The cut falls 100 bytes into the first account, just after the 3336-byte header, so no
        // complete account is left.
        Bytes accBytes = damaged(accountFile(AccountFileHeader::forNewDatabase(), { account(1, "A"), account(2, "B") }),
                                 e.damage, 3336 + 100);
        // Header 36, first record 184, then 90 bytes of the second: 310 bytes in all, so exactly
        // one complete transaction can be loaded.
        Bytes trnBytes = damaged(transactionFile({ transaction(1, 1, 2, 10, 1), transaction(2, 2, 1, 10, 1) }),
                                 e.damage, 36 + 184 + 90);
        writeBytes(acc, accBytes);
        writeBytes(trn, trnBytes);

        AccountFile accounts(systemFileSystem(), ui);
        accounts.setPath(acc);
        int accountCount = 0;
        // The callback counts and returns true each time, since the counter is already above zero,
        // so it never asks the loader to stop.
        EXPECT_EQ(accounts.load([&](const AccountRecord&) { return ++accountCount > 0; }), e.loads);
        // Taking the messages also empties the list, so the check after the transaction load sees
        // that load's messages alone.
        EXPECT_EQ(ui.takeMessages(), e.accountMessages);

        TransactionFile transactions(systemFileSystem(), ui);
        transactions.setPath(trn);
        int transactionCount = 0;
        EXPECT_EQ(transactions.load([&](const TransactionRecord&) { return ++transactionCount > 0; }), e.loads);
        std::vector<std::string> messages = ui.takeMessages();
        EXPECT_EQ(messages, e.transactionMessages);
        if (e.damage == Damage::Truncated) {
            EXPECT_EQ(accountCount, 0);
            EXPECT_EQ(transactionCount, 1);
        }
        // Junk after the real records may be read as further accounts, so the test sets an upper
        // bound here, not an exact count.
        EXPECT_LE(accountCount, 200);
        EXPECT_EQ(readBytes(acc), accBytes);
        EXPECT_EQ(readBytes(trn), trnBytes);
    }

    // GoogleTest accepts only letters, digits and underscores in these names, and each must be
    // unique within the suite.
    std::string damageName(const ::testing::TestParamInfo<Expectation>& info)
    {
        static const char* const names[] = { "Empty", "Truncated", "ZeroFilled", "ByteFlipped", "Oversized" };
        return names[int(info.param.damage)];
    }

    const char* const kAccCorrupt = "Account File is corrupted";
    const char* const kTrnCorrupt = "Transaction file header is corrupted";

    // Damage to the header makes loading fail with one message per file. A cut or junk behind an
    // intact header still loads, without a message.
    INSTANTIATE_TEST_SUITE_P(
        Damages, DamagedFileTest,
        ::testing::Values(Expectation { Damage::Empty, false, { kAccCorrupt }, { kTrnCorrupt } },
                          Expectation { Damage::Truncated, true, {}, {} },
                          Expectation { Damage::ZeroFilled, false, { kAccCorrupt }, { kTrnCorrupt } },
                          Expectation { Damage::ByteFlipped, false, { kAccCorrupt }, { kTrnCorrupt } },
                          Expectation { Damage::Oversized, true, {}, {} }),
        damageName);

    TEST(DamagedHeaderTest, ShortOrUnknownHeadersAreReported)
    {
        TempDir dir;
        FakeUserInterface ui;
        AccountFile accounts(systemFileSystem(), ui);
        accounts.setPath(dir.file("db.acc"));
        Bytes header = accountFile(AccountFileHeader::forNewDatabase(), {});
        // The first 1000 of the header's 3336 bytes: the start is valid, but an incomplete header
        // is refused.
        writeBytes(dir.file("db.acc"), Bytes(header.begin(), header.begin() + 1000));
        EXPECT_FALSE(accounts.load([](const AccountRecord&) { return true; }));
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Account File is corrupted" });

        AccountFileHeader future = AccountFileHeader::forNewDatabase();
        // An unknown version brings a warning, not a failure: the load still returns true and
        // delivers the record.
        future.version = 0x312E3039;
        writeBytes(dir.file("db.acc"), accountFile(future, { account(1, "A") }));
        int count = 0;
        EXPECT_TRUE(accounts.load([&](const AccountRecord&) { return ++count > 0; }));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Account file version mismatch" });

        TransactionFile transactions(systemFileSystem(), ui);
        transactions.setPath(dir.file("db.trn"));
        writeBytes(dir.file("db.trn"), transactionFile({ transaction(1, 1, 2, 10, 1) }, false, 0x312E3039));
        EXPECT_TRUE(transactions.load([](const TransactionRecord&) { return true; }));
        EXPECT_EQ(ui.takeMessages(), std::vector<std::string> { "Transaction file version mismatch" });
    }

    TEST(DamagedHeaderTest, MissingFilesAreReportedWithTheirPath)
    {
        TempDir dir;
        FakeUserInterface ui;
        AccountFile accounts(systemFileSystem(), ui);
        accounts.setPath(dir.file("none.acc"));
        EXPECT_FALSE(accounts.load([](const AccountRecord&) { return true; }));
        TransactionFile transactions(systemFileSystem(), ui);
        transactions.setPath(dir.file("none.trn"));
        EXPECT_FALSE(transactions.load([](const TransactionRecord&) { return true; }));
        // The messages were not taken between the two loads, so both are here in call order, each
        // with its full path and the system's reason.
        EXPECT_EQ(ui.messages,
                  (std::vector<std::string> {
                      "Error opening account file: " + dir.file("none.acc") + " (No such file or directory)",
                      "Error opening transaction file: " + dir.file("none.trn") + " (No such file or directory)" }));
    }

} // namespace
} // namespace kestrava::test

// A database of an older version in the Windows code page (tests/data/storage/windows1252) opened in
// the program: its names show as letters in the accounts bar.
#include "AppUiFixture.h"

#include "book/ui/CAccountsBar.h"
#include "book/ui/CTrnFrame.h"
#include "core/AccountTable.h"
#include "core/Database.h"

#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace kestrava::test {
namespace {

    class StoredTextWindowsTest : public AppUiFixture
    {
    };

    TEST_F(StoredTextWindowsTest, TheAccountsBarShowsWindows1252NamesAsLetters)
    {
        for (const char* ext : { ".acc", ".trn", ".atp" })
            std::filesystem::copy_file(std::string(KESTRAVA_SOURCE_DIR "/tests/data/storage/windows1252") + ext,
                                       dir.file("old") + ext);
        // The book's remembered account, written by this version in UTF-8, finds the older name.
        settings->setString("Account Book", "Account", "Compte chèques");
        startApp({ QString::fromStdString(dir.file("old.trn")), {} });
        ASSERT_TRUE(app->doc().isOpen());
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        CPersistentFrame* child = frame().child(ChildKind::AccountBook);
        auto* book = child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
        ASSERT_NE(book, nullptr);
        AccountTable& accounts = app->doc().database().accounts;
        EXPECT_EQ(app->doc().currentAccount(), accounts.byName("Compte chèques")->acc_no);
        for (const char* name : { "Compte chèques", "Dépenses café", "Œuvres – dons" }) {
            const AccountRecord* account = accounts.byName(name);
            ASSERT_NE(account, nullptr) << name;
            QTreeWidgetItem* item = book->accountsBar()->itemOf(account->acc_no);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_TRUE(item->text(0).startsWith(QString::fromUtf8(name))) << item->text(0).toStdString();
        }
    }

} // namespace
} // namespace kestrava::test

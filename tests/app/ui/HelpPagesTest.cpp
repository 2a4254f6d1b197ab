// The help: every topic number a Help button or the Help menu asks for has its page, the pages link
// only to pages that exist, and the help window's index finds pages by the words typed into it.
#include "AppUiFixture.h"
#include "MenuDoor.h"

#include "app/ui/HelpWindow.h"
#include "resources/CommandIds.h"

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

namespace kestrava::test {
namespace {

    /// The help topic numbers the program's sources ask for: the dialogs' topic constants and the
    /// numbers handed to helpRequested() and showHelp().
    QSet<int> topicsInTheSources()
    {
        static const QRegularExpression constant(R"([hH]elpTopics?(?:\[\d*\])?\s*=\s*\{?([\d,\s]+)\}?)");
        static const QRegularExpression call(R"((?:helpRequested|showHelp)\((\d+)\))");
        QSet<int> topics;
        for (const char* folder : { "app", "book", "budget", "exchange", "reports", "setup" }) {
            QDirIterator files(QString(KESTRAVA_SOURCE_DIR "/") + folder, { "*.cpp", "*.h" }, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QString text = QString::fromUtf8(file.readAll());
                for (const QRegularExpression* pattern : { &constant, &call }) {
                    for (auto match = pattern->globalMatch(text); match.hasNext();) {
                        for (const QString& number : match.next().captured(1).split(',', Qt::SkipEmptyParts))
                            topics.insert(number.trimmed().toInt());
                    }
                }
            }
        }
        topics.remove(0); // the contents page
        return topics;
    }

    class HelpPagesTest : public AppUiFixture
    {
    };

    TEST_F(HelpPagesTest, EveryTopicNumberInTheProgramHasItsOwnPage)
    {
        const QSet<int> topics = topicsInTheSources();
        // The scan itself works: the budget, accounts, options and statement dialogs are among them.
        for (int known : { 211, 212, 400, 401, 402, 446 })
            EXPECT_TRUE(topics.contains(known)) << known;
        for (int topic : topics) {
            EXPECT_NE(HelpWindow::pageOf(topic), ":/help/contents.html") << "no page for help topic " << topic;
            EXPECT_TRUE(QFile::exists(HelpWindow::pageOf(topic))) << topic;
        }
    }

    TEST_F(HelpPagesTest, EveryPageHasATitleAndItsLinksLeadToPages)
    {
        static const QRegularExpression link(R"(href="([^"#:]+\.html))");
        ASSERT_GE(HelpWindow::pages().size(), 20);
        for (const HelpWindow::Page& page : HelpWindow::pages()) {
            EXPECT_FALSE(page.title.isEmpty()) << page.path.toStdString();
            QFile file(page.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString html = QString::fromUtf8(file.readAll());
            for (auto match = link.globalMatch(html); match.hasNext();) {
                const QString target = ":/help/" + match.next().captured(1);
                EXPECT_TRUE(QFile::exists(target)) << page.path.toStdString() << " links to " << target.toStdString();
            }
        }
    }

    TEST_F(HelpPagesTest, TheIndexFindsPagesByTheirWordsFromTheHelpMenu)
    {
        startApp();
        ASSERT_TRUE(chooseMenu(frame(), cmd::HelpContents));
        auto* help = frame().findChild<HelpWindow*>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
        EXPECT_EQ(help->browser()->documentTitle(), "Kestrava Help");
        // With nothing typed, the index lists every page, each title whole.
        EXPECT_EQ(help->index()->count(), HelpWindow::pages().size());
        EXPECT_LE(help->index()->sizeHintForColumn(0), help->index()->viewport()->width());
        for (const HelpWindow::Page& page : HelpWindow::pages())
            EXPECT_LT(help->index()->fontMetrics().horizontalAdvance(page.title), help->index()->viewport()->width())
                << page.title.toStdString();

        struct Case
        {
            QString typed;
            QString expectedTitle;
        };
        const QList<Case> cases = {
            { "reconcile", "Reconciling with the bank statement" },
            { "SPLIT remainder", "Split transactions" },
            { "crontab", "The command-line tool" },
            { "qfx download", "Importing bank statements and QIF files" },
            { "Do Budget", "Budget Setup" },
        };
        for (const Case& c : cases) {
            help->searchField()->clear();
            QTest::keyClicks(help->searchField(), c.typed);
            QStringList titles;
            for (int row = 0; row < help->index()->count(); ++row)
                titles << help->index()->item(row)->text();
            EXPECT_TRUE(titles.contains(c.expectedTitle))
                << c.typed.toStdString() << ": " << titles.join(", ").toStdString();
            EXPECT_LT(titles.size(), HelpWindow::pages().size()) << c.typed.toStdString();
            // Choosing a page in the index shows it.
            const int row = int(titles.indexOf(c.expectedTitle));
            if (row >= 0) {
                help->index()->setCurrentRow(row);
                EXPECT_EQ(help->browser()->documentTitle(), c.expectedTitle);
            }
        }
        // Enter in the search field opens the first page found; nothing found leaves the list empty.
        help->searchField()->clear();
        QTest::keyClicks(help->searchField(), "crontab");
        QTest::keyClick(help->searchField(), Qt::Key_Return);
        EXPECT_EQ(help->browser()->documentTitle(), help->index()->item(0)->text());
        help->searchField()->clear();
        QTest::keyClicks(help->searchField(), "xylophone");
        EXPECT_EQ(help->index()->count(), 0);
    }

} // namespace
} // namespace kestrava::test

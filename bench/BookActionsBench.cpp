// The account book, the accounts bar, the summary pane, the summaries and search windows of the running
// program, driven offscreen through their own keys, menus and dialogs on demo databases of 10k, 100k and
// 1M transactions. Each action is timed up to the moment its windows have painted; at the end the
// 1M/10k ratio of every action is printed. What a user does should not wait on the size of the database.
#include "BenchDatabases.h"

#include "app/CKvDoc.h"
#include "app/ui/CKvApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CPersistentFrame.h"
#include "app/ui/DateRangeDialog.h"
#include "app/ui/QtSettingsStore.h"
#include "app/ui/QtUserInterface.h"
#include "book/BookColumns.h"
#include "book/ui/CAccountsBar.h"
#include "book/ui/CMoveDialog.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnView.h"
#include "budget/ui/CBudgetSetupDlg.h"
#include "budget/ui/CScheduledListDlg.h"
#include "core/AccountRecord.h"
#include "core/Database.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"
#include "reports/ui/CNetWorthView.h"
#include "reports/ui/CRptView.h"
#include "reports/ui/CSearchDialog.h"
#include "resources/CommandIds.h"
#include "setup/ui/CAccountsDlg.h"
#include "tests/app/ui/MenuDoor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kestrava::bench {
namespace {

    const long long kSizes[] = { 10000, 100000, 1000000 };

    /// Lets every posted event run, the paints of the windows included, and has the net worth page
    /// take in the action's updates now rather than after its pause, so that its build is timed.
    void settle()
    {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* worth = qobject_cast<CNetWorthView*>(widget))
                worth->takeInUpdates();
        }
        QApplication::processEvents();
    }

    /// Hands the next modal window of the type to the handler (which must close it) as soon as it
    /// is up: a zero-interval timer looks at every turn of the dialog's loop, so no waiting is timed.
    template <class Window> void whenUp(std::function<void(Window*)> handler)
    {
        auto* timer = new QTimer;
        timer->setInterval(0);
        auto turns = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, handler, turns] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!window && ++*turns < 100000)
                return;
            timer->stop();
            timer->deleteLater();
            if (window)
                handler(window);
        });
        timer->start();
    }

    void answerOk()
    {
        whenUp<QMessageBox>([](QMessageBox* box) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
        });
    }

    /// The program with one demo database open in its account book, on Checking.
    class Program
    {
    public:
        explicit Program(long long transactions)
            : m_size(transactions)
            , m_clock(BenchEnvironment::kBenchNow)
            , m_locale(StaticLocale::enUS())
        {
            const std::string base = demoDatabaseCopy(transactions, "book-actions-" + std::to_string(transactions));
            m_settings = std::make_unique<QtSettingsStore>();
            m_settings->setString("Account Book", "Account", "Checking");
            m_app = std::make_unique<CKvApp>(*m_settings, m_ui, m_locale, m_clock);
            m_app->start({ QString::fromStdString(base + ".trn"), {} });
            frame().show();
            if (!QTest::qWaitForWindowExposed(&frame()))
                std::fprintf(stderr, "The main window did not show\n");
            CPersistentFrame* child = frame().child(ChildKind::AccountBook);
            m_book = child ? qobject_cast<CTrnFrame*>(child->view()) : nullptr;
            if (!m_book) {
                std::fprintf(stderr, "The account book did not open on %s\n", base.c_str());
                std::abort();
            }
            view()->setFocus();
            settle();
        }

        ~Program()
        {
            m_app.reset();
            m_settings.reset();
        }

        long long size() const { return m_size; }
        CMainFrame& frame() { return m_app->mainFrame(); }
        CTrnView* view() { return m_book->view(); }
        AccountBook& book() { return m_book->view()->book(); }
        CKvDoc& doc() { return m_app->doc(); }
        CAccountsBar* bar() { return m_book->accountsBar(); }

        QWidget* focus() { return QApplication::focusWidget(); }
        void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
        {
            QTest::keyClick(focus() ? focus() : view(), k, mods);
        }
        void type(const QString& text) { QTest::keyClicks(focus() ? focus() : view(), text); }

        /// The main window active and the keyboard in the account book, as after a click into it.
        void ready()
        {
            frame().activateWindow();
            view()->setFocus();
            settle();
        }

        /// Clicks the account's entry in the accounts bar.
        void pickInBar(const char* name)
        {
            QTreeWidget* tree = bar()->tree();
            const QList<QTreeWidgetItem*> found
                = tree->findItems(QString::fromLatin1(name), Qt::MatchStartsWith | Qt::MatchRecursive);
            if (found.isEmpty())
                return;
            tree->scrollToItem(found.front());
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
        }

        /// Brings the book to Checking, the largest account, ready for keys.
        void onChecking()
        {
            if (!book().currentAccount() || fieldText(book().currentAccount()->name) != "Checking") {
                pickInBar("Checking");
                settle();
            }
            ready();
        }

        /// Brings the book to Checking and selects the row nearest the middle of its rows that fits.
        bool selectMiddle(const std::function<bool(const TransactionRecord&)>& fits)
        {
            onChecking();
            const int rows = book().rowCount();
            for (int offset = 0; offset < rows; ++offset) {
                for (const int row : { rows / 2 + offset, rows / 2 - offset }) {
                    const TransactionRecord* t = book().rowAt(row);
                    if (t && fits(*t)) {
                        view()->selectRow(row, false, 0);
                        ready();
                        return true;
                    }
                }
            }
            return false;
        }

        /// An ordinary payment near the middle of Checking.
        void selectMiddlePayment()
        {
            selectMiddle([](const TransactionRecord& t) {
                return !t.isSplitMember() && t.is_split == 0 && t.src_acc > 0 && t.debit > 0;
            });
        }

        /// A member of a split near the middle of Checking.
        bool selectMiddleSplitMember()
        {
            return selectMiddle([](const TransactionRecord& t) { return t.isSplitMember(); });
        }

    private:
        long long m_size;
        FixedClock m_clock;
        StaticLocale m_locale;
        QtUserInterface m_ui;
        std::unique_ptr<QtSettingsStore> m_settings;
        std::unique_ptr<CKvApp> m_app;
        CTrnFrame* m_book = nullptr;
    };

    std::unique_ptr<Program>& current()
    {
        static std::unique_ptr<Program> program;
        return program;
    }

    /// The program on the database of that size; the one open before is closed first.
    Program& programOf(long long transactions)
    {
        std::unique_ptr<Program>& program = current();
        if (!program || program->size() != transactions) {
            program.reset();
            program = std::make_unique<Program>(transactions);
        }
        return *program;
    }

    using Action = std::function<void(Program&, benchmark::State&)>;

    /// Runs the action once per iteration; the action pauses the timer around its own preparation.
    void run(benchmark::State& state, const Action& action)
    {
        Program& program = programOf(state.range(0));
        for (auto _ : state) {
            action(program, state);
            settle();
        }
        state.counters["rows"] = program.book().rowCount();
    }

    // The actions stay functions of their own, so that a profile (perf record --call-graph dwarf)
    // tells them apart.
    [[gnu::noinline]] void switchAccount(Program& p, benchmark::State&)
    {
        const bool onChecking = p.book().currentAccount() && fieldText(p.book().currentAccount()->name) == "Checking";
        p.pickInBar(onChecking ? "Visa" : "Checking");
    }

    [[gnu::noinline]] void switchToEnd(Program& p, benchmark::State& state)
    {
        // The latest rows of the other account: a click in the accounts bar, then Ctrl+End.
        switchAccount(p, state);
        p.ready();
        p.key(Qt::Key_End, Qt::ControlModifier);
    }

    /// A text never typed before: each entry searches the account for a similar earlier item and
    /// finds none, as for a new payee (an item typed again is found among the last rows at once).
    QString newItem(const char* text)
    {
        static int entries = 0;
        return QStringLiteral("%1 %2").arg(QLatin1String(text)).arg(++entries);
    }

    [[gnu::noinline]] void addPayment(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        p.onChecking();
        state.ResumeTiming();
        p.key(Qt::Key_A, Qt::ControlModifier);
        p.key(Qt::Key_Tab);
        p.type(newItem("Bench payment"));
        p.key(Qt::Key_Tab);
        p.type(QStringLiteral("Groceries"));
        p.key(Qt::Key_Tab);
        p.key(Qt::Key_Tab);
        p.key(Qt::Key_Tab);
        p.type(QStringLiteral("12.34"));
        p.key(Qt::Key_Return);
        p.key(Qt::Key_Escape);
    }

    [[gnu::noinline]] void editAmount(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        p.selectMiddlePayment();
        const double next = p.book().currentTransaction()->debit == 23.45 ? 34.56 : 23.45;
        state.ResumeTiming();
        p.key(Qt::Key_Return);
        for (int tabs = 0; tabs < 10 && p.book().editColumnId() != BookColumns::Debit; ++tabs)
            p.key(Qt::Key_Tab);
        if (auto* line = qobject_cast<QLineEdit*>(p.focus()))
            line->selectAll();
        p.type(QString::number(next, 'f', 2));
        p.key(Qt::Key_Return);
    }

    [[gnu::noinline]] void editOldSplitMember(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        if (!p.selectMiddleSplitMember()) {
            state.SkipWithError("no split in Checking");
            return;
        }
        state.ResumeTiming();
        // A new text for the member's item: the ledger looks for the owner and its members again.
        p.key(Qt::Key_Return);
        for (int tabs = 0; tabs < 10 && p.book().editColumnId() != BookColumns::Item; ++tabs)
            p.key(Qt::Key_Tab);
        if (auto* line = qobject_cast<QLineEdit*>(p.focus()))
            line->selectAll();
        p.type(newItem("member"));
        p.key(Qt::Key_Return);
        p.key(Qt::Key_Escape);
    }

    [[gnu::noinline]] void deleteRow(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        p.selectMiddlePayment();
        state.ResumeTiming();
        answerOk();
        p.key(Qt::Key_Delete);
    }

    [[gnu::noinline]] void reconcileRow(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        p.selectMiddlePayment();
        const bool reconciled = p.book().currentTransaction()->reconciled != 0;
        state.ResumeTiming();
        p.key(reconciled ? Qt::Key_U : Qt::Key_R, Qt::ControlModifier);
    }

    [[gnu::noinline]] void undoDelete(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        p.selectMiddlePayment();
        answerOk();
        p.key(Qt::Key_Delete);
        p.ready();
        state.ResumeTiming();
        p.key(Qt::Key_Z, Qt::ControlModifier);
    }

    [[gnu::noinline]] void splitOfThree(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        p.onChecking();
        state.ResumeTiming();
        p.key(Qt::Key_A, Qt::ControlModifier);
        p.key(Qt::Key_Tab);
        p.type(newItem("Market"));
        p.key(Qt::Key_Tab);
        p.type(QStringLiteral("SPLIT"));
        p.key(Qt::Key_Tab);
        p.key(Qt::Key_Tab);
        p.key(Qt::Key_Tab);
        p.type(QStringLiteral("60"));
        p.key(Qt::Key_Return);
        for (const char* category : { "Groceries", "Household", "Gifts" }) {
            p.type(newItem("part"));
            p.key(Qt::Key_Tab);
            p.type(QString::fromLatin1(category));
            p.key(Qt::Key_Tab);
            p.key(Qt::Key_Tab);
            p.type(QStringLiteral("20"));
            p.key(Qt::Key_Return);
        }
        p.key(Qt::Key_Escape);
    }

    [[gnu::noinline]] void moveTransaction(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        p.selectMiddlePayment();
        // Anywhere but the account the payment already books to.
        const QString target = p.doc().database().accounts.nameOf(p.book().currentTransaction()->src_acc) == "Savings"
            ? QStringLiteral("Visa")
            : QStringLiteral("Savings");
        state.ResumeTiming();
        whenUp<CMoveDialog>([target](CMoveDialog* dialog) {
            dialog->combo()->setEditText(target);
            QTest::keyClick(dialog->combo()->lineEdit(), Qt::Key_Return);
        });
        p.key(Qt::Key_M, Qt::ControlModifier);
    }

    /// Opens the dialog of the main menu's command and cancels it as soon as it is up.
    template <class Dialog> void openAndCancel(Program& p, benchmark::State& state, int command)
    {
        state.PauseTiming();
        p.onChecking();
        state.ResumeTiming();
        whenUp<Dialog>([](Dialog* dialog) { dialog->reject(); });
        test::chooseMenu(p.frame(), command);
    }

    [[gnu::noinline]] void accountsDialog(Program& p, benchmark::State& state)
    {
        openAndCancel<CAccountsDlg>(p, state, cmd::Accounts);
    }

    [[gnu::noinline]] void budgetSetup(Program& p, benchmark::State& state)
    {
        // The dialog lists every envelope with its average over the months before.
        openAndCancel<CBudgetSetupDlg>(p, state, cmd::Budget);
    }

    [[gnu::noinline]] void scheduledTransactions(Program& p, benchmark::State& state)
    {
        openAndCancel<CScheduledListDlg>(p, state, cmd::ScheduledTransactions);
    }

    [[gnu::noinline]] void dateRange(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        p.onChecking();
        state.ResumeTiming();
        // Between every date and the last ten years, so that each change moves the range.
        const bool whole = p.doc().database().range.from == 0;
        whenUp<DateRangeDialog>([whole](DateRangeDialog* dialog) {
            dialog->fromCheck()->setChecked(whole);
            if (whole)
                dialog->fromEdit()->setDate(QDate(2014, 7, 1));
            dialog->accept();
        });
        test::chooseMenu(p.frame(), cmd::DateRange);
    }

    /// Closes the child window of the kind, as its close box would.
    void closeChild(Program& p, ChildKind kind)
    {
        if (CPersistentFrame* child = p.frame().child(kind)) {
            child->close();
            settle();
        }
    }

    /// Opens the child window from the main menu; it was closed before, untimed.
    void openWindow(Program& p, benchmark::State& state, ChildKind kind, int command)
    {
        state.PauseTiming();
        closeChild(p, kind);
        p.onChecking();
        state.ResumeTiming();
        test::chooseMenu(p.frame(), command);
    }

    [[gnu::noinline]] void accountSummaries(Program& p, benchmark::State& state)
    {
        openWindow(p, state, ChildKind::AccountSummaries, cmd::WindowAccountSummaries);
    }

    [[gnu::noinline]] void netWorth(Program& p, benchmark::State& state)
    {
        openWindow(p, state, ChildKind::NetWorth, cmd::WindowNetWorth);
    }

    [[gnu::noinline]] void graphs(Program& p, benchmark::State& state)
    {
        openWindow(p, state, ChildKind::Graphs, cmd::WindowGraphs);
    }

    /// Edit > Search for a restaurant of the demo's in every account, OK; the results window shows.
    void searchRestaurant(Program& p)
    {
        whenUp<CSearchDialog>([](CSearchDialog* dialog) {
            dialog->allAccountsButton()->click();
            dialog->itemField()->setText(QStringLiteral("Golden Dragon"));
            if (auto* ok = dialog->findChild<QDialogButtonBox*>())
                ok->button(QDialogButtonBox::Ok)->click();
            else
                dialog->accept();
        });
        test::chooseMenu(p.frame(), cmd::Search);
    }

    CRptView* resultsView(Program& p)
    {
        CPersistentFrame* child = p.frame().child(ChildKind::SearchResults);
        return child ? qobject_cast<CRptView*>(child->view()) : nullptr;
    }

    [[gnu::noinline]] void searchItem(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        closeChild(p, ChildKind::SearchResults);
        p.onChecking();
        state.ResumeTiming();
        searchRestaurant(p);
    }

    [[gnu::noinline]] void reconcileResult(Program& p, benchmark::State& state)
    {
        state.PauseTiming();
        CRptView* view = resultsView(p);
        if (!view) {
            p.onChecking();
            searchRestaurant(p);
            settle();
            view = resultsView(p);
        }
        if (!view || view->rowCount() < 3) {
            state.SkipWithError("the search found nothing");
            return;
        }
        // A found row in the middle, marked or not by the previous turn.
        const int row = (view->rowCount() - 1) / 2;
        view->selectRow(row, false, 0);
        view->setFocus();
        settle();
        const bool reconciled = view->results().row(row).reconciled != 0;
        state.ResumeTiming();
        QTest::keyClick(view, reconciled ? Qt::Key_U : Qt::Key_R, Qt::ControlModifier);
    }

    struct Named
    {
        const char* name;
        Action action;
    };

    const Named kActions[] = {
        { "SwitchAccount", switchAccount },
        { "SwitchToEnd", switchToEnd },
        { "AddPayment", addPayment },
        { "EditAmount", editAmount },
        { "DeleteRow", deleteRow },
        { "ReconcileRow", reconcileRow },
        { "UndoDelete", undoDelete },
        { "SplitOfThree", splitOfThree },
        { "EditOldSplitMember", editOldSplitMember },
        { "MoveTransaction", moveTransaction },
        { "AccountsDialog", accountsDialog },
        { "AccountSummaries", accountSummaries },
        { "NetWorth", netWorth },
        { "Graphs", graphs },
        { "BudgetSetup", budgetSetup },
        { "ScheduledTransactions", scheduledTransactions },
        { "SearchItem", searchItem },
        { "ReconcileResult", reconcileResult },
        // Last: it leaves the range at every date or the last ten years, by how often it ran, and
        // the actions over the whole database would depend on that.
        { "DateRange", dateRange },
    };

    /// The console report, and afterwards the 1M/10k ratio of every action.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns(const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs) {
                if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                    continue;
                const std::string name = run.benchmark_name();
                const auto slash = name.find('/');
                if (slash == std::string::npos)
                    continue;
                m_times[name.substr(0, slash)][std::stoll(name.substr(slash + 1))]
                    = { run.GetAdjustedRealTime(), run.GetAdjustedCPUTime() };
            }
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            std::printf("\n%-26s %10s %10s %10s %12s %12s\n", "Action (ms)", "10k", "100k", "1M", "1M/10k wall",
                        "1M/10k cpu");
            for (const auto& [action, bySize] : m_times) {
                const auto wall = [&](long long n) { return bySize.count(n) ? bySize.at(n).first : 0.0; };
                const auto cpu = [&](long long n) { return bySize.count(n) ? bySize.at(n).second : 0.0; };
                std::printf("%-26s %10.3f %10.3f %10.3f %12.2f %12.2f\n", action.c_str(), wall(10000), wall(100000),
                            wall(1000000), wall(10000) > 0 ? wall(1000000) / wall(10000) : 0.0,
                            cpu(10000) > 0 ? cpu(1000000) / cpu(10000) : 0.0);
            }
        }

    private:
        std::map<std::string, std::map<long long, std::pair<double, double>>> m_times;
    };

} // namespace
} // namespace kestrava::bench

int main(int argc, char** argv)
{
    // The offscreen platform says this of every window shown.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    using namespace kestrava::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings and data go to a folder of the benchmark's own, never the user's.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR" }) {
        const QString folder = home.path() + '/' + variable;
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(folder));
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(kestrava::QtSettingsStore::kOrganisation);
    QApplication::setApplicationName(kestrava::QtSettingsStore::kApplication);
    // A message nobody expected would wait for ever: it is shown on the console and closed.
    QTimer unexpected;
    QObject::connect(&unexpected, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "Message: %s\n", qPrintable(box->text()));
            box->done(QMessageBox::Ok);
        }
    });
    unexpected.start(500);

    // Grouped by size, so that each database is opened once.
    for (const long long size : kSizes) {
        for (const Named& named : kActions) {
            const Action action = named.action;
            benchmark::RegisterBenchmark(named.name, [action](benchmark::State& state) { run(state, action); })
                ->Arg(size)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    current().reset();
    benchmark::Shutdown();
    return 0;
}

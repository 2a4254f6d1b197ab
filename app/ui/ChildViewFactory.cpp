/*
 * Creates the view for each kind of child window and connects it to the main window. Views do not
 * hold a pointer to the main window: their signals are handled by lambdas that look it up through
 * window() when the signal arrives, then run a command, activate another child or show help.
 * createChildView() picks the view by kind, sets up its callbacks first and then starts those that
 * need a first update. Links between windows, such as from the account book to the graphs, go
 * through the main window's child list.
 */
#include "ChildViewFactory.h"

#include "CMainFrame.h"
#include "FontConversion.h"

#include "app/CKvDoc.h"

#include "CPersistentFrame.h"
#include "book/ui/CTrnFrame.h"
#include "book/ui/CTrnTopPane.h"
#include "book/ui/CTrnView.h"
#include "book/ui/QtCommandDialogs.h"
#include "reports/ui/CAccSumView.h"
#include "reports/ui/CChartFrame.h"
#include "reports/ui/CNetWorthView.h"
#include "reports/ui/CRptView.h"

#include <QWidget>

namespace kestrava {

namespace {

    /// The page shown by a window whose view is not part of the program yet.
    QWidget* emptyView(ChildKind kind, QWidget* parent)
    {
        auto* view = new QWidget(parent);
        view->setObjectName(QString::fromStdString(frameName(kind)) + " view");
        // Needed for the white Window colour set below to be painted, as a plain child widget
        // otherwise shows its parent's background.
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        view->setPalette(palette);
        return view;
    }

    /// Sends a view's right-click commands through the main window's routing.
    template <typename View> void routeCommands(View* view)
    {
        // The view is also the context object, so the connection ends with it. The main window is
        // looked up at each signal, so the view need not be inside it when this is called; if the
        // top-level window is something else, the command is dropped.
        QObject::connect(view, &View::mainCommand, view, [view](int id) {
            if (auto* main = qobject_cast<CMainFrame*>(view->window()))
                main->runCommand(id);
        });
    }

    CRptView* createSearchResults(CKvDoc& doc, QWidget* parent)
    {
        auto* view = new CRptView(doc, parent);
        // Fonts are fetched through a callback rather than handed over once. It captures the
        // document by reference, so the document must outlive the view.
        view->setViewFontSource([&doc] { return toQFont(doc.viewFont()); });
        view->setDialogs(std::make_unique<QtCommandDialogs>(view));
        routeCommands(view);
        // Open original: the account book, already switched to the account, goes to the transaction.
        QObject::connect(view, &CRptView::openTransaction, view, [view](int trnNo) {
            // Each link of the chain can be missing: the main window, the account book's window or
            // a CTrnFrame inside it. The request then does nothing.
            auto* main = qobject_cast<CMainFrame*>(view->window());
            CPersistentFrame* book = main ? main->child(ChildKind::AccountBook) : nullptr;
            if (auto* frame = book ? qobject_cast<CTrnFrame*>(book->view()) : nullptr)
                frame->view()->book().goToTransaction(trnNo);
        });
        return view;
    }

    CChartFrame* createGraphs(CKvDoc& doc, QWidget* parent)
    {
        auto* charts = new CChartFrame(doc, parent);
        // The converters are set before initialUpdate(), so they are already in place when the
        // first update runs.
        charts->setFontConversion(toQFont, fromQFont);
        charts->initialUpdate();
        QObject::connect(charts, &CChartFrame::activateAccountBook, charts, [charts] {
            if (auto* main = qobject_cast<CMainFrame*>(charts->window()))
                main->activateChild(ChildKind::AccountBook);
        });
        QObject::connect(charts, &CChartFrame::helpRequested, charts, [charts](int topic) {
            if (auto* main = qobject_cast<CMainFrame*>(charts->window()))
                main->showHelp(topic);
        });
        return charts;
    }

    /// A chart link of the summary pane: the graphs window comes to the front (maximized when the
    /// account book is) and shows that chart of the account.
    void showAccountChart(CTrnFrame* book, const QString& chart, int accountNo)
    {
        auto* main = qobject_cast<CMainFrame*>(book->window());
        CPersistentFrame* graphs = main ? main->child(ChildKind::Graphs) : nullptr;
        auto* charts = graphs ? qobject_cast<CChartFrame*>(graphs->view()) : nullptr;
        // Leaves before any window is touched when the graphs window or its view does not exist;
        // this link does not create one.
        if (!charts)
            return;
        // The account book's state is read before the graphs window is activated, so the switch
        // itself cannot influence the answer.
        CPersistentFrame* bookWindow = main->child(ChildKind::AccountBook);
        if (bookWindow && bookWindow->isMaximized())
            graphs->showMaximized();
        // The window comes to the front first, and then the chart is selected in it.
        main->activateChild(ChildKind::Graphs);
        charts->showAccountChart(accountNo, chart.toStdString());
    }

} // namespace

// Returns a new view with parent as its owner. Kinds without a branch of their own fall through to
// the blank page, so the result is not null for any kind.
QWidget* createChildView(ChildKind kind, CKvDoc& doc, QWidget* parent)
{
    if (kind == ChildKind::AccountBook) {
        auto* frame = new CTrnFrame(doc, parent);
        // Goto Account, Date Range and the accounts bar's menu are the main window's commands.
        QObject::connect(frame, &CTrnFrame::mainCommand, frame, [frame](int id) {
            if (auto* main = qobject_cast<CMainFrame*>(frame->window()))
                main->runCommand(id);
        });
        // The frame asks for the state of a main window command through this callback. Outside a
        // main window the answer is false, which matches the handler above dropping the command
        // there.
        frame->setMainCommandAvailable([frame](int id) {
            auto* main = qobject_cast<CMainFrame*>(frame->window());
            return main && main->commandState(id).enabled;
        });
        frame->pane()->setChartLinksEnabled(true);
        QObject::connect(frame->pane(), &CTrnTopPane::chartRequested, frame,
                         [frame](const QString& chart, int accountNo) { showAccountChart(frame, chart, accountNo); });
        frame->setViewFontSource([&doc] { return toQFont(doc.viewFont()); });
        // Comes last, once the signals, the availability check and the font source are connected,
        // so that anything start() triggers finds them in place.
        frame->start();
        return frame;
    }
    if (kind == ChildKind::AccountSummaries) {
        auto* view = new CAccSumView(doc, parent);
        view->setViewFontSource([&doc] { return toQFont(doc.viewFont()); });
        routeCommands(view);
        // Runs after the font source and the command routing are set, so the first update can
        // already use them.
        view->initialUpdate();
        return view;
    }
    if (kind == ChildKind::NetWorth) {
        auto* view = new CNetWorthView(doc, parent);
        routeCommands(view);
        view->initialUpdate();
        return view;
    }
    // Search results get no initialUpdate() here, unlike the summaries, net worth and graphs
    // views.
    if (kind == ChildKind::SearchResults)
        return createSearchResults(doc, parent);
    if (kind == ChildKind::Graphs)
        return createGraphs(doc, parent);
    return emptyView(kind, parent);
}

} // namespace kestrava

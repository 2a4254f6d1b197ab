#include "AppIcon.h"
#include "CKvApp.h"
#include "CMainFrame.h"
#include "QtSettingsStore.h"
#include "QtUserInterface.h"
#include "app/ProgramUsage.h"
#include "core/Clock.h"
#include "core/ui/QtLocale.h"
#include "exchange/ui/StatementFileAssociation.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

/// "--quit-after SECONDS" (for the package test): after that time every open dialog is closed and
/// then the main window, as a user would; taken off the arguments so that they stay a database path.
int takeQuitAfter(QStringList& arguments)
{
    const qsizetype at = arguments.indexOf("--quit-after");
    if (at < 0 || at + 1 >= arguments.size())
        return 0;
    const int seconds = arguments.at(at + 1).toInt();
    arguments.remove(at, 2);
    return seconds;
}

void quitAfter(int seconds, kestrava::CKvApp& app, const bool& running)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&app, &running, timer] {
        timer->setInterval(200);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        else if (running)
            app.mainFrame().close();
    });
    timer->start(seconds * 1000);
}

} // namespace

int main(int argc, char* argv[])
{
    // --help and --version answer before Qt looks for a display, so they work on a bare terminal.
    if (const auto text = kestrava::informationRequested(std::vector<std::string>(argv + 1, argv + argc),
                                                         QT_STRINGIFY(KESTRAVA_VERSION))) {
        std::cout << *text;
        return std::cout.flush() ? 0 : 1;
    }

    QApplication application(argc, argv);
    QApplication::setOrganizationName(kestrava::QtSettingsStore::kOrganisation);
    QApplication::setApplicationName(kestrava::QtSettingsStore::kApplication);
    QApplication::setWindowIcon(kestrava::appIcon());

    kestrava::QtSettingsStore::moveLegacySettings();
    kestrava::QtSettingsStore settings;

    const QTimeZone realZone = kestrava::QtLocale::switchToGmt();

    kestrava::QtUserInterface ui;
    const kestrava::QtLocale locale(QLocale::system(), realZone);
    const kestrava::SystemClock clock;
    kestrava::CKvApp app(settings, ui, locale, clock);
    app.setDemoWhenEmpty(true);
    app.setStatementAssociation(
        std::make_unique<kestrava::StatementFileAssociation>(QCoreApplication::applicationFilePath()));
    QStringList arguments = QApplication::arguments().mid(1);
    bool running = false;
    if (const int seconds = takeQuitAfter(arguments); seconds > 0)
        quitAfter(seconds, app, running);
    if (!app.start(kestrava::CKvApp::parseCommandLine(arguments)))
        return 0;
    running = true;
    const int result = QApplication::exec();
    settings.sync();
    return result;
}

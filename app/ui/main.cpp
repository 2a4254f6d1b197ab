#include "AppIcon.h"
#include "CKvApp.h"
#include "QtLocale.h"
#include "QtSettingsStore.h"
#include "QtUserInterface.h"
#include "core/Clock.h"
#include "exchange/ui/StatementFileAssociation.h"

#include <QApplication>

#include <ctime>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(kestrava::QtSettingsStore::kOrganisation);
    QApplication::setApplicationName(kestrava::QtSettingsStore::kApplication);
    QApplication::setWindowIcon(kestrava::appIcon());

    kestrava::QtSettingsStore::moveLegacySettings();
    kestrava::QtSettingsStore settings;

    // Every date of the program is GMT; only "local now" needs the real zone, noted before the switch.
    const QTimeZone realZone = kestrava::QtLocale::noteRealTimeZone();
    qputenv("TZ", "GMT0");
    ::tzset();

    kestrava::QtUserInterface ui;
    const kestrava::QtLocale locale(QLocale::system(), realZone);
    const kestrava::SystemClock clock;
    kestrava::CKvApp app(settings, ui, locale, clock);
    app.setDemoWhenEmpty(true);
    app.setStatementAssociation(
        std::make_unique<kestrava::StatementFileAssociation>(QCoreApplication::applicationFilePath()));
    if (!app.start(kestrava::CKvApp::parseCommandLine(QApplication::arguments().mid(1))))
        return 0;
    const int result = QApplication::exec();
    settings.sync();
    return result;
}

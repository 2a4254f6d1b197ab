#pragma once

#include "tests/app/AppTestSupport.h"

#include "app/ui/CKvApp.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CPersistentFrame.h"
#include "app/ui/QtSettingsStore.h"
#include "app/ui/QtUserInterface.h"
#include "tests/support/TempDir.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QSettings>
#include <QTest>

#include <functional>
#include <memory>

#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << '(' << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}

namespace kestrava::test {

/// Lets events run until the condition holds; false after the time limit. Qt's QTRY macros end a
/// failing GoogleTest test silently: wait with ASSERT_TRUE(eventually(...)) instead.
inline bool eventually(const std::function<bool()>& condition, int limitMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

/// Clears the user settings of the program (under the tests' own config folder).
inline void clearSettings()
{
    for (const char* organisation : { QtSettingsStore::kOrganisation, QtSettingsStore::kLegacyOrganisation }) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation, QtSettingsStore::kApplication);
        settings.clear();
        settings.sync();
    }
}

/// The application with its main window, on 10 June 2005, with fresh settings.
class AppUiFixture : public ::testing::Test
{
protected:
    AppUiFixture()
        : clock(gmtDate(2005, 6, 10, 12))
        , locale(StaticLocale::enUS())
    {
        clearSettings();
        settings = std::make_unique<QtSettingsStore>();
    }

    ~AppUiFixture() override
    {
        app.reset();
        settings.reset();
        clearSettings();
    }

    CKvApp& startApp(const CKvApp::CommandLine& line = {})
    {
        app = std::make_unique<CKvApp>(*settings, ui, locale, clock);
        EXPECT_TRUE(app->start(line));
        return *app;
    }

    std::string makeDatabase(const std::string& name)
    {
        const std::string path = dir.file(name);
        EXPECT_TRUE(makeDemoDatabase(path, clock));
        return path;
    }

    CMainFrame& frame() { return app->mainFrame(); }

    TempDir dir;
    FixedClock clock;
    StaticLocale locale;
    QtUserInterface ui;
    std::unique_ptr<QtSettingsStore> settings;
    std::unique_ptr<CKvApp> app;
};

} // namespace kestrava::test

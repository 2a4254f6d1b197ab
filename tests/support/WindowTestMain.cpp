// The main of every window test program: windows run headless, and the settings, data and sockets
// of each run live in a temporary home of their own, so parallel runs never meet and the real
// user's files are never touched.
#include "app/ui/QtSettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" }) {
        const QString folder = home.path() + '/' + variable;
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(folder));
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(kestrava::QtSettingsStore::kOrganisation);
    QApplication::setApplicationName(kestrava::QtSettingsStore::kApplication);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

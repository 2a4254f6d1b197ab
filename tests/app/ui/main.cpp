#include "app/ui/QtSettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Windows run headless, and the settings, data and sockets of the tests live in a folder of their own.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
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

// The statement association as the launchers read it: the desktop file the program writes is
// opened by xdg-open without a desktop environment (which reads Exec by itself), by gio and by
// mimeopen, and each starts the program with "-X" and the statement. A small script stands in for
// the program and notes the arguments it was given.
#include "exchange/ui/StatementFileAssociation.h"

#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kestrava;
using namespace kestrava::test;

namespace {

class StatementLaunchersTest : public ::testing::TestWithParam<const char*>
{
protected:
    /// A stand-in for the program at `path` that writes its arguments, one a line, to the record.
    void makeProgram(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << ".part'\nmv '" << record
                            << ".part' '" << record << "'\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    /// Associates the statements with the program at `path` as the program itself does, with the
    /// tools run to the end before the launchers look.
    void associate(const std::string& path)
    {
        const StatementFileAssociation association(
            QString::fromStdString(path), [](const QString& program, const QStringList& arguments, QString* output) {
                QProcess process;
                process.start(program, arguments);
                if (!process.waitForFinished(20000))
                    return false;
                if (output)
                    *output = QString::fromUtf8(process.readAllStandardOutput());
                return process.exitCode() == 0;
            });
        ASSERT_TRUE(association.write());
    }

    /// Runs the launcher on the statement with no desktop environment in sight and gives what the
    /// program was started with.
    std::string launch(const std::vector<QString>& command)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                  "GNOME_DESKTOP_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY", "BROWSER" })
            environment.remove(name);
        // A display without a desktop: xdg-open then reads the desktop file itself (it opens nothing
        // on the display, so none need be running).
        environment.insert("DISPLAY", ":77");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(command.front(), QStringList(command.begin() + 1, command.end()));
        EXPECT_TRUE(process.waitForFinished(20000));
        launcherOutput = process.readAll().toStdString();
        // gio starts the program and returns at once: wait for its note.
        for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
            QThread::msleep(50);
        return readFile(record);
    }

    TempDir dir;
    const std::string record = dir.file("arguments.txt");
    const std::string statement = dir.file("statement.ofx");
    std::string launcherOutput;
};

TEST_P(StatementLaunchersTest, EachLauncherStartsTheProgramWithTheStatement)
{
    const QString launcher = GetParam();
    const QString tool = launcher == "xdg-open" ? "xdg-open" : launcher == "gio" ? "gio" : "mimeopen";
    if (QStandardPaths::findExecutable(tool).isEmpty() || QStandardPaths::findExecutable("xdg-mime").isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    std::ofstream(statement) << "OFXHEADER:100\nDATA:OFXSGML\n<OFX>\n</OFX>\n";
    // A path that needs no quoting, and one with a blank, which the desktop entry quotes. xdg-open
    // 1.1 without a desktop takes quotes in Exec literally, so no quoted form reaches it at all.
    std::vector<std::string> programs { dir.file("bin/kestrava") };
    if (launcher != "xdg-open")
        programs.push_back(dir.file("Kestrava App/kestrava"));
    for (const std::string& program : programs) {
        std::filesystem::remove(record);
        makeProgram(program);
        associate(program);
        std::vector<QString> command { tool };
        if (launcher == "gio")
            command.push_back("open");
        if (launcher == "mimeopen")
            command.push_back("-n");
        command.push_back(QString::fromStdString(statement));
        const std::string arguments = launch(command);
        EXPECT_EQ(arguments, "-X\n" + statement + "\n") << program << "\n" << launcherOutput;
    }
}

INSTANTIATE_TEST_SUITE_P(Launchers, StatementLaunchersTest, ::testing::Values("xdg-open", "gio", "mimeopen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param == std::string("xdg-open") ? "XdgOpen" : info.param);
                         });

} // namespace

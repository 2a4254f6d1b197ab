/*
 * Starts the built program as a child process once for each spelling of the version and help
 * options and checks its standard output, its exit code and that standard error stays empty. The
 * child gets the test's own environment without the variables that lead Qt to a display, so the
 * answer has to come without a window system.
 */
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace kestrava::test {
namespace {

    TEST(ProgramInformationTest, VersionAndHelpAnswerWithoutADisplay)
    {
        const struct
        {
            QStringList arguments;
            QString begins;
        } cases[] {
            { { "--version" }, "kestrava " QT_STRINGIFY(KESTRAVA_VERSION) "\n" },
            { { "-V" }, "kestrava " QT_STRINGIFY(KESTRAVA_VERSION) "\n" },
            { { "--help" }, "usage: kestrava [DATABASE]\n" },
            { { "-h" }, "usage: kestrava [DATABASE]\n" },
        };
        for (const auto& c : cases) {
            // A terminal with no display at all: Qt would stop at once without one, so an answer
            // shows that the options are read before it looks.
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // QT_QPA_PLATFORM goes too: a test run that sets it to a headless platform would let
            // the child start Qt and hide options that are read too late.
            for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
                environment.remove(name);
            process.setProcessEnvironment(environment);
            process.start(KESTRAVA_EXE, c.arguments);
            // Also false when the program could not be started at all; the assertion then ends the
            // test, so the remaining options are not tried.
            ASSERT_TRUE(process.waitForFinished(30000)) << c.arguments.join(' ').toStdString();
            const QString out = QString::fromUtf8(process.readAllStandardOutput());
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.arguments.join(' ').toStdString();
            EXPECT_EQ(process.exitCode(), 0) << c.arguments.join(' ').toStdString();
            // Only the start is compared, so the help may go on after its usage line, while the
            // newline in the expected text still pins the end of the first line.
            EXPECT_TRUE(out.startsWith(c.begins)) << out.toStdString();
            EXPECT_TRUE(process.readAllStandardError().isEmpty());
        }
    }

} // namespace
} // namespace kestrava::test

/*
 * Starts a calculator program or raises the one started last. Only its process id is remembered
 * between calls; once that process is gone, the candidates are tried again in order.
 */
#include "SystemCalculator.h"
#include "WindowRaise.h"

#include "core/UserInterface.h"

#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>

namespace kestrava {

namespace {

    bool stillRuns(qint64 pid)
    {
        // Signal 0 delivers nothing and only tests for the process. The check for a positive id is
        // needed because kill() with 0, the initial value, addresses the caller's own process
        // group.
        return pid > 0 && ::kill(pid_t(pid), 0) == 0;
    }

} // namespace

SystemCalculator::SystemCalculator()
    : m_raise(raiseWindowsOfProcess)
{
}

void SystemCalculator::bringUp(UserInterface& ui)
{
    if (stillRuns(m_started)) {
        // Never a second one: the running one comes to the front where the window system allows it.
        if (m_raise)
            m_raise(m_started);
        return;
    }
    for (const char* name : { "gnome-calculator", "kcalc", "galculator", "qalculate-qt", "xcalc" }) {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            continue;
        qint64 pid = 0;
        if (QProcess::startDetached(program, {}, QString(), &pid)) {
            m_started = pid;
            return;
        }
    }
    ui.showMessage("No calculator program was found. Install gnome-calculator, kcalc, galculator, "
                   "qalculate-qt or xcalc.");
}

} // namespace kestrava

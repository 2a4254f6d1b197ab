/*
 * Makes the program the user's desktop handler for OFX and QFX files, after asking. offer() leads:
 * it stops if offers were turned off or the association already holds, otherwise shows the dialog
 * and on OK calls write(). External tools are started through m_runner, so the runner passed to
 * the constructor can replace them all.
 */
#include "StatementFileAssociation.h"

#include "CQfxFileTypeDlg.h"
#include "exchange/StatementAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace kestrava {

namespace {

    namespace association = StatementAssociation;

    // Without an output pointer the program runs detached, and true means only that it started.
    // With one, the call blocks for up to 3 seconds for the start and 5 for the end, and true
    // requires exit code 0.
    bool runProgram(const QString& program, const QStringList& arguments, QString* output)
    {
        if (!output)
            return QProcess::startDetached(program, arguments);
        QProcess process;
        process.start(program, arguments, QIODevice::ReadOnly);
        if (!process.waitForStarted(3000) || !process.waitForFinished(5000))
            return false;
        *output = QString::fromUtf8(process.readAllStandardOutput());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    bool writeFile(const QString& path, const std::string& text)
    {
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        // QSaveFile writes to a temporary file and puts it in place on commit(), so an existing
        // file survives a failed write. A write error makes commit() return false, which is why
        // write() is not checked.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(text.data(), qint64(text.size()));
        return file.commit();
    }

} // namespace

// An empty runner is replaced by runProgram, so m_runner can be called without a test.
StatementFileAssociation::StatementFileAssociation(QString programPath, Runner runner)
    : m_program(std::move(programPath))
    , m_runner(runner ? std::move(runner) : Runner(runProgram))
{
}

QString StatementFileAssociation::dataFolder()
{
    // This folder belongs to the user, so registering needs no administrator rights.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString StatementFileAssociation::desktopFilePath() const
{
    return dataFolder() + "/applications/" + association::kDesktopFileName;
}

QString StatementFileAssociation::mimeFilePath() const
{
    return dataFolder() + "/mime/packages/" + association::kMimeFileName;
}

bool StatementFileAssociation::isAssociated() const
{
    QString handler;
    // The runner may have filled the output before reporting failure, so it is cleared and counts
    // as no handler.
    if (!m_runner("xdg-mime", { "query", "default", association::kQfxType }, &handler))
        handler.clear();
    QFile desktop(desktopFilePath());
    // A missing or unreadable desktop file is compared as empty text.
    const QByteArray text = desktop.open(QIODevice::ReadOnly) ? desktop.readAll() : QByteArray();
    return association::pointsAt(handler.toStdString(), text.toStdString(), m_program.toStdString());
}

bool StatementFileAssociation::write() const
{
    if (!writeFile(desktopFilePath(), association::desktopFile(m_program.toStdString()))
        || !writeFile(mimeFilePath(), association::mimeTypes()))
        return false;
    // Both files must be in place before these tools start, since the tools work from them. Their
    // results are ignored: true means that the files were written, even where a tool is not
    // installed.
    m_runner("update-mime-database", { dataFolder() + "/mime" }, nullptr);
    m_runner("update-desktop-database", { dataFolder() + "/applications" }, nullptr);
    m_runner("xdg-mime", { "default", association::kDesktopFileName, association::kOfxType, association::kQfxType },
             nullptr);
    return true;
}

void StatementFileAssociation::offer(SettingsStore& settings, QWidget* parent) const
{
    // The stored setting is tested first, which spares starting xdg-mime when offers are off.
    if (association::offersStopped(settings) || isAssociated())
        return;
    CQfxFileTypeDlg dialog(parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The choice is kept before anything else happens.
    association::setOffersStopped(settings, dialog.doNotAskAgain());
    // Cancel with the box ticked thus stops later offers without writing a file.
    if (ok)
        write();
}

} // namespace kestrava

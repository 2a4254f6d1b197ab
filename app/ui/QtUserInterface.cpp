/*
 * Puts the program's questions, messages, status texts and progress on screen through Qt. Message
 * boxes go through ask, which shows their text as plain text over the topmost modal window. Waits
 * and operations are counted, so they may nest, and each begin needs its matching end. The
 * outermost busy level starts with a clear cancel flag and clears it again when it ends, so a
 * cancel must be read before then.
 */
#include "QtUserInterface.h"

#include "CMainFrame.h"
#include "storage/DatabaseOptions.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace kestrava {

namespace {

    const char* const kCaption = "Kestrava";

} // namespace

void QtUserInterface::setMainFrame(CMainFrame* frame)
{
    m_frame = frame;
}

QWidget* QtUserInterface::dialogParent() const
{
    // An open modal dialog comes first, so that a box raised from it lies above it and not behind.
    // Without one the main frame is the parent, which may be null.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_frame.data();
}

int QtUserInterface::ask(QMessageBox::Icon icon, const std::string& text, int buttons) const
{
    QMessageBox box(icon, kCaption, QString::fromStdString(text), QMessageBox::StandardButtons(buttons),
                    dialogParent());
    // Texts carry names and paths from the data and from files: never markup, never a link.
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

void QtUserInterface::showMessage(const std::string& text)
{
    ask(QMessageBox::Warning, text, QMessageBox::Ok);
}

void QtUserInterface::showNotice(const std::string& text)
{
    ask(QMessageBox::Information, text, QMessageBox::Ok);
}

bool QtUserInterface::askOkCancel(const std::string& text)
{
    return ask(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtUserInterface::askYesNo(const std::string& text)
{
    // Closing the box without a choice counts as No, just as it counts as Cancel in askOkCancel.
    return ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtUserInterface::askPassword(const std::string& prompt)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle("Enter Password");
    dialog.setLabelText(QString::fromStdString(prompt));
    if (auto* label = dialog.findChild<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setTextEchoMode(QLineEdit::Password);
    // The same limit as where the password is set, so that every password that can be set can be typed.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMaxLength(int(DatabaseOptions::kMaxPassword));
    // No value means that the user cancelled, which differs from an empty password confirmed with
    // OK.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

void QtUserInterface::setStatus(const std::string& text)
{
    if (m_frame) {
        if (text.empty() || text == "Ready")
            m_frame->resetStatusText();
        else
            m_frame->setStatusText(QString::fromStdString(text));
    }
    // Lets the new text be painted, and a click on cancel come in, while a long operation holds
    // the thread.
    processEvents();
}

void QtUserInterface::setProgress(long long done, long long total)
{
    // A total of 0 or less gives 0 instead of a division by zero; 50 of 200 gives 25, and
    // fractions are dropped.
    const int percent = total > 0 ? int(done * 100 / total) : 0;
    if (m_frame)
        m_frame->setProgress(busy() ? percent : 0);
    processEvents();
}

void QtUserInterface::processEvents()
{
    QCoreApplication::processEvents();
}

void QtUserInterface::beginWait()
{
    // Qt stacks override cursors, so only the outermost wait sets one and only its end restores
    // it.
    if (m_cursors++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    enterBusy();
}

void QtUserInterface::endWait()
{
    // An end without a begin is ignored, so the count cannot fall below 0.
    if (m_cursors == 0)
        return;
    if (--m_cursors == 0)
        QApplication::restoreOverrideCursor();
    leaveBusy();
}

void QtUserInterface::beginOperation()
{
    // Counts as busy like a wait, but leaves the cursor alone.
    enterBusy();
}

void QtUserInterface::endOperation()
{
    leaveBusy();
}

void QtUserInterface::requestCancel()
{
    if (busy())
        m_cancel = true;
}

void QtUserInterface::enterBusy()
{
    // A nested level keeps a cancel already requested: after a cancel at level 1, going to 2 and
    // back to 1 leaves it set, and only reaching 0 clears it.
    if (m_busy++ == 0)
        m_cancel = false;
    if (m_frame)
        m_frame->busyChanged();
}

void QtUserInterface::leaveBusy()
{
    if (m_busy == 0)
        return;
    if (--m_busy == 0) {
        m_cancel = false;
        if (m_frame)
            m_frame->setProgress(0);
    }
    if (m_frame)
        m_frame->busyChanged();
}

} // namespace kestrava

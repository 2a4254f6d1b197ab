#include "QtUserInterface.h"

#include "CMainFrame.h"
#include "storage/DatabaseOptions.h"

#include <QApplication>
#include <QInputDialog>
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
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_frame.data();
}

void QtUserInterface::showMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::Warning, kCaption, QString::fromStdString(text), QMessageBox::Ok, dialogParent());
    box.exec();
}

void QtUserInterface::showNotice(const std::string& text)
{
    QMessageBox box(QMessageBox::Information, kCaption, QString::fromStdString(text), QMessageBox::Ok, dialogParent());
    box.exec();
}

bool QtUserInterface::askOkCancel(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, kCaption, QString::fromStdString(text),
                    QMessageBox::Ok | QMessageBox::Cancel, dialogParent());
    return box.exec() == QMessageBox::Ok;
}

bool QtUserInterface::askYesNo(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, kCaption, QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                    dialogParent());
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> QtUserInterface::askPassword(const std::string& prompt)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle("Enter Password");
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextEchoMode(QLineEdit::Password);
    // The same limit as where the password is set, so that every password that can be set can be typed.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMaxLength(int(DatabaseOptions::kMaxPassword));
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
    processEvents();
}

void QtUserInterface::setProgress(long long done, long long total)
{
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
    if (m_busy++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_frame)
        m_frame->busyChanged();
}

void QtUserInterface::endWait()
{
    if (m_busy == 0)
        return;
    if (--m_busy == 0) {
        QApplication::restoreOverrideCursor();
        if (m_frame)
            m_frame->setProgress(0);
    }
    if (m_frame)
        m_frame->busyChanged();
}

} // namespace kestrava

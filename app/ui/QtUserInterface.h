#pragma once

#include "core/UserInterface.h"

#include <QMessageBox>
#include <QPointer>

class QWidget;

namespace kestrava {

class CMainFrame;

/// Message boxes captioned "Kestrava", the main window's status text and progress pane, the wait
/// cursor with the application's busy count, and pending events.
class QtUserInterface final : public UserInterface
{
public:
    void setMainFrame(CMainFrame* frame);

    void showMessage(const std::string& text) override;
    void showNotice(const std::string& text) override;
    bool askOkCancel(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::string> askPassword(const std::string& prompt) override;
    void setStatus(const std::string& text) override;
    void setProgress(long long done, long long total) override;
    void processEvents() override;
    void beginWait() override;
    void endWait() override;
    void beginOperation() override;
    void endOperation() override;
    bool busy() const override { return m_busy > 0; }
    bool cancelRequested() const override { return m_cancel; }

    /// Long operations under way.
    int busyCount() const { return m_busy; }
    /// Whether one of them shows the wait cursor (the others ask as they go, with their own Cancel).
    bool waiting() const { return m_cursors > 0; }
    /// The Cancel of the long operation under way (nothing when none runs).
    void requestCancel();

private:
    QWidget* dialogParent() const;
    int ask(QMessageBox::Icon icon, const std::string& text, int buttons) const;
    void enterBusy();
    void leaveBusy();

    QPointer<CMainFrame> m_frame;
    int m_busy = 0;
    int m_cursors = 0;
    bool m_cancel = false;
};

} // namespace kestrava

#pragma once

#include <optional>
#include <string>

namespace kestrava {

/// Everything the program says to its user passes through here: the windows implement it with Qt,
/// the command-line tool with stderr, and tests with a scripted fake that records every text.
class UserInterface
{
public:
    virtual ~UserInterface() = default;

    /// A message box with an OK button.
    virtual void showMessage(const std::string& text) = 0;
    /// A message box with an OK button that tells, rather than warns (the windows show it with
    /// the information icon).
    virtual void showNotice(const std::string& text) { showMessage(text); }
    /// An OK/Cancel question with the question icon; true on OK.
    virtual bool askOkCancel(const std::string& text) = 0;
    /// A Yes/No question; true on Yes.
    virtual bool askYesNo(const std::string& text) = 0;
    /// Asks for a password without echo; nothing when the user cancels.
    virtual std::optional<std::string> askPassword(const std::string& prompt) = 0;

    /// Status-bar text until "Ready" is set again.
    virtual void setStatus(const std::string& text) = 0;
    void resetStatus() { setStatus("Ready"); }
    /// Share of a long operation; total 0 hides the progress pane.
    virtual void setProgress(long long done, long long total) = 0;
    /// Lets pending window events run during long work.
    virtual void processEvents() = 0;

    /// Wait cursor around long operations; calls nest.
    virtual void beginWait() { }
    virtual void endWait() { }
};

/// Shows the wait cursor for the lifetime of the object.
class WaitCursor
{
public:
    explicit WaitCursor(UserInterface& ui)
        : m_ui(ui)
    {
        m_ui.beginWait();
    }
    ~WaitCursor() { m_ui.endWait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    UserInterface& m_ui;
};

} // namespace kestrava

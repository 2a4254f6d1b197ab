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

    /// Wait cursor around long operations; calls nest. The program is busy while one is up.
    virtual void beginWait() { }
    virtual void endWait() { }
    /// A long operation that asks its user as it goes (no wait cursor over its questions); calls
    /// nest. The program is busy while one is under way.
    virtual void beginOperation() { }
    virtual void endOperation() { }
    /// Whether a long operation is under way: nothing else may change the data meanwhile.
    virtual bool busy() const { return false; }
    /// Whether the user asked to stop the long operation under way. An operation that can stop
    /// looks at it between its steps and then takes its failure path, which leaves things as before.
    virtual bool cancelRequested() const { return false; }
};

/// The windows let a control marked with this property (a Cancel button: a true value) take the user's
/// clicks while an operation runs; everything else of the windows open before it waits.
inline constexpr const char* kWorksWhileBusyProperty = "kestravaWorksWhileBusy";

/// Keeps the program busy for the lifetime of the object, without the wait cursor.
class OperationScope
{
public:
    explicit OperationScope(UserInterface& ui)
        : m_ui(ui)
    {
        m_ui.beginOperation();
    }
    ~OperationScope() { m_ui.endOperation(); }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

private:
    UserInterface& m_ui;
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

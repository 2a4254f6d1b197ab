#pragma once

#include "core/UserInterface.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

namespace kestrava::cli {

/// The user interface of the command-line tool: messages go to stderr one per line, questions
/// are answered Cancel unless --yes was given, status and progress show only on a terminal.
class CliUserInterface final : public UserInterface
{
public:
    CliUserInterface(std::ostream& err, bool assumeYes, bool interactive);

    void showMessage(const std::string& text) override;
    bool askOkCancel(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::string> askPassword(const std::string& prompt) override;
    void setStatus(const std::string& text) override;
    void setProgress(long long done, long long total) override;
    void processEvents() override { }

    /// The password to answer the first prompt with (read from standard input).
    void setPresetPassword(std::string password) { m_preset = std::move(password); }
    /// The preset password when no prompt used it.
    std::optional<std::string> takePresetPassword() { return std::exchange(m_preset, std::nullopt); }
    int messageCount() const { return m_messages; }

private:
    std::ostream& m_err;
    bool m_yes;
    bool m_interactive;
    std::optional<std::string> m_preset;
    int m_messages = 0;
};

} // namespace kestrava::cli

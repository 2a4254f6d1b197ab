#pragma once

#include "core/UserInterface.h"

#include <string>

namespace kestrava::test {

/// Says nothing and gives every question the same answer, for fuzzers and benchmarks that must never
/// wait on a user. The last message is kept for a benchmark's error report.
class SilentUserInterface final : public UserInterface
{
public:
    explicit SilentUserInterface(bool answer = false)
        : m_answer(answer)
    {
    }

    void showMessage(const std::string& text) override { lastMessage = text; }
    bool askOkCancel(const std::string&) override { return m_answer; }
    bool askYesNo(const std::string&) override { return m_answer; }
    std::optional<std::string> askPassword(const std::string&) override { return std::nullopt; }
    void setStatus(const std::string&) override { }
    void setProgress(long long, long long) override { }
    void processEvents() override { }

    std::string lastMessage;

private:
    bool m_answer;
};

} // namespace kestrava::test

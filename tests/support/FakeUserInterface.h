#pragma once

#include "core/UserInterface.h"

#include <deque>
#include <string>
#include <vector>

namespace kestrava::test {

/// A scripted user: records every message and status text, and answers questions from a script
/// that holds the expected question texts in order. A question that is not scripted fails the test.
class FakeUserInterface : public UserInterface
{
public:
    enum class Kind
    {
        OkCancel,
        YesNo,
        Password
    };

    /// Expect this question next and give this answer.
    void expectOkCancel(const std::string& text, bool answer);
    void expectYesNo(const std::string& text, bool answer);
    /// Expect a password prompt; nothing = Cancel.
    void expectPassword(const std::string& prompt, std::optional<std::string> answer);

    void showMessage(const std::string& text) override;
    /// Kept among the messages, in order, and also in `notices`: the ones told with the
    /// information icon.
    void showNotice(const std::string& text) override
    {
        notices.push_back(text);
        showMessage(text);
    }
    bool askOkCancel(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::string> askPassword(const std::string& prompt) override;
    void setStatus(const std::string& text) override;
    void setProgress(long long done, long long total) override;
    void processEvents() override { ++eventsProcessed; }
    void beginWait() override { ++waitDepth; }
    void endWait() override { --waitDepth; }
    void beginOperation() override { ++operationDepth; }
    void endOperation() override { --operationDepth; }
    bool busy() const override { return waitDepth > 0 || operationDepth > 0; }
    /// The user presses Cancel once cancelAfterEvents pending-event calls have run (-1: never).
    bool cancelRequested() const override { return cancelAfterEvents >= 0 && eventsProcessed >= cancelAfterEvents; }

    /// True when every scripted question was asked.
    bool scriptDone() const { return m_script.empty(); }
    /// Returns and forgets the messages shown so far.
    std::vector<std::string> takeMessages();

    std::vector<std::string> messages;
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    std::vector<std::string> statuses;
    std::vector<std::pair<long long, long long>> progress;
    int eventsProcessed = 0;
    int waitDepth = 0;
    int operationDepth = 0;
    int cancelAfterEvents = -1;

private:
    struct Step
    {
        Kind kind;
        std::string text;
        bool answer = false;
        std::optional<std::string> password;
    };
    Step next(Kind kind, const std::string& text);
    std::deque<Step> m_script;
};

} // namespace kestrava::test

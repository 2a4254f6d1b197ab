/*
 * Plays the user's part from a queue of steps: the expect calls append to it, and each ask call
 * logs its question, takes the front step through next() and returns the part of it that fits. A
 * mismatch is recorded as a test failure, but the code under test still gets an answer and runs
 * on.
 */
#include "FakeUserInterface.h"

#include <gtest/gtest.h>

namespace kestrava::test {

void FakeUserInterface::expectOkCancel(const std::string& text, bool answer)
{
    m_script.push_back({ Kind::OkCancel, text, answer, std::nullopt });
}

void FakeUserInterface::expectYesNo(const std::string& text, bool answer)
{
    m_script.push_back({ Kind::YesNo, text, answer, std::nullopt });
}

void FakeUserInterface::expectPassword(const std::string& prompt, std::optional<std::string> answer)
{
    m_script.push_back({ Kind::Password, prompt, false, std::move(answer) });
}

void FakeUserInterface::showMessage(const std::string& text)
{
    messages.push_back(text);
}

FakeUserInterface::Step FakeUserInterface::next(Kind kind, const std::string& text)
{
    questions.push_back(text);
    // With no step left, the made-up one carries false and no password, so the question counts as
    // refused or cancelled.
    if (m_script.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return { kind, text, false, std::nullopt };
    }
    Step step = m_script.front();
    m_script.pop_front();
    // The step is already off the queue here, so a mismatch uses it up and the next question is
    // compared with the step after it.
    EXPECT_EQ(step.text, text) << "a different question was asked";
    EXPECT_EQ(int(step.kind), int(kind)) << "question of another kind: " << text;
    return step;
}

bool FakeUserInterface::askOkCancel(const std::string& text)
{
    return next(Kind::OkCancel, text).answer;
}

bool FakeUserInterface::askYesNo(const std::string& text)
{
    return next(Kind::YesNo, text).answer;
}

std::optional<std::string> FakeUserInterface::askPassword(const std::string& prompt)
{
    return next(Kind::Password, prompt).password;
}

void FakeUserInterface::setStatus(const std::string& text)
{
    statuses.push_back(text);
}

void FakeUserInterface::setProgress(long long done, long long total)
{
    progress.emplace_back(done, total);
}

std::vector<std::string> FakeUserInterface::takeMessages()
{
    // The swap leaves messages empty for the next call; notices is not touched.
    std::vector<std::string> taken;
    taken.swap(messages);
    return taken;
}

} // namespace kestrava::test

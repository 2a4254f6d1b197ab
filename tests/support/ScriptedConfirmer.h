#pragma once

#include "core/TransactionConfirmer.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kestrava::test {

/// Answers the Confirm Transaction question from a script; each step may change the values first.
/// A question beyond the script fails the test and is answered Cancel, unless the test says how every
/// unscripted question is to be answered.
class ScriptedConfirmer final : public TransactionConfirmer
{
public:
    using Edit = std::function<void(ConfirmValues&)>;

    void expect(ConfirmAnswer answer, Edit edit = {}) { m_script.push_back({ answer, std::move(edit) }); }

    ScriptedConfirmer() = default;
    /// Every question is answered so, except those scripted with expect().
    explicit ScriptedConfirmer(ConfirmAnswer otherwise)
        : m_otherwise(otherwise)
    {
    }

    ConfirmAnswer confirm(ConfirmValues& values) override
    {
        shown.push_back(values);
        if (m_script.empty() && m_otherwise)
            return *m_otherwise;
        if (m_script.empty()) {
            ADD_FAILURE() << "Confirm Transaction asked for \"" << values.item << "\" without a scripted answer";
            return ConfirmAnswer::Cancel;
        }
        Step step = std::move(m_script.front());
        m_script.pop_front();
        if (step.answer == ConfirmAnswer::Ok && step.edit)
            step.edit(values);
        return step.answer;
    }

    bool scriptDone() const { return m_script.empty(); }
    /// The values as each question showed them.
    std::vector<ConfirmValues> shown;

private:
    struct Step
    {
        ConfirmAnswer answer;
        Edit edit;
    };
    std::deque<Step> m_script;
    std::optional<ConfirmAnswer> m_otherwise;
};

} // namespace kestrava::test

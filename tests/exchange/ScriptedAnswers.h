#pragma once

#include "core/TransactionConfirmer.h"
#include "exchange/ImportAccountChooser.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kestrava::test {

/// Answers the import account chooser with the accounts it is given, in order (the last one
/// again when they run out), and remembers what it was asked.
class ScriptedChooser : public ImportAccountChooser
{
public:
    struct Question
    {
        std::string name;
        AccountType type = 0;
    };

    AccountRecord* chooseAccount(std::string_view name, AccountType type,
                                 const std::optional<std::string>&) override
    {
        asked.push_back({std::string(name), type});
        if (answers.empty())
            return nullptr;
        AccountRecord* answer = answers.front();
        if (answers.size() > 1)
            answers.pop_front();
        return answer;
    }

    std::deque<AccountRecord*> answers;
    std::vector<Question> asked;
};

/// Answers the Confirm Transaction question from a script; an OK step may change the values.
class ScriptedConfirmer : public TransactionConfirmer
{
public:
    struct Step
    {
        ConfirmAnswer answer;
        std::function<void(ConfirmValues&)> change;
    };

    ConfirmAnswer confirm(ConfirmValues& values) override
    {
        asked.push_back(values);
        if (steps.empty())
            return ConfirmAnswer::Cancel;
        Step step = steps.front();
        steps.pop_front();
        if (step.answer == ConfirmAnswer::Ok && step.change)
            step.change(values);
        return step.answer;
    }

    std::deque<Step> steps;
    std::vector<ConfirmValues> asked;
};

} // namespace kestrava::test

#pragma once

#include "exchange/ImportAccountChooser.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace kestrava::test {

/// Answers the import account chooser from a list of accounts, in order (the last one again when
/// they run out; none when the list is empty), or with `card` for credit-card statements when set,
/// and remembers every question.
class ScriptedChooser final : public ImportAccountChooser
{
public:
    struct Question
    {
        std::string name;
        AccountType type = 0;
        std::string accountNumber; ///< "-" when the question named none
        bool operator==(const Question&) const = default;
    };

    AccountRecord* chooseAccount(std::string_view name, AccountType type,
                                 const std::optional<std::string>& accountNumber) override
    {
        asked.push_back({ std::string(name), type, accountNumber.value_or("-") });
        if (type == 'V' && card)
            return card;
        if (answers.empty())
            return nullptr;
        AccountRecord* answer = answers.front();
        if (answers.size() > 1)
            answers.pop_front();
        return answer;
    }

    std::deque<AccountRecord*> answers;
    AccountRecord* card = nullptr;
    std::vector<Question> asked;
};

} // namespace kestrava::test

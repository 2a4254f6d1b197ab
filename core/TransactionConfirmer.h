#pragma once

#include "DateValue.h"

#include <cstdint>
#include <string>

namespace kestrava {

/// The values of one transaction as the "Confirm Transaction" question shows them. The user may
/// change all of them except the date before answering OK.
struct ConfirmValues
{
    DateValue date = 0; ///< shown read-only
    std::int16_t acc = 0; ///< owning account; 0 shows as an empty name, an unknown number as "?"
    std::int16_t src_acc = 0; ///< source account, may be BUDGET or ASSET
    std::uint32_t check_no = 0; ///< the caller cuts it to 16 bits
    std::string item; ///< at most 60 characters
    double debit = 0;
    double credit = 0;
};

enum class ConfirmAnswer
{
    Ok,
    Skip,
    Cancel
};

/// Asks the user to confirm (and possibly change) one transaction before it is stored: the
/// scheduled transactions and the QIF import both ask it. The windows show the Confirm Transaction
/// dialog; the command-line tool and the tests answer without a window.
class TransactionConfirmer
{
public:
    virtual ~TransactionConfirmer() = default;
    /// On Ok the values hold what the user confirmed, with both accounts naming real accounts
    /// that differ; on Skip and Cancel they are left as given.
    virtual ConfirmAnswer confirm(ConfirmValues& values) = 0;
};

/// Gives the same answer every time and changes nothing: what an unattended run needs
/// (Ok for "yes to everything", Skip otherwise).
class FixedAnswerConfirmer final : public TransactionConfirmer
{
public:
    explicit FixedAnswerConfirmer(ConfirmAnswer answer)
        : m_answer(answer)
    {
    }
    ConfirmAnswer confirm(ConfirmValues&) override
    {
        ++m_asked;
        return m_answer;
    }
    int asked() const { return m_asked; }

private:
    ConfirmAnswer m_answer;
    int m_asked = 0;
};

} // namespace kestrava

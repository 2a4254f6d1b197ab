/*
 * Tests the filled fields of a bulk change without applying them: one function returns the first
 * problem as text, the other shows that text and reduces it to yes or no.
 */
#include "ModifyFieldsCheck.h"

#include "CommandDialogs.h"
#include "core/AmountReading.h"
#include "core/Formats.h"
#include "core/NumberReading.h"
#include "core/UserInterface.h"

namespace kestrava {

std::string modifyFieldsProblem(const ModifyFields& fields, const Formats& formats)
{
    // Empty fields are skipped. The check number is tested before debit and credit, so with
    // several bad fields only the earliest is reported.
    if (!fields.checkNumber.empty() && !readCheckNumber(fields.checkNumber))
        return checkNumberMessage();
    for (const std::string* amount : { &fields.debit, &fields.credit })
        if (!amount->empty() && !formats.readAmount(*amount))
            return std::string(kAmountFieldMessage);
    return {};
}

bool modifyFieldsRead(const ModifyFields& fields, const Formats& formats, UserInterface& ui)
{
    const std::string problem = modifyFieldsProblem(fields, formats);
    if (problem.empty())
        return true;
    ui.showMessage(problem);
    return false;
}

} // namespace kestrava

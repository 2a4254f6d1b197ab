#pragma once

#include <string>

namespace kestrava {

class Formats;
class UserInterface;
struct ModifyFields;

/// Why the fields typed into Modify Selected cannot be applied (a check number, debit or credit that
/// does not read), or "" when every filled field reads. Checked before anything changes.
std::string modifyFieldsProblem(const ModifyFields& fields, const Formats& formats);
/// Whether the fields read; the first that does not is told. What the dialog asks on OK.
bool modifyFieldsRead(const ModifyFields& fields, const Formats& formats, UserInterface& ui);

} // namespace kestrava

#pragma once

#include <string>

namespace kestrava {

class Formats;
struct ModifyFields;

/// Why the fields typed into Modify Selected cannot be applied (a check number, debit or credit that
/// does not read), or "" when every filled field reads. Checked before anything changes.
std::string modifyFieldsProblem(const ModifyFields& fields, const Formats& formats);

} // namespace kestrava

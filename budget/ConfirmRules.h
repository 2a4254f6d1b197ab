#pragma once

#include <string>
#include <string_view>

namespace kestrava {

class AccountTable;

/// The checks of OK in the Confirm Transaction question, in their order: the source name, then the
/// account name must find an account, the two must differ, and no funds may move between an
/// Income or Asset account and an Expense account. The message of the first that fails, or "".
std::string confirmAccountsProblem(AccountTable& accounts, std::string_view accountName, std::string_view sourceName);

} // namespace kestrava

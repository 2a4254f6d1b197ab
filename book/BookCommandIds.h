#pragma once

#include "resources/CommandIds.h"

namespace kestrava {

/// The account book's commands under the names the book code uses; the numbers are the program's
/// one command table, so a command routed by the main window reaches the same handler.
namespace bookcmd {
    using namespace cmd;
    constexpr int Copy = cmd::EditCopy;
    constexpr int Paste = cmd::EditPaste;
    constexpr int Undo = cmd::EditUndo;
} // namespace bookcmd

} // namespace kestrava

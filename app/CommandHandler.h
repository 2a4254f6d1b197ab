#pragma once

#include <string>

namespace kestrava {

class PrintableView;

/// Enable and check state of a command.
struct CommandState
{
    bool enabled = false;
    bool checked = false;
    /// A menu text that follows the state (Undo, the other account); empty keeps the menu's own.
    std::string text = {};
};

/// Something that answers commands by number: the views of the child windows implement it, and the
/// main window asks the active view first, then handles what the view leaves.
class CommandHandler
{
public:
    virtual ~CommandHandler() = default;
    /// Fills the state and returns true when this handler owns the command.
    virtual bool commandState(int id, CommandState& state) = 0;
    /// Runs the command; false when this handler does not own it.
    virtual bool runCommand(int id) = 0;
    /// The account name the "Select Account" dialog opens with; empty leaves the choice to the main window.
    virtual std::string gotoAccountPreset() { return {}; }
    /// What File > Print prints in this window; none leaves it to the view itself (when it is printable).
    virtual PrintableView* printable() { return nullptr; }
};

} // namespace kestrava

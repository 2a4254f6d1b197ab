#pragma once

namespace kestrava {

/// The entry state machine of the account book. Idle, Adding, Editing and SplitEntry last until the
/// user acts; NextMember, BeginSplit and Aborting are steps run inside one commit or abort.
enum class EntryMode
{
    Idle,
    Adding,
    Editing,
    SplitEntry,
    NextMember,
    BeginSplit,
    Aborting,
};

/// What ends the entry of one cell: finish_entry's keys.
enum class FinishKey
{
    Keep = -1,
    Leave = 0,
    Tab = 9,
    Enter = 13,
};

} // namespace kestrava

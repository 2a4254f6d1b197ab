#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

/// An entry proposed for the typed part of a combo's text: the typed part keeps its letter case
/// and `rest` (the remainder of the entry) is added after it, selected.
struct Completion
{
    int entry = -1; ///< index in the list, -1 when nothing completes
    std::string rest;
};

/// The type-ahead rules of AutoCompleteCombo as pure functions over the combo's entries. Letter
/// case is ignored when matching (ASCII folding, like every name comparison of the program).
class CompletionRules
{
public:
    /// After an edit: completes only when the caret is at the end and the typed text grew since the
    /// previous change, so deleting characters never completes again. Lengths count characters.
    static Completion complete(const std::vector<std::string>& entries, std::string_view typed, bool caretAtEnd,
                               std::size_t typedLength, std::size_t previousLength);
    /// The first entry from `from` on that begins with the typed part; -1 when none.
    static int firstMatch(const std::vector<std::string>& entries, std::string_view typed, int from = 0);
    /// Up: the nearest entry before `current` that begins with the typed part; `current` when none.
    static int previousMatch(const std::vector<std::string>& entries, std::string_view typed, int current);
    /// Down: the next entry after `current` that begins with the typed part, searching on from the
    /// list start past the end; `current` when there is no other.
    static int nextMatch(const std::vector<std::string>& entries, std::string_view typed, int current);
    /// What follows the typed part in the entry ("" when the entry is not longer).
    static std::string restOf(std::string_view entry, std::string_view typed);
};

} // namespace kestrava

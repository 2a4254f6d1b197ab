/*
 * Finds the list entry that continues the typed text, ignoring case, and steps between matching
 * entries. Completion and the forward step both search through firstMatch, and results depend only
 * on the arguments.
 */
#include "CompletionRules.h"

#include "core/TextUtil.h"

namespace kestrava {

Completion CompletionRules::complete(const std::vector<std::string>& entries, std::string_view typed, bool caretAtEnd,
                                     std::size_t typedLength, std::size_t previousLength)
{
    Completion result;
    // Only text that grew is completed: deleting from 5 characters to 4 must not bring the removed
    // ending back.
    if (!caretAtEnd || typedLength <= previousLength || typed.empty())
        return result;
    result.entry = firstMatch(entries, typed);
    if (result.entry >= 0)
        result.rest = restOf(entries[std::size_t(result.entry)], typed);
    return result;
}

int CompletionRules::firstMatch(const std::vector<std::string>& entries, std::string_view typed, int from)
{
    for (int i = std::max(from, 0); i < int(entries.size()); ++i) {
        if (startsWithNoCase(entries[std::size_t(i)], typed))
            return i;
    }
    return -1;
}

int CompletionRules::previousMatch(const std::vector<std::string>& entries, std::string_view typed, int current)
{
    // Searches strictly before current and, unlike nextMatch, stays there instead of wrapping.
    for (int i = std::min(current, int(entries.size())) - 1; i >= 0; --i) {
        if (startsWithNoCase(entries[std::size_t(i)], typed))
            return i;
    }
    return current;
}

int CompletionRules::nextMatch(const std::vector<std::string>& entries, std::string_view typed, int current)
{
    const int found = firstMatch(entries, typed, current + 1);
    if (found >= 0)
        return found;
    // This pass can reach current again, so a sole match returns its own index.
    const int wrapped = firstMatch(entries, typed, 0);
    return wrapped >= 0 ? wrapped : current;
}

std::string CompletionRules::restOf(std::string_view entry, std::string_view typed)
{
    return entry.size() > typed.size() ? std::string(entry.substr(typed.size())) : std::string();
}

} // namespace kestrava

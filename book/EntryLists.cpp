#include "EntryLists.h"

#include "core/AccountTable.h"
#include "core/ReadAhead.h"
#include "core/TextUtil.h"
#include "core/TransactionRecord.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace kestrava {

namespace {

    bool leftOut(char current, char other)
    {
        if (current == 'I' || current == 'A')
            return other == 'V' || other == 'E';
        if (current == 'E' || current == 'V')
            return other == 'A';
        return false;
    }

    std::string folded(std::string_view text)
    {
        std::string result(text);
        for (char& c : result)
            c = foldCase(c);
        return result;
    }

} // namespace

std::vector<std::string> EntryLists::accountList(const AccountTable& table, const AccountRecord& current)
{
    std::vector<std::string> names;
    if (current.type == 'A')
        names.emplace_back("ASSET");
    names.emplace_back("SPLIT");
    for (const AccountRecord* account : table.range()) {
        if (!leftOut(current.type, account->type))
            names.emplace_back(shownText(account->name));
    }
    names.emplace_back("BUDGET");
    return names;
}

std::vector<std::string> EntryLists::subCategoryList(const AccountRecord& current)
{
    // Keyed by the folded text: the entries beginning with a text follow it directly in this order,
    // so each row costs one lookup even in an account of many thousand rows.
    std::set<std::string> keys;
    std::vector<std::string> kept;
    // A text met before was kept or left out then and would be again: most rows repeat a few
    // sub-categories, and these cost a hash lookup instead of a folded copy and a tree search.
    std::unordered_set<std::string_view> seen;
    const std::vector<TransactionRecord*>& rows = current.trns;
    std::string buffer;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        readAhead(rows, i, offsetof(TransactionRecord, sub_cat));
        const std::string_view stored = fieldText(rows[i]->sub_cat);
        if (stored.empty() || !seen.insert(stored).second)
            continue;
        const std::string_view text = decodedText(stored, buffer);
        std::string key = folded(text);
        auto next = keys.lower_bound(key);
        if (next != keys.end() && next->compare(0, key.size(), key) == 0)
            continue;
        keys.insert(key);
        kept.emplace_back(text);
    }
    std::sort(kept.begin(), kept.end(),
              [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    return kept;
}

void EntryLists::addSubCategory(std::vector<std::string>& list, std::string_view text)
{
    if (text.empty())
        return;
    const std::string key = folded(text);
    for (const std::string& entry : list) {
        if (folded(entry).compare(0, key.size(), key) == 0)
            return;
    }
    const auto place = std::upper_bound(list.begin(), list.end(), text, [](std::string_view a, const std::string& b) {
        return compareNoCase(a, b) < 0;
    });
    list.emplace(place, text);
}

} // namespace kestrava

#include "ItemIndex.h"

#include "ReadAhead.h"
#include "TextUtil.h"
#include "TransactionRecord.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace kestrava {

ItemIndex& ItemIndex::operator=(const ItemIndex&)
{
    clear();
    return *this;
}

ItemIndex::ItemIndex(ItemIndex&& other) noexcept
    : m_rows(std::move(other.m_rows))
    , m_longer(std::move(other.m_longer))
    , m_size(other.m_size)
    , m_built(other.m_built)
    , m_ordered(other.m_ordered)
{
    other.clear();
}

ItemIndex& ItemIndex::operator=(ItemIndex&& other) noexcept
{
    if (this != &other) {
        m_rows = std::move(other.m_rows);
        m_longer = std::move(other.m_longer);
        m_size = other.m_size;
        m_built = other.m_built;
        m_ordered = other.m_ordered;
        other.clear();
    }
    return *this;
}

std::uint64_t ItemIndex::keyOf(std::string_view item)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kKeyLength; ++i)
        key = (key << 8) | (i < item.size() ? static_cast<unsigned char>(item[i]) : 0u);
    return key;
}

std::uint64_t ItemIndex::longerKey(std::string_view item, std::size_t length)
{
    // The length is part of the key: a whole item of ten characters and the first ten of a longer
    // one are different entries.
    const std::size_t used = length == kWholeItem ? item.size() : length;
    return std::hash<std::string_view> {}(item.substr(0, used)) ^ (std::uint64_t(length + 1) * 0x9E3779B97F4A7C15ull);
}

void ItemIndex::build(const Rows& rows)
{
    clear();
    m_built = true;
    m_ordered = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        readAhead(rows, i, offsetof(TransactionRecord, item));
        file(*rows[i]);
    }
}

void ItemIndex::clear()
{
    m_rows.clear();
    m_longer.clear();
    m_size = 0;
    m_built = false;
    m_ordered = false;
}

void ItemIndex::add(TransactionRecord& row)
{
    if (m_built)
        file(row);
}

void ItemIndex::remove(const TransactionRecord& row)
{
    if (m_built && !take(fieldText(row.item), row))
        takeAnywhere(row);
}

void ItemIndex::refile(const TransactionRecord& row, std::string_view previousItem, bool lastOfList, bool searchAll)
{
    if (!m_built || previousItem == fieldText(row.item))
        return;
    // A row filed under some other key (its item changed twice on the way) is found all the same;
    // a row that is not in the list stays out.
    TransactionRecord* found = take(previousItem, row);
    if (!found && searchAll)
        found = takeAnywhere(row);
    if (!found)
        return;
    file(*found);
    // Filed again at the end of its lists: in the list's order only when it is the list's last row.
    if (!lastOfList)
        m_ordered = false;
}

std::vector<const ItemIndex::Rows*> ItemIndex::candidates(std::string_view item) const
{
    std::vector<const Rows*> lists;
    const std::uint64_t key = keyOf(item);
    if (item.size() >= kKeyLength) {
        const auto found = m_rows.find(key);
        if (found != m_rows.end() && !found->second.empty())
            lists.push_back(&found->second);
        return lists;
    }
    // A short text: every key that begins with it (the keys of an account are its distinct
    // beginnings of items, far fewer than its rows).
    const unsigned shift = unsigned(8 * (kKeyLength - item.size()));
    for (const auto& [filed, rows] : m_rows) {
        if ((filed >> shift) == (key >> shift) && !rows.empty())
            lists.push_back(&rows);
    }
    return lists;
}

const ItemIndex::Rows* ItemIndex::sharing(std::string_view item, std::size_t length) const
{
    const auto found = m_longer.find(longerKey(item, length));
    return found == m_longer.end() || found->second.empty() ? nullptr : &found->second;
}

void ItemIndex::file(TransactionRecord& row)
{
    const std::string_view item = fieldText(row.item);
    m_rows[keyOf(item)].push_back(&row);
    ++m_size;
    for (const std::size_t length : kLongerLengths) {
        if (item.size() >= length)
            m_longer[longerKey(item, length)].push_back(&row);
    }
    m_longer[longerKey(item, kWholeItem)].push_back(&row);
}

namespace {

    /// Takes the row out of the list under the key, keeping the order of the others.
    TransactionRecord* takeFrom(std::unordered_map<std::uint64_t, ItemIndex::Rows>& lists, std::uint64_t key,
                                const TransactionRecord& row)
    {
        const auto found = lists.find(key);
        if (found == lists.end())
            return nullptr;
        ItemIndex::Rows& rows = found->second;
        // Recent rows change most: search from the end.
        const auto at = std::find(rows.rbegin(), rows.rend(), &row);
        if (at == rows.rend())
            return nullptr;
        TransactionRecord* taken = *at;
        rows.erase(std::next(at).base());
        if (rows.empty())
            lists.erase(found);
        return taken;
    }

} // namespace

TransactionRecord* ItemIndex::take(std::string_view item, const TransactionRecord& row)
{
    TransactionRecord* taken = takeFrom(m_rows, keyOf(item), row);
    if (!taken)
        return nullptr;
    --m_size;
    bool whole = true;
    for (const std::size_t length : kLongerLengths)
        whole = (item.size() < length || takeFrom(m_longer, longerKey(item, length), row)) && whole;
    whole = takeFrom(m_longer, longerKey(item, kWholeItem), row) && whole;
    if (!whole)
        m_ordered = false;
    return taken;
}

TransactionRecord* ItemIndex::takeAnywhere(const TransactionRecord& row)
{
    for (auto& [key, rows] : m_rows) {
        if (std::find(rows.begin(), rows.end(), &row) != rows.end()) {
            TransactionRecord* taken = takeFrom(m_rows, key, row);
            --m_size;
            // Filed under an item it no longer holds: where its longer entries are is not known, so
            // the searches stop trusting them until the next build.
            m_ordered = false;
            return taken;
        }
    }
    return nullptr;
}

} // namespace kestrava

#include "ItemIndex.h"

#include "ReadAhead.h"
#include "TextUtil.h"
#include "TransactionRecord.h"

#include <algorithm>

namespace kestrava {

ItemIndex& ItemIndex::operator=(const ItemIndex&)
{
    clear();
    return *this;
}

ItemIndex::ItemIndex(ItemIndex&& other) noexcept
    : m_rows(std::move(other.m_rows))
    , m_size(other.m_size)
    , m_built(other.m_built)
{
    other.clear();
}

ItemIndex& ItemIndex::operator=(ItemIndex&& other) noexcept
{
    if (this != &other) {
        m_rows = std::move(other.m_rows);
        m_size = other.m_size;
        m_built = other.m_built;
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

void ItemIndex::build(const Rows& rows)
{
    clear();
    m_built = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        readAhead(rows, i, offsetof(TransactionRecord, item));
        file(keyOf(fieldText(rows[i]->item)), *rows[i]);
    }
}

void ItemIndex::clear()
{
    m_rows.clear();
    m_size = 0;
    m_built = false;
}

void ItemIndex::add(TransactionRecord& row)
{
    if (m_built)
        file(keyOf(fieldText(row.item)), row);
}

void ItemIndex::remove(const TransactionRecord& row)
{
    if (m_built && !take(keyOf(fieldText(row.item)), row))
        takeAnywhere(row);
}

void ItemIndex::refile(const TransactionRecord& row, std::string_view previousItem)
{
    if (!m_built)
        return;
    const std::uint64_t before = keyOf(previousItem);
    const std::uint64_t now = keyOf(fieldText(row.item));
    if (before == now)
        return;
    // A row filed under some other key (its item changed twice on the way) is found all the same;
    // a row that is not in the list stays out.
    TransactionRecord* found = take(before, row);
    if (!found)
        found = takeAnywhere(row);
    if (found)
        file(now, *found);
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

void ItemIndex::file(std::uint64_t key, TransactionRecord& row)
{
    m_rows[key].push_back(&row);
    ++m_size;
}

TransactionRecord* ItemIndex::take(std::uint64_t key, const TransactionRecord& row)
{
    const auto found = m_rows.find(key);
    if (found == m_rows.end())
        return nullptr;
    Rows& rows = found->second;
    // Recent rows change most: search from the end. The order within a key means nothing.
    const auto at = std::find(rows.rbegin(), rows.rend(), &row);
    if (at == rows.rend())
        return nullptr;
    TransactionRecord* taken = *at;
    *at = rows.back();
    rows.pop_back();
    if (rows.empty())
        m_rows.erase(found);
    --m_size;
    return taken;
}

TransactionRecord* ItemIndex::takeAnywhere(const TransactionRecord& row)
{
    for (auto& [key, rows] : m_rows) {
        if (std::find(rows.begin(), rows.end(), &row) != rows.end())
            return take(key, row);
    }
    return nullptr;
}

} // namespace kestrava

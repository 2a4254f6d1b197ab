#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrava {

struct TransactionRecord;

/// The rows of one account's list filed by the first characters of their items, so that the search
/// for a similar item reads only the rows that can match instead of every row of the account.
/// Built from the list on first use, then kept in step with it by the account table (rows added
/// and removed) and the ledger (items changed). A copy starts unbuilt: it would not follow the
/// copied list.
class ItemIndex
{
public:
    /// The search compares at least this many characters of an item (all of a shorter one).
    static constexpr std::size_t kKeyLength = 7;
    using Rows = std::vector<TransactionRecord*>;

    ItemIndex() = default;
    ItemIndex(const ItemIndex&) { }
    ItemIndex& operator=(const ItemIndex&);
    ItemIndex(ItemIndex&& other) noexcept;
    ItemIndex& operator=(ItemIndex&& other) noexcept;
    ~ItemIndex() = default;

    bool built() const { return m_built; }
    /// The number of rows filed (a row listed twice counts twice).
    std::size_t size() const { return m_size; }
    /// Files every row of the list, replacing what was filed.
    void build(const Rows& rows);
    /// Forgets everything; the next search builds again.
    void clear();

    /// A row joined the list (nothing while the index is unbuilt).
    void add(TransactionRecord& row);
    /// A row left the list.
    void remove(const TransactionRecord& row);
    /// The row's item changed from previousItem to what it holds now.
    void refile(const TransactionRecord& row, std::string_view previousItem);

    /// The filed rows whose items begin with the first kKeyLength characters of the text, or with
    /// the whole text when it is shorter: every row that can share those characters with it.
    std::vector<const Rows*> candidates(std::string_view item) const;

    /// The first kKeyLength characters as one number, the first in the highest byte, zeros after
    /// a shorter text (an item holds no NUL).
    static std::uint64_t keyOf(std::string_view item);

private:
    void file(std::uint64_t key, TransactionRecord& row);
    /// Takes one entry of the row from under the key; none when it is not there.
    TransactionRecord* take(std::uint64_t key, const TransactionRecord& row);
    /// The same under whichever key holds it.
    TransactionRecord* takeAnywhere(const TransactionRecord& row);

    std::unordered_map<std::uint64_t, Rows> m_rows;
    std::size_t m_size = 0;
    bool m_built = false;
};

} // namespace kestrava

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
///
/// Besides the seven-character key, each row is filed by its first 10, 15 and 25 characters (when
/// its item is that long) and by its whole item. While ordered(), every filed list holds its rows in
/// the order of the account's list, so the latest row sharing a beginning is the last one filed
/// there: rows joining at the end of the list keep that order; a row placed amid the list, a sort,
/// or an item changed on a row that is not the last one loses it until the next build.
class ItemIndex
{
public:
    /// The search compares at least this many characters of an item (all of a shorter one).
    static constexpr std::size_t kKeyLength = 7;
    /// The longer beginnings filed, and the length that stands for the whole item.
    static constexpr std::size_t kLongerLengths[] = { 10, 15, 25 };
    static constexpr std::size_t kWholeItem = 0;
    using Rows = std::vector<TransactionRecord*>;

    ItemIndex() = default;
    ItemIndex(const ItemIndex&) { }
    ItemIndex& operator=(const ItemIndex&);
    ItemIndex(ItemIndex&& other) noexcept;
    ItemIndex& operator=(ItemIndex&& other) noexcept;
    ~ItemIndex() = default;

    bool built() const { return m_built; }
    /// Built, and every filed list in the order of the account's list.
    bool ordered() const { return m_built && m_ordered; }
    /// The list was reordered, or a row was placed amid it, behind the index's back.
    void markUnordered() { m_ordered = false; }
    /// The number of rows filed (a row listed twice counts twice).
    std::size_t size() const { return m_size; }
    /// Files every row of the list, replacing what was filed.
    void build(const Rows& rows);
    /// Forgets everything; the next search builds again.
    void clear();

    /// A row joined the end of the list (nothing while the index is unbuilt).
    void add(TransactionRecord& row);
    /// A row left the list.
    void remove(const TransactionRecord& row);
    /// The row's item changed from previousItem to what it holds now; lastOfList: the row is the
    /// last one of the list, so filing it at the end keeps the order. searchAll: a row not filed
    /// under previousItem may be filed under another item (its item changed twice on the way), so
    /// every list is searched; without it such a row is taken for one that is not in the list.
    void refile(const TransactionRecord& row, std::string_view previousItem, bool lastOfList, bool searchAll = true);

    /// The filed rows whose items begin with the first kKeyLength characters of the text, or with
    /// the whole text when it is shorter: every row that can share those characters with it.
    std::vector<const Rows*> candidates(std::string_view item) const;
    /// The filed rows whose items begin with the first `length` characters of the item (one of
    /// kLongerLengths, the item at least that long), or whose whole item is the item (kWholeItem).
    /// The lists are filed by a hash: a row of another beginning may be among them. None when empty.
    const Rows* sharing(std::string_view item, std::size_t length) const;

    /// The first kKeyLength characters as one number, the first in the highest byte, zeros after
    /// a shorter text (an item holds no NUL).
    static std::uint64_t keyOf(std::string_view item);

private:
    static std::uint64_t longerKey(std::string_view item, std::size_t length);
    void file(TransactionRecord& row);
    /// Takes one entry of the row from under the keys of the item; none when it is not there.
    TransactionRecord* take(std::string_view item, const TransactionRecord& row);
    /// The same under whichever keys hold it.
    TransactionRecord* takeAnywhere(const TransactionRecord& row);

    std::unordered_map<std::uint64_t, Rows> m_rows;
    std::unordered_map<std::uint64_t, Rows> m_longer;
    std::size_t m_size = 0;
    bool m_built = false;
    bool m_ordered = false;
};

} // namespace kestrava

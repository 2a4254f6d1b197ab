#pragma once

#include "core/ColumnSpec.h"

#include <array>
#include <string>
#include <vector>

namespace kestrava {

class AccountTable;
class Formats;
class SettingsStore;
struct AccountRecord;

/// The account summaries: one row per account in range whose type is shown, the columns the
/// user chose, and the six sorts. The totals are the accounts' range fields; nothing is summed here.
class AccountSummaries
{
public:
    static constexpr const char* kSection = "Account Summaries";
    static constexpr int kColumnCount = 8;
    static constexpr int kMaxRows = 200;
    /// Type letters in the order of the type filter's positions.
    static constexpr const char* kTypeOrder = "ABCEIV";

    /// Column ids.
    enum ColumnId
    {
        colName = 1,
        colType = 2,
        colStartBal = 3,
        colTotalBudgeted = 4,
        colBudgetAmount = 5,
        colCredit = 6,
        colDebit = 7,
        colEndBal = 8,
    };

    /// The eight columns in table order, with their screen widths.
    static const std::array<ColumnSpec, kColumnCount>& columnTable();

    // Settings ------------------------------------------------------------------------------------
    /// Reads "ShowFields" (missing flags count as shown) and "ShowTypes" (default "ABCEIV").
    void readSettings(const SettingsStore& settings);
    void writeSettings(SettingsStore& settings) const;

    // Shown columns and types ---------------------------------------------------------------------
    bool columnShown(int position) const { return m_show[std::size_t(position)]; }
    /// Toggles the column at position 1 to 7; the name column always stays.
    void toggleColumn(int position);
    /// The shown columns in table order.
    std::vector<ColumnSpec> visibleColumns() const;
    const std::string& typeFilter() const { return m_types; }
    bool typeShown(char type) const;
    void toggleType(char type);

    // Rows -----------------------------------------------------------------------------------------
    /// Every account in range whose type is shown (at most 200), sorted.
    void build(AccountTable& table);
    void sort(AccountTable& table);
    const std::vector<AccountRecord*>& rows() const { return m_rows; }
    /// The row of the account, or -1 when it is not listed.
    int rowOf(int accountNo) const;

    int sortKey() const { return m_sortKey; }
    bool descending() const { return m_descending; }
    void setSortKey(int key) { m_sortKey = key; }
    void setDescending(bool on) { m_descending = on; }
    /// A title click on a visible column by id: a second click on the same column turns the
    /// direction; true when the column sorts (its key is then set), false for Start Bal and Budget Amount.
    bool titleClick(int visibleColumn, int columnId);

    /// The text of a cell; End Bal shows "n/a" for an Income account.
    static std::string cellText(const AccountRecord& account, int columnId, const Formats& formats);
    /// End Bal below -0.005 is drawn red.
    static bool cellRed(const AccountRecord& account, int columnId);

private:
    std::array<bool, kColumnCount> m_show = { true, true, true, true, true, true, true, true };
    std::string m_types = kTypeOrder;
    std::vector<AccountRecord*> m_rows;
    int m_sortKey = 1;
    bool m_descending = false;
    /// The visible column of the previous title click (only one summaries window exists).
    int m_lastClicked = -1;
};

} // namespace kestrava

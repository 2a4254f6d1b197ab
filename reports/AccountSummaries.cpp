/*
 * Keeps the choice of columns and account types, collects the matching accounts as rows, and gives
 * each cell its text and colour. The rows are pointers to the table's records, so they are usable
 * only while those records stay in place. Changing the type filter does not touch the rows until
 * build runs again, and a title click only sets key and direction, which take effect with the next
 * sort.
 */
#include "reports/AccountSummaries.h"

#include "core/AccountTable.h"
#include "core/Formats.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"

#include <sstream>

namespace kestrava {

namespace {

    // A letter outside kTypeOrder gives npos, which fails the callers' check against
    // m_types.size().
    std::size_t typePosition(char type)
    {
        return std::string_view(AccountSummaries::kTypeOrder).find(type);
    }

} // namespace

const std::array<ColumnSpec, AccountSummaries::kColumnCount>& AccountSummaries::columnTable()
{
    // Shown flags go by position in this table, not by id: colBudgetAmount has id 5 but stands
    // before colTotalBudgeted with id 4.
    static const std::array<ColumnSpec, kColumnCount> table = { {
        { colName, 22, 25, 0, ColumnSpec::alignLeft, "Account Name" },
        { colType, 11, 15, 0, ColumnSpec::alignLeft, "Type" },
        { colStartBal, 12, 12, 0, ColumnSpec::alignRight, "Start Bal" },
        { colBudgetAmount, 16, 12, 0, ColumnSpec::alignRight, "Budget Amount" },
        { colTotalBudgeted, 16, 12, 0, ColumnSpec::alignRight, "Total Budgeted" },
        { colCredit, 12, 12, 0, ColumnSpec::alignRight, "Credit" },
        { colDebit, 12, 12, 0, ColumnSpec::alignRight, "Debit" },
        { colEndBal, 12, 12, 0, ColumnSpec::alignRight, "End Bal" },
    } };
    return table;
}

void AccountSummaries::readSettings(const SettingsStore& settings)
{
    m_show.fill(true);
    // Flags are matched by position, so "1 0" hides the type column and leaves the six columns
    // after it shown.
    std::istringstream flags(settings.getString(kSection, "ShowFields", ""));
    std::string word;
    for (std::size_t i = 0; i < m_show.size() && flags >> word; ++i)
        m_show[i] = word != "0";
    // The name column stays even when the stored flag is "0".
    m_show[0] = true;
    m_types = settings.getString(kSection, "ShowTypes", kTypeOrder);
    // Exactly six characters are kept, one for each letter of kTypeOrder; "AB" is padded with four
    // blanks.
    m_types.resize(6, ' ');
}

void AccountSummaries::writeSettings(SettingsStore& settings) const
{
    std::string flags;
    for (bool shown : m_show)
        flags += shown ? "1 " : "0 ";
    settings.setString(kSection, "ShowFields", flags);
    settings.setString(kSection, "ShowTypes", m_types);
}

void AccountSummaries::toggleColumn(int position)
{
    if (position >= 1 && position < kColumnCount)
        m_show[std::size_t(position)] = !m_show[std::size_t(position)];
}

std::vector<ColumnSpec> AccountSummaries::visibleColumns() const
{
    std::vector<ColumnSpec> columns;
    for (std::size_t i = 0; i < m_show.size(); ++i) {
        if (m_show[i])
            columns.push_back(columnTable()[i]);
    }
    return columns;
}

bool AccountSummaries::typeShown(char type) const
{
    const std::size_t position = typePosition(type);
    // A letter counts only at its own position, so a filter starting with "BA" shows neither A nor
    // B.
    return position < m_types.size() && m_types[position] == type;
}

void AccountSummaries::toggleType(char type)
{
    const std::size_t position = typePosition(type);
    // A hidden type leaves a blank, so the others keep their positions: hiding E turns "ABCEIV"
    // into "ABC IV".
    if (position < m_types.size())
        m_types[position] = m_types[position] == type ? ' ' : type;
}

void AccountSummaries::build(AccountTable& table)
{
    m_rows.clear();
    for (AccountRecord* account : table.range()) {
        // The limit counts listed rows in the table's range order and applies before sorting, so a
        // different sort never brings in accounts beyond it.
        if (int(m_rows.size()) >= kMaxRows)
            break;
        if (typeShown(account->type))
            m_rows.push_back(account);
    }
    sort(table);
}

void AccountSummaries::sort(AccountTable& table)
{
    // A key outside 1 to 6 sorts by key 1, while m_sortKey keeps its value.
    const int key = m_sortKey >= 1 && m_sortKey <= 6 ? m_sortKey : 1;
    table.sort(m_rows, AccountTable::SortKey(key), m_descending);
}

int AccountSummaries::rowOf(int accountNo) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->acc_no == accountNo)
            return int(i);
    }
    return -1;
}

bool AccountSummaries::titleClick(int visibleColumn, int columnId)
{
    // The direction turns even on a column that does not sort; a click on another column keeps the
    // current direction.
    if (visibleColumn == m_lastClicked)
        m_descending = !m_descending;
    m_lastClicked = visibleColumn;
    switch (columnId) {
    case colName:
        m_sortKey = 1;
        return true;
    case colType:
        m_sortKey = 2;
        return true;
    case colTotalBudgeted:
        m_sortKey = 3;
        return true;
    case colCredit:
        m_sortKey = 4;
        return true;
    case colDebit:
        m_sortKey = 5;
        return true;
    case colEndBal:
        m_sortKey = 6;
        return true;
    default:
        return false;
    }
}

std::string AccountSummaries::cellText(const AccountRecord& account, int columnId, const Formats& formats)
{
    switch (columnId) {
    case colName:
        return shownText(account.name);
    case colType:
        return typeName(account.type);
    case colStartBal:
        return formats.plainAmount(account.range_start_bal);
    case colBudgetAmount:
        return formats.plainAmount(account.budget_amt);
    case colTotalBudgeted:
        return formats.plainAmount(account.range_budget);
    case colCredit:
        return formats.plainAmount(account.range_credits);
    case colDebit:
        return formats.plainAmount(account.range_debits);
    case colEndBal:
        return account.type == 'I' ? "n/a" : formats.plainAmount(account.balance);
    default:
        return {};
    }
}

bool AccountSummaries::cellRed(const AccountRecord& account, int columnId)
{
    // The type is tested as in cellText, so that "n/a" is not drawn red.
    return columnId == colEndBal && account.type != 'I' && Formats::isRedAmount(account.balance);
}

} // namespace kestrava

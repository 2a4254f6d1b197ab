/*
 * Supplies the choices of the chart settings and the rules between them: list texts, date windows
 * and the check of which rows, columns and account go together. List positions and stored numbers
 * are plain integers, so the order of the name tables has to follow the enumerations in the
 * header. Date windows are built from month starts, each ending one second before the next period
 * begins. The functions keep no changing state and only report problems, leaving the settings as
 * they are.
 */
#include "ChartParameters.h"

#include "core/DateCalendar.h"

namespace kestrava {

namespace {

    DateValue dayStart(int year, int month)
    {
        // Lets callers pass the month before January or after December: month 13 of 2023 is
        // January 2024 and month 0 is December 2022. One year is carried at most, so month must
        // lie between -11 and 24.
        if (month > 12) {
            ++year;
            month -= 12;
        } else if (month < 1) {
            --year;
            month += 12;
        }
        return DateValue(calendar::secondsFromDate(year, month, 1));
    }

    bool isOneOf(int value, std::initializer_list<int> set)
    {
        for (int v : set) {
            if (v == value)
                return true;
        }
        return false;
    }

} // namespace

const std::array<const char*, 9>& chartRowNames()
{
    // Indexed by ChartRows: a new name must go in at the place of its number.
    static const std::array<const char*, 9> names = {
        "Total", "Budget vs Actual", "Income vs Budget", "Income vs Spent", "Months",
        "Years", "Income Accounts",  "Expense Accounts", "Ending Balance",
    };
    return names;
}

const std::array<const char*, 5>& chartColumnNames()
{
    static const std::array<const char*, 5> names = {
        "Expense Accounts", "Income Accounts", "Months", "Years", "Sub Categories",
    };
    return names;
}

const std::array<const char*, 7>& chartDateNames()
{
    static const std::array<const char*, 7> names = {
        "Year to Date",   "Last 12 Months", "Previous Year", "Current Month",
        "Previous Month", "All Dates",      "Custom Dates",
    };
    return names;
}

const std::array<ChartType, 8>& chartTypeOrder()
{
    // The place in this list is not the type's number: the first place holds Bar3DVertical, whose
    // number is 3. Use the element, never its index, as the type.
    static const std::array<ChartType, 8> order = {
        ChartType::Bar3DVertical,   ChartType::Line, ChartType::BarVertical,   ChartType::BarHorizontal,
        ChartType::Bar3DHorizontal, ChartType::Pie,  ChartType::GanttVertical, ChartType::GanttHorizontal,
    };
    return order;
}

const char* chartTypeName(ChartType type)
{
    switch (type) {
    case ChartType::Line:
        return "Line";
    case ChartType::BarVertical:
        return "Bar (Vertical)";
    case ChartType::BarHorizontal:
        return "Bar (Horizontal)";
    case ChartType::Bar3DVertical:
        return "3D Vert Bar";
    case ChartType::Bar3DHorizontal:
        return "3D Horiz Bar";
    case ChartType::GanttVertical:
        return "Gantt (Vertical)";
    case ChartType::GanttHorizontal:
        return "Gantt (Horizontal)";
    case ChartType::Pie:
        return "Pie";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

std::optional<ChartType> chartTypeOf(int number)
{
    // The cast does no checking of its own, so these limits must follow the enumeration when a
    // type is added.
    if (number < 0 || number > 7)
        return std::nullopt;
    return static_cast<ChartType>(number);
}

std::optional<DateRange> chartDatesOf(int choice, std::int64_t now)
{
    // For a now in March 2024, the year to date runs from 1 January to 29 February 2024, the last
    // 12 months from 1 March 2023 to 29 February 2024, and the current month to the last second of
    // 31 March.
    const CivilDateTime today = calendar::fromSeconds(now);
    const int y = today.year;
    const int m = today.month;
    switch (choice) {
    case DatesYearToDate:
        // In January the year so far is January itself; later it ends with the last whole month.
        return DateRange { dayStart(y, 1), dayStart(y, m == 1 ? 2 : m) - 1 };
    case DatesLast12Months:
        return DateRange { dayStart(y - 1, m), dayStart(y, m) - 1 };
    case DatesPreviousYear:
        return DateRange { dayStart(y - 1, 1), dayStart(y, 1) - 1 };
    case DatesCurrentMonth:
        return DateRange { dayStart(y, m), dayStart(y, m + 1) - 1 };
    case DatesPreviousMonth:
        return DateRange { dayStart(y, m - 1), dayStart(y, m) - 1 };
    case DatesAll:
        return DateRange {};
    default:
        return std::nullopt;
    }
}

std::string chartSettingsProblem(int columns, int rows, int account)
{
    // The checks run from general to particular, and the first failure decides the message.
    // Conflicts of rows and columns come before those of the account, as no choice of account
    // could settle them.
    const char* const conflicting = "Row and Column values are conflicting. Change one or the other.";
    const bool accountColumns = isOneOf(columns, { ColumnsExpenseAccounts, ColumnsIncomeAccounts });
    const bool timeColumns = isOneOf(columns, { ColumnsMonths, ColumnsYears });
    if ((timeColumns && isOneOf(rows, { RowsMonths, RowsYears }))
        || (accountColumns && isOneOf(rows, { RowsIncomeAccounts, RowsExpenseAccounts })))
        return conflicting;
    if ((columns == ColumnsIncomeAccounts && rows == RowsBudgetVsActual)
        || (accountColumns && isOneOf(rows, { RowsIncomeVsBudget, RowsIncomeVsSpent, RowsEndingBalance })))
        return conflicting;
    // One account cannot be combined with columns that are accounts themselves, nor with rows that
    // compare or list accounts.
    if (account != 0
        && (accountColumns
            || (isOneOf(columns, { ColumnsMonths, ColumnsYears, ColumnsSubCategories })
                && isOneOf(rows, { RowsIncomeVsBudget, RowsIncomeVsSpent, RowsIncomeAccounts, RowsExpenseAccounts }))))
        return "For these settings of Row and Column, 'Specific Account' must be set to -All Accounts-";
    if (account == 0 && columns == ColumnsSubCategories)
        return "For Sub Category reports you must specify a Specific Account";
    if (columns == ColumnsSubCategories && rows != RowsTotal)
        return "For Sub Category reports, the Row setting must be set to 'Total'";
    // Of the listed columns only months and years get this far with ending balances; the others
    // were turned away above.
    if (account == 0 && rows == RowsEndingBalance)
        return "For Ending Balance charts, you must select a Specific Account";
    return {};
}

bool chartExpenseTypeEnabled(int columns, int rows, char accountType)
{
    // Type 0 stands for all accounts, so the buttons stay usable without a specific account.
    return !isOneOf(rows, { RowsBudgetVsActual, RowsIncomeVsBudget, RowsIncomeVsSpent })
        && columns != ColumnsIncomeAccounts && (accountType == 0 || accountType == 'E');
}

} // namespace kestrava

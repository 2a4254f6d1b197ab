#pragma once

#include "ChartGrid.h"

#include "core/DateValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrava {

/// What the chart's rows (series) are: indexes of the "&Rows" list.
enum ChartRows : int
{
    RowsTotal = 0,
    RowsBudgetVsActual = 1,
    RowsIncomeVsBudget = 2,
    RowsIncomeVsSpent = 3,
    RowsMonths = 4,
    RowsYears = 5,
    RowsIncomeAccounts = 6,
    RowsExpenseAccounts = 7,
    RowsEndingBalance = 8,
};

/// What the chart's columns (categories) are: indexes of the "&Columns" list.
enum ChartColumns : int
{
    ColumnsExpenseAccounts = 0,
    ColumnsIncomeAccounts = 1,
    ColumnsMonths = 2,
    ColumnsYears = 3,
    ColumnsSubCategories = 4,
};

/// The date windows offered: indexes of the "&Dates" list.
enum ChartDates : int
{
    DatesYearToDate = 0,
    DatesLast12Months = 1,
    DatesPreviousYear = 2,
    DatesCurrentMonth = 3,
    DatesPreviousMonth = 4,
    DatesAll = 5,
    DatesCustom = 6,
};

/// What "amount" means for expense accounts. The first two are the numbers of the dialog's radio
/// buttons (and what favourites store); the other two arise only while a chart is computed.
enum ChartMode : int
{
    ModeSpending = 4, ///< spending between an expense account and real money or a credit card
    ModeBudgeted = 196, ///< "Amount &Budgeted"
    ModeSpent = 197, ///< "Amount &Spent"
    ModeEndingBalance = 198, ///< the balance at the end of the window
};

constexpr int kChartMaxRows = 36;
constexpr int kChartMaxColumns = 48;
constexpr int kChartMaxPieRows = 4;

/// The graphs window's settings of one chart.
struct ChartParameters
{
    int rows = RowsBudgetVsActual;
    int columns = ColumnsExpenseAccounts;
    int expenseMode = ModeSpent;
    ChartType type = ChartType::Bar3DVertical;
    int dates = DatesYearToDate;
    DateValue from = 0; ///< 0 = from the earliest transaction
    DateValue to = 0; ///< 0 = up to now
    std::string fromText;
    std::string toText;
    int account = 0; ///< acc_no of one account; 0 = all accounts
    bool showLegend = true;
    std::string favoriteName;
};

const std::array<const char*, 9>& chartRowNames();
const std::array<const char*, 5>& chartColumnNames();
const std::array<const char*, 7>& chartDateNames();
/// The chart types in the order the lists show them.
const std::array<ChartType, 8>& chartTypeOrder();
const char* chartTypeName(ChartType type);
/// The type of a stored number; none for a number that is no chart type.
std::optional<ChartType> chartTypeOf(int number);

/// The window of a dates choice relative to now (GMT): from at 00:00:00 of its first day, to one
/// second before the day after its last. "All Dates" gives 0 and 0; "Custom Dates" nothing.
std::optional<DateRange> chartDatesOf(int choice, std::int64_t now);

/// The first of the parameter dialog's checks that the settings fail, as the message it shows;
/// empty when they pass. account is the chosen acc_no (0 = all accounts).
std::string chartSettingsProblem(int columns, int rows, int account);

/// Whether the "Expense Type" radio buttons can be used: Rows is not a budget or income comparison,
/// Columns is not income accounts, and the account is all (type 0) or an expense account.
bool chartExpenseTypeEnabled(int columns, int rows, char accountType);

} // namespace kestrava

#pragma once

#include "budget/BudgetPrintLayout.h"

class QPrinter;

namespace kestrava {

/// Draws the budget printout on a printer: one twip per logical unit from the printable area's
/// top-left corner, every text in Arial at its character height.
class BudgetPrinter
{
public:
    /// Measures the row pitch on the printer, lays the pages out and prints them; false when the
    /// printer cannot be opened.
    static bool print(QPrinter& printer, const std::vector<AccountRecord*>& rows, const BudgetTotals& totals,
                      BudgetPrintSetup setup, const Formats& formats);
};

} // namespace kestrava

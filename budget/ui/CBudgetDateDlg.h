#pragma once

#include "core/DateValue.h"

#include "core/ui/TypedDateEdit.h"

#include <QDialog>

namespace kestrava {

class BudgetSetup;
class Formats;

/// "Create Budget Transactions": the day of the budget transactions. The picker starts on the first
/// of this month and keeps the current time of day; Create refuses a date outside the range and
/// stays open.
class CBudgetDateDlg final : public QDialog
{
    Q_OBJECT

public:
    CBudgetDateDlg(BudgetSetup& setup, const Formats& formats, QWidget* parent = nullptr);

    TypedDateEdit* picker() const { return m_picker; }
    /// The date chosen, with the time of day of the starting value.
    DateValue date() const;

    void accept() override;

private:
    BudgetSetup& m_setup;
    TypedDateEdit* m_picker;
    std::int64_t m_timeOfDay = 0;
};

} // namespace kestrava

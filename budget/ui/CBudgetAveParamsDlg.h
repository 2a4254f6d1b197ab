#pragma once

#include "budget/BudgetAverageParams.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace kestrava {

/// "Average Parameters": the interval, how far back, and whether to count only the intervals since
/// an account's first activity.
class CBudgetAveParamsDlg final : public QDialog
{
    Q_OBJECT

public:
    CBudgetAveParamsDlg(const BudgetAverageParams& params, QWidget* parent = nullptr);

    QComboBox* intervalList() const { return m_interval; }
    QComboBox* periodList() const { return m_period; }
    QCheckBox* limitBox() const { return m_limit; }
    /// The choices with the interval's label (valid after OK).
    BudgetAverageParams params() const;

signals:
    void helpRequested(int topic);

private:
    BudgetAverageParams m_params;
    QComboBox* m_interval;
    QComboBox* m_period;
    QCheckBox* m_limit;
};

} // namespace kestrava

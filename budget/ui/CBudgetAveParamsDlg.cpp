/*
 * Lets the user pick the interval, period and limit for the budget average. The constructor fills
 * both lists from the shared tables and selects by index, so a position in a list is also the
 * stored choice. The caller's parameters are not changed: the dialog works from a copy, and
 * params() builds the result from the controls on request. Help goes out as a signal with a topic
 * number.
 */
#include "CBudgetAveParamsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

CBudgetAveParamsDlg::CBudgetAveParamsDlg(const BudgetAverageParams& params, QWidget* parent)
    : QDialog(parent)
    , m_params(params)
    , m_interval(new QComboBox(this))
    , m_period(new QComboBox(this))
    , m_limit(new QCheckBox(QStringLiteral("Limit Period based on account activity"), this))
{
    setWindowTitle(QStringLiteral("Average Parameters"));
    setObjectName(QStringLiteral("budgetAveParamsDialog"));
    m_interval->setObjectName(QStringLiteral("interval"));
    m_period->setObjectName(QStringLiteral("period"));
    m_limit->setObjectName(QStringLiteral("limit"));
    // Entries keep the order of kBudgetIntervals; sorting the list would make an index stand for
    // another interval.
    for (const BudgetInterval& interval : kBudgetIntervals)
        m_interval->addItem(QString::fromLatin1(interval.text));
    for (const char* period : kBudgetPeriods)
        m_period->addItem(QString::fromLatin1(period));
    // Set after the lists are filled, since an empty list has no entry for an index to select.
    m_interval->setCurrentIndex(params.interval);
    m_period->setCurrentIndex(params.period);
    m_limit->setChecked(params.limit != 0);

    auto* group = new QGroupBox(QStringLiteral("Average Calculation Parameters"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Interval:"), m_interval);
    form->addRow(QStringLiteral("Period:"), m_period);
    auto* inside = new QVBoxLayout(group);
    inside->addLayout(form);
    inside->addWidget(m_limit);
    inside->addWidget(new QLabel(QStringLiteral("Note: Average is calculated using \"Period:\" value\n"
                                                "back from current \"From:\" range setting."),
                                 group));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A help-role button neither accepts nor rejects, so the dialog stays open.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(187); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

BudgetAverageParams CBudgetAveParamsDlg::params() const
{
    // Starts from the values passed in, so anything choose() does not set carries over.
    BudgetAverageParams chosen = m_params;
    chosen.choose(m_interval->currentIndex(), m_period->currentIndex(), m_limit->isChecked());
    return chosen;
}

} // namespace kestrava

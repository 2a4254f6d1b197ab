#include "CBudgetDateDlg.h"

#include "budget/BudgetSetup.h"
#include "core/Clock.h"
#include "core/Formats.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    constexpr std::int64_t kDay = 86400;

    QDate dateOf(std::int64_t seconds)
    {
        const std::int64_t days = seconds >= 0 ? seconds / kDay : (seconds - kDay + 1) / kDay;
        return QDate(1970, 1, 1).addDays(days);
    }

} // namespace

CBudgetDateDlg::CBudgetDateDlg(BudgetSetup& setup, const Formats& formats, QWidget* parent)
    : QDialog(parent)
    , m_setup(setup)
    , m_picker(new QDateEdit(this))
{
    setWindowTitle(QStringLiteral("Create Budget Transactions"));
    setObjectName(QStringLiteral("budgetDateDialog"));
    const std::int64_t start = setup.defaultBudgetDate();
    m_timeOfDay = ((start % kDay) + kDay) % kDay;
    m_picker->setObjectName(QStringLiteral("budgetDate"));
    m_picker->setDisplayFormat(formats.fixedMode() ? QStringLiteral("dd-MMM-yy")
                                                   : QLocale::system().dateFormat(QLocale::ShortFormat));
    m_picker->setCalendarPopup(true);
    m_picker->setDate(dateOf(start));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date for Transations:"), this));
    row->addWidget(m_picker, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* create = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    create->setObjectName(QStringLiteral("createButton"));
    create->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CBudgetDateDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

DateValue CBudgetDateDlg::date() const
{
    const QDate d = m_picker->date();
    return DateValue(secondsFromCivil(d.year(), d.month(), d.day()) + m_timeOfDay);
}

void CBudgetDateDlg::accept()
{
    if (m_setup.checkBudgetDate(date()))
        QDialog::accept();
}

} // namespace kestrava

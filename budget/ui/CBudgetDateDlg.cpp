/*
 * Asks for the day of the budget transactions and keeps a time of day beside it. The picker
 * supplies the day, while the time is taken once from the default date and added back in date().
 * Create reads the typed text, puts it into the picker and has BudgetSetup check the combined
 * value; it closes the dialog only if both the reading and the check succeed.
 */
#include "CBudgetDateDlg.h"

#include "budget/BudgetSetup.h"
#include "core/Clock.h"
#include "core/Formats.h"

#include "core/ui/TypedDateEdit.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    constexpr std::int64_t kDay = 86400;

} // namespace

CBudgetDateDlg::CBudgetDateDlg(BudgetSetup& setup, const Formats& formats, QWidget* parent)
    : QDialog(parent)
    , m_setup(setup)
    , m_picker(new TypedDateEdit(formats, this))
{
    setWindowTitle(QStringLiteral("Create Budget Transactions"));
    setObjectName(QStringLiteral("budgetDateDialog"));
    const std::int64_t start = setup.defaultBudgetDate();
    // Seconds into the day, 0 to 86399 even for a negative start: 34200 is 09:30, and -1 becomes
    // 86399.
    m_timeOfDay = ((start % kDay) + kDay) % kDay;
    m_picker->setObjectName(QStringLiteral("budgetDate"));
    m_picker->setDateValue(DateValue(start));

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
    // The picker's value is cut to its day first, so a time it carries is not added twice.
    return DateValue(std::int64_t(startOfDay(m_picker->date())) + m_timeOfDay);
}

void CBudgetDateDlg::accept()
{
    const std::optional<DateValue> typed = m_picker->readTypedDate();
    // Without a readable date the dialog stays open.
    if (!typed)
        return;
    // What was typed becomes the picker's date, so date() gives it.
    m_picker->setDateValue(*typed);
    if (m_setup.checkBudgetDate(date()))
        QDialog::accept();
}

} // namespace kestrava

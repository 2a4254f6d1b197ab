/*
 * Lets the user set the two ends of a date range, by typing dates or with a button for a common
 * range. The dialog starts from the document's range, where 0 stands for an open end, and keeps
 * its result in m_range, which changes only when the dialog is accepted. It does not write the
 * range back to the document; the caller reads it from range().
 */
#include "DateRangeDialog.h"

#include "app/CKvDoc.h"
#include "core/Clock.h"
#include "core/UserInterface.h"
#include "core/ui/TypedDateEdit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    // Stored times are read as UTC. In local time a value at midnight could fall on the day
    // before.
    QDate dateOf(std::int64_t seconds)
    {
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).date();
    }

} // namespace

DateRangeDialog::DateRangeDialog(CKvDoc& doc, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_range(doc.dateRange())
{
    setWindowTitle("Change Date Range");
    const QDate today = dateOf(doc.clock().now());
    // Midnight UTC on 1 January of the current year; any day in 2024 gives 1704067200.
    const auto firstOfYear
        = DateValue(QDateTime(QDate(today.year(), 1, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());

    auto* layout = new QVBoxLayout(this);
    auto* pickers = new QGridLayout;
    m_fromCheck = new QCheckBox("&From:", this);
    m_toCheck = new QCheckBox("&To:", this);
    m_fromCheck->setObjectName("fromCheck");
    m_toCheck->setObjectName("toCheck");
    // An open end still needs some date in its picker: the start of this year for From, today for
    // To.
    m_fromEdit = makePicker(m_range.from, firstOfYear);
    m_toEdit = makePicker(m_range.to, DateValue(doc.clock().now()));
    m_fromEdit->setObjectName("fromEdit");
    m_toEdit->setObjectName("toEdit");
    m_fromCheck->setChecked(m_range.from != 0);
    m_toCheck->setChecked(m_range.to != 0);
    // The boxes were set before their signals are connected, so the first enabled state has to be
    // copied by hand.
    m_fromEdit->setEnabled(m_fromCheck->isChecked());
    m_toEdit->setEnabled(m_toCheck->isChecked());
    connect(m_fromCheck, &QCheckBox::toggled, m_fromEdit, &QWidget::setEnabled);
    connect(m_toCheck, &QCheckBox::toggled, m_toEdit, &QWidget::setEnabled);
    pickers->addWidget(m_fromCheck, 0, 0);
    pickers->addWidget(m_fromEdit, 0, 1);
    pickers->addWidget(m_toCheck, 1, 0);
    pickers->addWidget(m_toEdit, 1, 1);
    layout->addLayout(pickers);
    layout->addWidget(new QLabel("Unchecked indicates earliest/latest", this));

    auto* quick = new QGroupBox("Quick date range selection", this);
    auto* grid = new QGridLayout(quick);
    const std::pair<QuickRange, const char*> buttons[] = {
        { QuickRange::DefaultRange, "Default Range" }, { QuickRange::EarliestLatest, "Earliest/Latest" },
        { QuickRange::CurrentMonth, "Current Month" }, { QuickRange::LastMonth, "Last Month" },
        { QuickRange::YearToDate, "Year to Date" },    { QuickRange::LastYear, "Last Year" },
    };
    int index = 0;
    for (const auto& [which, text] : buttons) {
        auto* button = new QPushButton(text, quick);
        button->setObjectName(QString("quick%1").arg(int(which)));
        // With auto default on, Enter could press one of these buttons, and that would close the
        // dialog with its range.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, which = which] { chooseQuick(which); });
        // Two buttons to a row: index 3, Last Month, goes to row 1, column 1.
        grid->addWidget(button, index / 2, index % 2);
        ++index;
    }
    layout->addWidget(quick);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &DateRangeDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    setMinimumWidth(320);
}

// The fallback is only displayed. While the box is unchecked, accept() does not read the picker.
QDateEdit* DateRangeDialog::makePicker(DateValue value, DateValue fallback)
{
    auto* edit = new TypedDateEdit(m_doc.formats(), this);
    edit->setDate(dateOf(value != 0 ? value : fallback));
    return edit;
}

void DateRangeDialog::chooseQuick(QuickRange button)
{
    m_range = quickRange(button, m_doc.clock().now(), m_doc.defaultRangeMonths());
    // The base version is called on purpose: the override would read the pickers again and replace
    // the range just set.
    QDialog::accept();
}

// Works on a local range, so a rejected entry leaves the dialog open and m_range as it was.
void DateRangeDialog::accept()
{
    DateRange chosen;
    const Formats& formats = m_doc.formats();
    if (m_fromCheck->isChecked()) {
        chosen.from = formats.parseUserDate(m_fromEdit->text().toStdString(), TimeOfDay::StartOfDay);
        if (chosen.from == 0)
            return;
    }
    if (m_toCheck->isChecked()) {
        chosen.to = formats.parseUserDate(m_toEdit->text().toStdString(), TimeOfDay::EndOfDay);
        if (chosen.to == 0)
            return;
    }
    // From is asked for at the start of its day and To at the end, so the same date in both can
    // pass as a range of one day. With To open there is nothing to compare.
    if (chosen.to != 0 && chosen.from >= chosen.to) {
        m_doc.ui().showMessage("To date must be after From date");
        return;
    }
    m_range = chosen;
    QDialog::accept();
}

} // namespace kestrava

/*
 * Edits a date as free text, with a popup calendar as a second way in. m_value holds the last date
 * set or picked, in seconds since 1970 UTC; typing changes only the text, which callers read
 * through text() and parse themselves. Picking a day updates both.
 */
#include "DatePicker.h"

#include "core/Formats.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimeZone>
#include <QToolButton>

namespace kestrava {

namespace {

    constexpr int kDay = 86400;

    // Read as UTC, matching calendarChosen(), so the local time zone cannot shift the day: 86400
    // is 2 January 1970 everywhere.
    QDate dateOf(int value)
    {
        return QDateTime::fromSecsSinceEpoch(value, QTimeZone::utc()).date();
    }

} // namespace

DatePicker::DatePicker(const Formats& formats, QWidget* parent)
    : QWidget(parent)
    , m_formats(formats)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
    , m_calendar(new QCalendarWidget(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_edit->setFrame(false);
    m_edit->setMaxLength(18);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setAutoRaise(true);
    // Focus given to the picker lands in the text field, and the button never takes it away.
    setFocusProxy(m_edit);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setGridVisible(true);
    m_calendar->hide();
    connect(m_button, &QToolButton::clicked, this, &DatePicker::showCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePicker::calendarChosen);
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePicker::calendarChosen);
}

void DatePicker::setDateValue(int value)
{
    m_value = value;
    m_edit->setText(QString::fromStdString(m_formats.formatDate(value)));
    // All of it is selected, so a date typed in full replaces it; the parser fills in what is left out.
    m_edit->selectAll();
}

QString DatePicker::text() const
{
    return m_edit->text();
}

void DatePicker::showCalendar()
{
    // The calendar opens on the typed date; a result of 0 counts as none and falls back to
    // m_value.
    const DateValue typed = m_formats.parseUserDate(m_edit->text().toStdString(), TimeOfDay::KeepTime);
    m_calendar->setSelectedDate(dateOf(typed != 0 ? typed : m_value));
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void DatePicker::calendarChosen()
{
    // The chosen day keeps the time of day of the date shown, so the order of a day's entries holds.
    const QDate day = m_calendar->selectedDate();
    // The second modulo keeps the time positive for dates before 1970: -3600 gives -3600, then
    // 82800, which is 23:00.
    const int time = ((m_value % kDay) + kDay) % kDay;
    const QDateTime chosen(day, QTime(0, 0), QTimeZone::utc());
    m_value = int(chosen.toSecsSinceEpoch()) + time;
    m_edit->setText(QString::fromStdString(m_formats.formatDate(m_value)));
    m_calendar->hide();
    m_edit->setFocus();
    m_edit->selectAll();
}

} // namespace kestrava

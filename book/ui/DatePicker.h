#pragma once

#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace kestrava {

class Formats;

/// The date editor of the entry bar: the date as text in the display format of the date mode,
/// typed freely and read by the program's own parser (which owns the century rule), with a
/// calendar that drops down from its button.
class DatePicker : public QWidget
{
    Q_OBJECT

public:
    DatePicker(const Formats& formats, QWidget* parent);

    void setDateValue(int value);
    QString text() const;
    QLineEdit* lineEdit() const { return m_edit; }
    void showCalendar();

private:
    void calendarChosen();

    const Formats& m_formats;
    QLineEdit* m_edit;
    QToolButton* m_button;
    QCalendarWidget* m_calendar;
    int m_value = 0;
};

} // namespace kestrava

#include "DateEdits.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLocale>

namespace kestrava {

namespace {

    // A two-digit year shows no century, and the editor keeps the one of the date it held before
    // ("03" typed over 1998 gives 1903); the program's own rule puts 00-37 in 2000 and the rest in 1900.
    QDate withProgramCentury(const QDateEdit* edit, QDate date)
    {
        const QString format = edit->displayFormat();
        if (!format.contains("yy") || format.contains("yyyy"))
            return date;
        const int year = date.year() % 100;
        return QDate(year < 38 ? 2000 + year : 1900 + year, date.month(), date.day());
    }

} // namespace

void setUpDateEdit(QDateEdit* edit, bool fixedMode)
{
    edit->setDateRange(QDate(1901, 12, 14), QDate(2038, 1, 18));
    edit->setCalendarPopup(true);
    QObject::connect(edit, &QDateEdit::editingFinished, edit, [edit] { edit->setDate(editedDate(edit)); });
    if (fixedMode) {
        edit->setLocale(QLocale::c());
        edit->setDisplayFormat("dd-MMM-yy");
    } else {
        edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
}

QDate editedDate(const QDateEdit* edit)
{
    return withProgramCentury(edit, edit->date());
}

QDate toQDate(DateValue value)
{
    return QDateTime::fromSecsSinceEpoch(value, Qt::UTC).date();
}

DateValue fromQDate(QDate date)
{
    return DateValue(date.startOfDay(Qt::UTC).toSecsSinceEpoch());
}

} // namespace kestrava

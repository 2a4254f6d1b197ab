#include "TypedDateEdit.h"

#include "core/Formats.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimeZone>

namespace kestrava {

TypedDateEdit::TypedDateEdit(const Formats& formats, QWidget* parent)
    : QDateEdit(parent)
    , m_formats(formats)
{
    setTimeSpec(Qt::UTC);
    // 1 January 1970 to 18 January 2038: the last whole day before the files' 32-bit limit.
    setDateRange(QDate(1970, 1, 1), QDate(2038, 1, 18));
    setCalendarPopup(true);
    // The value follows the text only when the text is complete, so a half-typed date is never reformatted.
    setKeyboardTracking(false);
    if (formats.fixedMode()) {
        setLocale(QLocale::c());
        setDisplayFormat(QStringLiteral("dd-MMM-yy"));
    } else {
        setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    }
}

void TypedDateEdit::setDateValue(DateValue value)
{
    setDate(dayOf(value));
}

std::optional<DateValue> TypedDateEdit::readTypedDate() const
{
    const DateValue value = m_formats.parseUserDate(text().toStdString(), TimeOfDay::StartOfDay);
    if (value == kNoDate)
        return std::nullopt;
    return value;
}

bool TypedDateEdit::reads(const QString& text) const
{
    return m_formats.readUserDate(text.toStdString(), TimeOfDay::StartOfDay).has_value();
}

QValidator::State TypedDateEdit::validate(QString& input, int& /*pos*/) const
{
    // Anything may be typed; what does not read is refused when the date is asked for.
    return reads(input) ? QValidator::Acceptable : QValidator::Intermediate;
}

void TypedDateEdit::fixup(QString& /*input*/) const
{
    // The typed text is never replaced by a guess.
}

QDateTime TypedDateEdit::dateTimeFromText(const QString& text) const
{
    const std::optional<DateValue> value = m_formats.readUserDate(text.toStdString(), TimeOfDay::StartOfDay);
    if (!value)
        return dateTime();
    return QDateTime(dayOf(*value), QTime(0, 0), QTimeZone::utc());
}

QString TypedDateEdit::textFromDateTime(const QDateTime& dateTime) const
{
    return QString::fromStdString(m_formats.formatDate(startOfDay(dateTime.date())));
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event)
{
    // The spin box would put the previous date back over a text it cannot read; it stays for the refusal.
    if (!reads(text())) {
        QWidget::focusOutEvent(event);
        return;
    }
    QDateEdit::focusOutEvent(event);
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !reads(text())) {
        // To the dialog's default button, which asks for the date and gets the parser's message.
        event->ignore();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

QDate dayOf(DateValue value)
{
    return QDateTime::fromSecsSinceEpoch(value, QTimeZone::utc()).date();
}

DateValue startOfDay(QDate day)
{
    const qint64 seconds = QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
    return DateValue(seconds == 0 ? 1 : seconds);
}

} // namespace kestrava

#pragma once

#include "core/DateValue.h"

#include <QDateEdit>

#include <optional>

namespace kestrava {

class Formats;

/// A date picker whose typed text is read by the program's own date parser (with its century rule and
/// its message), in the database's display mode. QDateEdit alone keeps the century of the date it held and
/// drops what it cannot fit into its sections ("15-Feb-25" typed over a selection gave 01-Feb-25); here a
/// text that does not read stays as typed and is refused, with the parser's message, when the dialog asks
/// for the date. Only the dates the files can hold are offered.
class TypedDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    TypedDateEdit(const Formats& formats, QWidget* parent = nullptr);

    /// The day shown.
    void setDateValue(DateValue value);
    /// 00:00:00 GMT of the day typed or picked; nothing after the parser's message when the text does
    /// not read as a date the files can hold.
    std::optional<DateValue> readTypedDate() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    QDateTime dateTimeFromText(const QString& text) const override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool reads(const QString& text) const;

    const Formats& m_formats;
};

/// The day of a DateValue, and 00:00:00 GMT of a day.
QDate dayOf(DateValue value);
DateValue startOfDay(QDate day);

} // namespace kestrava

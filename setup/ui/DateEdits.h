#pragma once

#include "core/DateValue.h"

#include <QDate>

class QDateEdit;

namespace kestrava {

/// A date editor for the dates a DateValue can hold, in the database's display mode: "dd-MMM-yy"
/// in the fixed mode, the system's short date otherwise. Two-digit years take the program's century.
void setUpDateEdit(QDateEdit* edit, bool fixedMode);

/// The editor's date with the program's century rule applied to a two-digit year.
QDate editedDate(const QDateEdit* edit);

QDate toQDate(DateValue value);
/// Midnight GMT of the day.
DateValue fromQDate(QDate date);

} // namespace kestrava

#pragma once

#include "core/DateValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// A statement text as the database fields hold it: UTF-8 as it is, any other bytes read as
/// Windows-1252 (a superset of Latin-1 for the printable characters), which banks write most.
std::string statementTextUtf8(std::string_view text);

/// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);

/// A statement's amount (TRNAMT): blanks around it are not part of it, '.' or ',' is the decimal mark
/// (OFX allows either); nothing when it is not a finite amount within the currency range.
std::optional<double> statementAmount(std::string_view text);
/// A statement's date (DTPOSTED, "YYYYMMDD" and optionally a time): 00:00:00 of that day; nothing when
/// it does not begin with a real day that the files can hold.
std::optional<DateValue> statementDate(std::string_view text);

} // namespace kestrava

#pragma once

#include <string>
#include <string_view>

namespace kestrava {

/// A statement text as the database fields hold it: UTF-8 as it is, any other bytes read as
/// Windows-1252 (a superset of Latin-1 for the printable characters), which banks write most.
std::string statementTextUtf8(std::string_view text);

/// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);

/// The leading decimal number of a text ("12.50", " 7", "3x" give 12.5, 7, 3); 0 when there is none.
/// Independent of the locale.
double leadingNumber(std::string_view text);

} // namespace kestrava

#pragma once

#include "core/DateValue.h"

#include <string>

namespace kestrava {

class Formats;
struct OpenContext;

/// Purge: moves every transaction dated before the cutoff out of the active database into history
/// databases, one per calendar year (created, or added to when an earlier purge began the year),
/// and raises the opening balances so that every balance stays the same. Refused before anything
/// changes when one of those transactions is not reconciled. Every new file is written under a
/// temporary name and all of them take their places together (FileSwap): on any failure the
/// database and its history files stay exactly as they were and the user is told.
bool Purge(OpenContext& context, DateValue cutoff);

/// The question asked before a purge to the cutoff.
std::string purgeQuestion(const Formats& formats, DateValue cutoff);

} // namespace kestrava

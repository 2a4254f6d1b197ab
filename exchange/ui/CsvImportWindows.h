#pragma once

#include "StatementImportWindows.h"

#include <QString>

#include <functional>

class QWidget;

namespace kestrava {

/// Import bank CSV statement in the windows: the file is read with the saved mapping that knows its
/// header row (the person may change it first), else with the one the mapping dialog makes and saves;
/// rows that do not read and a running balance that does not agree are shown before anything is stored;
/// then each record goes through the import account chooser and "Confirm Transaction Import" as an OFX
/// record does. False when the file does not read or the person stops.
bool importCsvWithDialogs(const QString& path, StatementImportContext& context, QWidget* parent,
                          const std::function<void(int)>& help = {});

} // namespace kestrava

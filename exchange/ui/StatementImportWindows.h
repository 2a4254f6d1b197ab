#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kestrava {

class Clock;
class Formats;
class Ledger;
class RecordStore;
class SettingsStore;
class UserInterface;
struct RememberedStatementAccount;

/// What the statement import needs from the open database and the program around it.
struct StatementImportContext
{
    Ledger& ledger;
    const Formats& formats;
    UserInterface& ui;
    const Clock& clock;
    RecordStore& store;
    SettingsStore& settings;
    RememberedStatementAccount& remembered;
};

/// Import statement file in the windows: the OFX/QFX reader, the import account chooser's dialogs and
/// "Confirm Transaction Import". False when the file could not be opened or holds no statement.
bool importStatementWithDialogs(const QString& path, StatementImportContext& context, QWidget* parent,
                                const std::function<void(int)>& help = {});

} // namespace kestrava

#pragma once

#include <functional>

namespace kestrava {

class DatabaseFiles;
class Formats;
class Ledger;
class SettingsStore;
class UserInterface;

/// What the budget dialogs work on: the open database's ledger and files, the formats, the user's
/// settings, and a way to have every view reload after a bulk change. The main window fills it from
/// its document.
struct BudgetDocument
{
    Ledger& ledger;
    UserInterface& ui;
    DatabaseFiles& files;
    Formats& formats;
    SettingsStore& settings;
    std::function<void()> reloadViews;
};

} // namespace kestrava

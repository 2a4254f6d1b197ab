#pragma once

#include "app/CommandHandler.h"

#include <memory>

class QWidget;

namespace kestrava {

class AccountWizard;
class CKvApp;

/// The main window's commands over the open database as a whole: Optimize, Purge, Merge, Backup, Statistics,
/// Options, the New Account Wizard, and the New Database Wizard that follows File > New.
class MaintenanceCommands final : public CommandHandler
{
public:
    MaintenanceCommands(CKvApp& app, QWidget* window);
    ~MaintenanceCommands() override;

    bool commandState(int id, CommandState& state) override;
    bool runCommand(int id) override;

    /// The Backup command; true when the backup was made.
    bool backup();
    /// The New Database Wizard on the database just created.
    void runNewDatabaseWizard();

private:
    void optimize();
    void purge();
    void merge();
    void statistics();
    void options();
    void accountWizard();
    void help(int topic);

    CKvApp& m_app;
    QWidget* m_window;
    // Kept between runs: the wizard proposes the open date of its previous run.
    std::unique_ptr<AccountWizard> m_accountWizard;
};

} // namespace kestrava

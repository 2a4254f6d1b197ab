#pragma once

#include <QWizard>

#include <functional>

class QCheckBox;
class QRadioButton;

namespace kestrava {

/// "New Database Wizard", shown after a new database was created: leads to the account wizard or
/// the accounts dialog, then to Budget Setup. The actions are the main window's commands.
class NewDatabaseWizard final : public QWizard
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> accountWizard;
        std::function<void()> accountsDialog;
        std::function<void()> budgetSetup;
    };
    enum PageId
    {
        ChoicePage,
        BudgetPage,
        DonePage
    };
    static constexpr int kHelpTopic = 404;

    explicit NewDatabaseWizard(Actions actions, QWidget* parent = nullptr);

signals:
    void helpRequested(int topic);

private:
    bool runChosenAction();
    bool runBudgetChoice();

    Actions m_actions;
    QRadioButton* m_runWizard = nullptr;
    QRadioButton* m_runDialog = nullptr;
    QCheckBox* m_showBudget = nullptr;
};

} // namespace kestrava

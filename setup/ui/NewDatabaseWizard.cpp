/*
 * Guides the user through a choice page, a budget page and a closing page, and starts the caller's
 * commands on the way. A command runs inside validatePage(), so the wizard turns the page only
 * after it returns. The commands report nothing back and an empty one is skipped, so Next is never
 * refused.
 */
#include "NewDatabaseWizard.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>

namespace kestrava {

namespace {

    /// A page whose Next first runs an action.
    class ActionPage final : public QWizardPage
    {
    public:
        explicit ActionPage(std::function<bool()> onNext = {})
            : m_onNext(std::move(onNext))
        {
            setLayout(new QVBoxLayout);
        }
        // The closing page has no action and passes at once. The test is needed because calling an
        // empty std::function throws.
        bool validatePage() override { return !m_onNext || m_onNext(); }
        void addText(const QString& text)
        {
            auto* label = new QLabel(text);
            label->setWordWrap(true);
            layout()->addWidget(label);
        }
        void add(QWidget* widget) { layout()->addWidget(widget); }

    private:
        std::function<bool()> m_onNext;
    };

} // namespace

NewDatabaseWizard::NewDatabaseWizard(Actions actions, QWidget* parent)
    : QWizard(parent)
    , m_actions(std::move(actions))
{
    setWindowTitle("New Database Wizard");
    setObjectName("newDatabaseWizard");
    setOptions(QWizard::HaveHelpButton | QWizard::NoBackButtonOnStartPage | QWizard::NoCancelButton);
    connect(this, &QWizard::helpRequested, this, [this] { emit helpRequested(kHelpTopic); });

    // The function looks at the radio buttons only when Next is pressed, so it can be set up
    // before they are created below.
    auto* choice = new ActionPage([this] { return runChosenAction(); });
    choice->addText("A new empty Kestrava database has been created.\n\nYou can now run the New Account Wizard to add "
                    "new accounts in a step by step method, or go directly to the Account Setup Dialog where you can "
                    "add/modify and delete Kestrava accounts.");
    choice->addText("Select one of the following:");
    m_runWizard = new QRadioButton("Run New Account Wizard");
    m_runWizard->setObjectName("runAccountWizard");
    m_runDialog = new QRadioButton("Run Account Setup dialog");
    m_runDialog->setObjectName("runAccountsDialog");
    choice->add(m_runWizard);
    choice->add(m_runDialog);
    setPage(ChoicePage, choice);

    auto* budget = new ActionPage([this] { return runBudgetChoice(); });
    budget->addText("Once you have created some Bank accounts to hold your funds and some Expense accounts to reserve "
                    "your funds for spending purposes, you should create a budget which allocates the amount of income "
                    "expected accross the various expense catagories.\n.");
    budget->addText("The Budget dialog can be found under the Setup menu");
    m_showBudget = new QCheckBox("Show the Setup Budget dialog next");
    m_showBudget->setObjectName("showBudget");
    m_showBudget->setChecked(true);
    budget->add(m_showBudget);
    setPage(BudgetPage, budget);

    auto* done = new ActionPage;
    done->addText("Task Completed.");
    done->addText("You may also set a password for this Budget Database and a default Time Range using the Options "
                  "settings under the Setup menu.");
    setPage(DonePage, done);

    // The wizard is proposed every time the first page shows, also after Back.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        if (id == ChoicePage)
            m_runWizard->setChecked(true);
    });
    // Guarantees a choice before the first Next. Both buttons end up on the same page, where Qt
    // lets only one radio button be on, so runChosenAction() needs to ask only this one.
    m_runWizard->setChecked(true);
}

// Going Back from the budget page and pressing Next again runs the selected command a second time.
bool NewDatabaseWizard::runChosenAction()
{
    // Both branches are members of the same type, so the reference binds to the stored function
    // without copying it.
    const auto& action = m_runWizard->isChecked() ? m_actions.accountWizard : m_actions.accountsDialog;
    if (action)
        action();
    return true;
}

bool NewDatabaseWizard::runBudgetChoice()
{
    // Unchecking the box just skips the command; the page is left either way.
    if (m_showBudget->isChecked() && m_actions.budgetSetup)
        m_actions.budgetSetup();
    return true;
}

} // namespace kestrava

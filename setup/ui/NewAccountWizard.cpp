/*
 * Asks for the name, type, open date and starting balance of an account on one page each, and
 * repeats this for further accounts until the user stops. Next on a page runs a check that can
 * refuse: the AccountWizard logic judges name, type and balance, while the date edit reads its own
 * text. The widgets hold the answers until the wizard is accepted; then values() collects them and
 * finish() receives them. Each round builds a new wizard, whose constructor calls startRun() for
 * the starting values, and done() follows once after the last round.
 */
#include "NewAccountWizard.h"
#include "WizardPicture.h"

#include "core/Formats.h"
#include "core/UserInterface.h"
#include "core/ui/TypedDateEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>

namespace kestrava {

namespace {

    struct TypeChoice
    {
        const char* text;
        AccountType type;
    };

    // The position in this table is the button's id, and checked ids are turned back into types
    // through the same table. Rows can therefore be reordered without touching the pages.
    constexpr TypeChoice kTypeChoices[] = {
        { "Credit Card. (ie Visa, Amex etc...)", 'V' },
        { "Bank Account (where you deposit you money)", 'B' },
        { "Checking (same as above, except you can write checks)", 'C' },
        { "Expense category (where you will allocate money)", 'E' },
        { "Income (create one for each source of income)", 'I' },
        { "Asset (not part of the budget, just to track an asset)", 'A' },
    };

    QLabel* note(const QString& text)
    {
        // Made without a parent; adding it to a page's layout gives it to that page, which then
        // deletes it.
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        return label;
    }

    /// A page whose Next runs a check that may keep the user on it.
    class CheckedPage final : public QWizardPage
    {
    public:
        // The layout has to be set here because add() goes through layout().
        CheckedPage(const QString& caption, std::function<bool()> check = {})
            : m_check(std::move(check))
        {
            setTitle(caption);
            setLayout(new QVBoxLayout);
        }
        // Qt calls this on Next and on Finish. A page without a check passes; calling an empty
        // std::function would throw.
        bool validatePage() override { return !m_check || m_check(); }
        void add(QWidget* widget) { layout()->addWidget(widget); }

    private:
        std::function<bool()> m_check;
    };

} // namespace

// The page checks keep a reference to logic, so it must outlive the wizard.
NewAccountWizard::NewAccountWizard(AccountWizard& logic, const Formats& formats, QWidget* parent)
    : QWizard(parent)
{
    setWindowTitle("New Account Wizard");
    setObjectName("newAccountWizard");
    setOptions(QWizard::HaveHelpButton | QWizard::NoBackButtonOnStartPage);
    connect(this, &QWizard::helpRequested, this, [this] { emit helpRequested(kHelpTopic); });
    const AccountWizardValues start = logic.startRun();

    auto* intro = new CheckedPage("Account Wizard");
    intro->add(note("This Wizard will help you create a New Account under Kestrava. You will be asked for the Name, "
                    "Type, Date Open and the Starting balance for the account."));
    intro->add(note("Press Next to continue"));
    // Qt starts at the lowest id and by default goes on in id order, so 0 puts the introduction
    // before NamePage, which is 1.
    setPage(0, intro);

    m_name = new QLineEdit;
    m_name->setObjectName("accountName");
    m_name->setMaxLength(25);
    auto* name
        = new CheckedPage("Account Name", [this, &logic] { return logic.checkName(m_name->text().toStdString()); });
    name->add(note("Enter the name of the account. This can be upto 25 characters long but you should keep its name "
                   "unique within the first 8 characters for easy selection when entering transactions."));
    name->add(new QLabel("Account Name"));
    name->add(m_name);
    setPage(NamePage, name);

    m_types = new QButtonGroup(this);
    auto* type = new CheckedPage("Account Type", [this, &logic] {
        const int checked = m_types->checkedId();
        // Without a choice checkedId() is -1, which must not index the table; type 0 goes to the
        // check instead.
        return logic.checkType(checked < 0 ? AccountType(0) : kTypeChoices[checked].type);
    });
    type->add(new QLabel("Choose one of the account types below:"));
    for (int i = 0; i < int(std::size(kTypeChoices)); ++i) {
        auto* button = new QRadioButton(kTypeChoices[i].text);
        button->setObjectName(QString("type%1").arg(QChar(kTypeChoices[i].type)));
        // If the starting type matches no row, no button starts out checked.
        button->setChecked(kTypeChoices[i].type == start.type);
        m_types->addButton(button, i);
        type->add(button);
    }
    setPage(TypePage, type);

    m_openDate = new TypedDateEdit(formats);
    m_openDate->setDateValue(start.openDate);
    m_openDate->setObjectName("openDate");
    // Next refuses a typed date that does not read, with the parser's message.
    auto* date = new CheckedPage("Date Open", [this] {
        const std::optional<DateValue> typed = m_openDate->readTypedDate();
        // Stores the parsed value back in the edit, since values() later takes the day from date()
        // and not from the text.
        if (typed)
            m_openDate->setDateValue(*typed);
        return typed.has_value();
    });
    date->add(new QLabel("Date Open"));
    date->add(m_openDate);
    date->add(note("Enter the date that this account is first active. You will not be able to enter transactions "
                   "dated before this date. If you set the Kestrava date range earlier than this date, this account "
                   "will be hidden."));
    setPage(DatePage, date);

    m_balance = new QLineEdit(QString::fromStdString(start.startBalance));
    m_balance->setObjectName("startingBalance");
    m_balance->setMaxLength(int(AccountWizardValues::kMaxBalanceText));
    m_reconcile = new QCheckBox("Reconcile");
    m_reconcile->setObjectName("reconcile");
    // This is the last page, so its check runs on Finish and a refused balance keeps the wizard
    // open.
    auto* balance = new CheckedPage("Account Starting Balance",
                                    [this, &logic] { return logic.checkBalance(m_balance->text().toStdString()); });
    balance->add(note("Enter the Starting Balance of the Account."));
    balance->add(new QLabel("Starting Balance"));
    balance->add(m_balance);
    balance->add(note("and if you wish transactions against this account to initially be mark needing "
                      "reconciliation. (i.e. for Credit card or Checking accounts)"));
    balance->add(m_reconcile);
    balance->add(note("Then Press Finish to create the Account."));
    setPage(BalancePage, balance);
}

// Reads the widgets directly, so it must be called while the wizard still exists, as the loop
// below does after exec().
AccountWizardValues NewAccountWizard::values() const
{
    AccountWizardValues values;
    values.name = m_name->text().toStdString();
    const int checked = m_types->checkedId();
    values.type = checked < 0 ? AccountType(0) : kTypeChoices[checked].type;
    // Only the day counts; the time is set to the start of that day.
    values.openDate = startOfDay(m_openDate->date());
    values.startBalance = m_balance->text().toStdString();
    values.reconcile = m_reconcile->isChecked();
    return values;
}

int runNewAccountWizard(AccountWizard& logic, UserInterface& ui, const Formats& formats, QWidget* parent,
                        const std::function<void(int)>& help, const QPixmap& picture)
{
    int created = 0;
    for (;;) {
        // A new object each round, so no answer from the last account remains in the fields.
        NewAccountWizard wizard(logic, formats, parent);
        showWizardPicture(wizard, picture);
        // An empty function is not connected, because calling it on a help request would throw.
        if (help)
            QObject::connect(&wizard, &NewAccountWizard::helpRequested, &wizard, help);
        if (wizard.exec() != QDialog::Accepted)
            break;
        // The question below comes even when finish() made nothing, so the user can try again. If
        // one accepted run succeeds, a second fails in finish() and a third is cancelled, the
        // result is 1.
        if (logic.finish(wizard.values()))
            ++created;
        if (!ui.askYesNo("Add another account?"))
            break;
    }
    // Reached on every way out of the loop, also when the first run was cancelled.
    logic.done();
    return created;
}

} // namespace kestrava

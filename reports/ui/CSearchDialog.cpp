/*
 * Collects search criteria in a form and runs the transaction search when OK is pressed. The
 * account list's selection decides which accounts are searched: the radio buttons merely change
 * that selection through selectAccounts(), and criteria() reads the selection, not the buttons.
 * accept() hands criteria() to a TransactionSearch over the document's database, ledger and
 * formats and keeps the rows in m_results. The dialog closes when there are rows; otherwise it
 * stays open with its fields as they were.
 */
#include "reports/ui/CSearchDialog.h"

#include "app/CKvDoc.h"
#include "core/AccountRecord.h"
#include "core/TextUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrava {

namespace {

    constexpr int helpTopic = 184;

    QLineEdit* limitedField(int limit, const char* name, QWidget* parent)
    {
        auto* field = new QLineEdit(parent);
        field->setObjectName(name);
        field->setMaxLength(limit);
        return field;
    }

} // namespace

CSearchDialog::CSearchDialog(CKvDoc& doc, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_item(limitedField(35, "item", this))
    , m_from(limitedField(18, "amountFrom", this))
    , m_to(limitedField(18, "amountTo", this))
    , m_reconciled(new QComboBox(this))
    , m_flag(limitedField(1, "flag", this))
    , m_hideBudget(new QCheckBox("Hide budget transactions", this))
    , m_all(new QRadioButton("All Accounts", this))
    , m_expense(new QRadioButton("Expense Accounts", this))
    , m_specific(new QRadioButton("Specific Accounts", this))
    , m_accounts(new QListWidget(this))
    , m_subCat(limitedField(25, "subCategory", this))
{
    setObjectName("searchDialog");
    setWindowTitle("Search");
    m_reconciled->setObjectName("reconciledState");
    // criteria() casts the chosen position straight to SearchCriteria::Reconciled, so the order of
    // these entries must match the values of that enum.
    m_reconciled->addItems({ "Reconciled or Unreconciled", "Reconciled", "Unreconciled" });
    m_hideBudget->setObjectName("hideBudget");
    m_all->setObjectName("allAccounts");
    m_expense->setObjectName("expenseAccounts");
    m_specific->setObjectName("specificAccounts");
    m_accounts->setObjectName("accounts");
    m_accounts->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const AccountRecord* account : doc.database().accounts.range()) {
        auto* entry = new QListWidgetItem(QString::fromStdString(shownText(account->name)), m_accounts);
        entry->setData(Qt::UserRole, int(account->acc_no));
        // The type is kept beside the account number so that selectAccounts() can pick out expense
        // accounts from the list alone.
        entry->setData(Qt::UserRole + 1, QChar(account->type));
    }

    auto* form = new QFormLayout;
    form->addRow("Item contains", m_item);
    auto* amounts = new QHBoxLayout;
    amounts->addWidget(m_from);
    amounts->addWidget(new QLabel("to:", this));
    amounts->addWidget(m_to);
    form->addRow("Amount from:", amounts);
    form->addRow("Reconciled State", m_reconciled);
    form->addRow("Flag Field equals:", m_flag);
    form->addRow(m_hideBudget);
    form->addRow("Sub Category:", m_subCat);

    auto* accountsBox = new QGroupBox("Accounts to Search", this);
    auto* accountsLayout = new QVBoxLayout(accountsBox);
    auto* radios = new QHBoxLayout;
    for (QRadioButton* radio : { m_all, m_expense, m_specific })
        radios->addWidget(radio);
    accountsLayout->addLayout(radios);
    accountsLayout->addWidget(m_accounts);
    connect(m_all, &QRadioButton::clicked, this, [this] { selectAccounts(true, false); });
    connect(m_expense, &QRadioButton::clicked, this, [this] { selectAccounts(false, true); });
    connect(m_specific, &QRadioButton::clicked, this, [this] { selectAccounts(false, false); });

    auto* note = new QLabel("Note: Only transactions selected by the current date\nrange will be searched.", this);
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit helpRequested(helpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(accountsBox);
    layout->addWidget(note);
    layout->addWidget(buttons);

    // setChecked() does not emit clicked, so the selection that belongs to All Accounts has to be
    // made by a direct call.
    m_all->setChecked(true);
    selectAccounts(true, false);
}

// Sets the selected state of every row, replacing what the user had picked. all wins over
// expenseOnly, which selects the rows whose stored type is 'E'; with both false the list is
// cleared, ready for picking single accounts.
void CSearchDialog::selectAccounts(bool all, bool expenseOnly)
{
    for (int i = 0; i < m_accounts->count(); ++i) {
        QListWidgetItem* entry = m_accounts->item(i);
        entry->setSelected(all || (expenseOnly && entry->data(Qt::UserRole + 1).toChar() == QChar('E')));
    }
}

SearchCriteria CSearchDialog::criteria() const
{
    SearchCriteria c;
    c.item = m_item->text().toStdString();
    // Amounts travel as text with outer spaces removed and are not checked here for being numbers;
    // an empty field gives an empty string. The item and sub category texts keep their spaces.
    c.amountFrom = m_from->text().trimmed().toStdString();
    c.amountTo = m_to->text().trimmed().toStdString();
    c.reconciled = SearchCriteria::Reconciled(m_reconciled->currentIndex());
    c.flag = m_flag->text().left(1).toStdString();
    c.hideBudget = m_hideBudget->isChecked();
    c.subCategory = m_subCat->text().toStdString();
    // All Accounts is passed on as the full list of account numbers, not as a special value. With
    // no row selected, the list stays empty.
    for (int i = 0; i < m_accounts->count(); ++i) {
        if (m_accounts->item(i)->isSelected())
            c.accounts.push_back(m_accounts->item(i)->data(Qt::UserRole).toInt());
    }
    return c;
}

void CSearchDialog::accept()
{
    TransactionSearch search(m_doc.database(), m_doc.ledger(), m_doc.formats());
    // Each OK replaces the rows of the try before it, so a search without a match also leaves
    // results() empty.
    m_results = search.run(criteria(), m_doc.ui());
    // Told why nothing was listed: the criteria stay for another try.
    if (m_results.empty())
        return;
    QDialog::accept();
}

} // namespace kestrava

/*
 * Shows the accounts that ImportAccountChoice offers and ends with one of three results: Accepted,
 * Rejected or CreateNew. OK follows the list selection, so an accepted result comes with a name
 * from selectedName().
 */
#include "CImportAccountDlg.h"

#include "exchange/ImportAccountChoice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

CImportAccountDlg::CImportAccountDlg(const ImportAccountChoice& choice, const QString& name, const QString& numberText,
                                     QWidget* parent, AccountType type)
    : QDialog(parent)
{
    setWindowTitle("Select account");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select which account the imported transactions will be added to:", this));
    auto* number = new QLabel(numberText, this);
    number->setObjectName("accountNumber");
    number->setTextFormat(Qt::PlainText);
    layout->addWidget(number);

    m_list = new QListWidget(this);
    m_list->setObjectName("accountList");
    const std::vector<std::string> names = choice.names();
    for (const std::string& entry : names)
        m_list->addItem(QString::fromStdString(entry));
    // preselect answers with an index into names, so the list must be filled in that same order. A
    // negative answer leaves nothing selected and OK disabled.
    if (const int at = choice.preselect(names, name.toStdString(), type); at >= 0)
        m_list->setCurrentRow(at);
    layout->addWidget(m_list);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_create = box->addButton("&Create New Account", QDialogButtonBox::ActionRole);
    m_create->setObjectName("createButton");
    // OK needs an entry: with none selected the user picks one, creates one or cancels.
    m_ok = box->button(QDialogButtonBox::Ok);
    const auto followSelection = [this] { m_ok->setEnabled(!selectedName().isEmpty()); };
    connect(m_list, &QListWidget::itemSelectionChanged, this, followSelection);
    // The preselection was made before the connection, so the button state is set once by hand.
    followSelection();
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An ActionRole button raises neither accepted nor rejected, so it closes the dialog itself
    // with its own result code.
    connect(m_create, &QPushButton::clicked, this, [this] { done(CreateNew); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (!selectedName().isEmpty())
            accept();
    });
    layout->addWidget(box);
    setMinimumWidth(320);
}

// The current item can exist without being selected, so both are checked.
QString CImportAccountDlg::selectedName() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

} // namespace kestrava

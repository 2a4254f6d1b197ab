/*
 * Asks for the date whose budget transactions are to be removed and returns it as plain text. The
 * text is not checked here; the caller reads text() after exec() has returned Accepted.
 */
#include "CBudgetUndoDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

CBudgetUndoDlg::CBudgetUndoDlg(const QString& startText, QWidget* parent)
    : QDialog(parent)
    , m_field(new QLineEdit(startText, this))
{
    setWindowTitle(QStringLiteral("Remove Budget Transactions"));
    setObjectName(QStringLiteral("budgetUndoDialog"));
    m_field->setObjectName(QStringLiteral("undoDate"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Remove Budget Transactions Dated:"), this));
    row->addWidget(m_field, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* remove = buttons->addButton(QStringLiteral("Remove"), QDialogButtonBox::AcceptRole);
    remove->setObjectName(QStringLiteral("removeButton"));
    // Enter in the date field therefore accepts the dialog.
    remove->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // With the suggestion selected, the first key typed replaces it.
    m_field->selectAll();
}

// Returns the text exactly as typed, possibly empty.
QString CBudgetUndoDlg::text() const
{
    return m_field->text();
}

} // namespace kestrava

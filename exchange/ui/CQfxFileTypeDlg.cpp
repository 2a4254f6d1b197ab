/*
 * Asks whether the program should handle QFX files and gives the answer in two independent parts:
 * the dialog result and the state of the check box. It changes no setting or association itself;
 * StatementFileAssociation::offer() reads both parts after exec() and acts on them.
 */
#include "CQfxFileTypeDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrava {

CQfxFileTypeDlg::CQfxFileTypeDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("QFX File Type");
    auto* layout = new QVBoxLayout(this);
    for (const char* text : { "Kestrava is not setup to be the application to handle QFX Files. ",
                              "To make Kestrava the application that will handle downloaded Transactions from online "
                              "financial institutions Press OK." }) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    m_doNotAsk = new QCheckBox("Do not ask me again.", this);
    m_doNotAsk->setObjectName("doNotAsk");
    layout->addWidget(m_doNotAsk);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

// Meaningful after OK and Cancel alike, since the check box lives as long as the dialog: ticking
// it and then cancelling still counts.
bool CQfxFileTypeDlg::doNotAskAgain() const
{
    return m_doNotAsk->isChecked();
}

} // namespace kestrava

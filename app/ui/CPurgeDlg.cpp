/*
 * Asks for a cutoff date and moves the earlier transactions into history through the document's
 * session. purge() reads the date, asks for confirmation, disables the buttons and runs the
 * session's purge under a wait cursor. The result is kept for purged() and the dialog closes;
 * Cancel and Help are wired in the constructor.
 */
#include "CPurgeDlg.h"

#include "app/CKvDoc.h"
#include "core/UserInterface.h"
#include "core/ui/TypedDateEdit.h"
#include "storage/Purge.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

CPurgeDlg::CPurgeDlg(CKvDoc& doc, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
{
    setWindowTitle("Purge Transactions");
    auto* layout = new QVBoxLayout(this);
    for (const char* line : { "Move Transactions previous to date specified", "into history files organized by year.",
                              "Note: It is advisable to first backup the database." })
        layout->addWidget(new QLabel(line));
    auto* row = new QHBoxLayout;
    m_date = new TypedDateEdit(doc.formats());
    m_date->setObjectName("purgeDate");
    m_date->setDate(QDate(1998, 1, 1));
    auto* label = new QLabel("Purge previous to Date:");
    label->setBuddy(m_date);
    row->addWidget(label);
    row->addWidget(m_date);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    m_purge = new QPushButton("Purge");
    m_purge->setObjectName("purgeButton");
    m_purge->setDefault(true);
    m_cancel = new QPushButton("Cancel");
    m_cancel->setObjectName("cancelButton");
    m_help = new QPushButton("&Help");
    m_help->setObjectName("helpButton");
    buttons->addStretch();
    buttons->addWidget(m_purge);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    layout->addLayout(buttons);
    connect(m_purge, &QPushButton::clicked, this, &CPurgeDlg::purge);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
}

void CPurgeDlg::purge()
{
    // The day typed or picked, at 00:00.
    const std::optional<DateValue> typed = m_date->readTypedDate();
    // Without a readable date the dialog stays open, and neither the question nor the purge
    // follows.
    if (!typed)
        return;
    const DateValue cutoff = *typed;
    // Declining returns to the dialog with the date kept and the buttons still enabled, as they
    // are disabled further down.
    if (!m_doc.ui().askOkCancel(purgeQuestion(m_doc.formats(), cutoff)))
        return;
    // From here on the purge cannot be started twice or the dialog dismissed through its buttons.
    for (QPushButton* button : { m_purge, m_cancel, m_help })
        button->setEnabled(false);
    {
        WaitCursor wait(m_doc.ui());
        m_purged = m_doc.session().purge(cutoff);
    }
    // Reached after a failed purge as well, so an accepted dialog does not mean success; purged()
    // does.
    accept();
}

} // namespace kestrava

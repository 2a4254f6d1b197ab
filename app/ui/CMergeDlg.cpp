/*
 * Asks for a starting year and runs the merge of archived transactions through the document's
 * session. The constructor builds the form and wires Merge to merge(), Cancel to reject() and Help
 * to the helpRequested signal. merge() has the session check the year, then runs with the buttons
 * disabled and stores the result for merged() before the dialog closes.
 */
#include "CMergeDlg.h"

#include "app/CKvDoc.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Formats.h"
#include "core/UserInterface.h"
#include "storage/Merge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrava {

CMergeDlg::CMergeDlg(CKvDoc& doc, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
{
    setWindowTitle("Merge Transactions");
    auto* layout = new QVBoxLayout(this);
    for (const char* line :
         { "Move all archived transactions starting at specified", "year back in the active budget database.",
           "Note: It is a good idea, to first backup the database." })
        layout->addWidget(new QLabel(line));
    auto* row = new QHBoxLayout;
    m_year = new QSpinBox;
    m_year->setObjectName("mergeYear");
    m_year->setRange(1970, 2999);
    // The last year archived, where there is one.
    const DateValue purged = doc.session().db().purged_before;
    // Stepping one back from the bound lands in the archived period: a bound of 1 January 1998
    // gives 1997. A bound of 1 or less counts as no archive, and the current year is offered
    // instead.
    m_year->setValue(purged > 1 ? Formats::yearOf(purged - 1) : Formats::yearOf(DateValue(doc.clock().now())));
    auto* label = new QLabel("Starting at &Year (YYYY):");
    label->setBuddy(m_year);
    row->addWidget(label);
    row->addWidget(m_year);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    m_merge = new QPushButton("Merge");
    m_merge->setObjectName("mergeButton");
    m_merge->setDefault(true);
    m_cancel = new QPushButton("Cancel");
    m_cancel->setObjectName("cancelButton");
    m_help = new QPushButton("&Help");
    m_help->setObjectName("helpButton");
    buttons->addStretch();
    buttons->addWidget(m_merge);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    layout->addLayout(buttons);
    connect(m_merge, &QPushButton::clicked, this, &CMergeDlg::merge);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
}

void CMergeDlg::merge()
{
    const int year = m_year->value();
    // Any answer but Run leaves the dialog open with its buttons enabled, so another year can be
    // entered.
    if (m_doc.session().checkMergeYear(year) != MergeStart::Run)
        return;
    for (QPushButton* button : { m_merge, m_cancel, m_help })
        button->setEnabled(false);
    {
        // The block ends the wait cursor's lifetime before accept() closes the dialog.
        WaitCursor wait(m_doc.ui());
        m_merged = m_doc.session().merge(year);
    }
    // The dialog is accepted whether or not the merge succeeded, so callers have to read merged()
    // for the outcome.
    accept();
}

} // namespace kestrava

/*
 * Explains the rewrite of the database files and runs it through the document's session when
 * confirmed. Optimize leads to optimize(), which blocks a second start, keeps the session's result
 * for optimized(), tells the views to reload and then closes the dialog. Cancel rejects, and Help
 * passes its topic on by signal.
 */
#include "COptimizeDlg.h"

#include "app/CKvDoc.h"
#include "core/Hint.h"
#include "core/UserInterface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrava {

COptimizeDlg::COptimizeDlg(CKvDoc& doc, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
{
    setWindowTitle("Optimize");
    auto* layout = new QVBoxLayout(this);
    for (const char* line :
         { "Optimize will, cleanup, reorder and rewrite the", "Kestrava files for improved performance.",
           "In case of failure the original files will be saved", "as OLD.* and can be removed later." })
        layout->addWidget(new QLabel(line));
    auto* buttons = new QHBoxLayout;
    m_optimize = new QPushButton("Optimize");
    m_optimize->setObjectName("optimizeButton");
    m_optimize->setDefault(true);
    m_cancel = new QPushButton("Cancel");
    m_cancel->setObjectName("cancelButton");
    auto* help = new QPushButton("&Help");
    help->setObjectName("helpButton");
    buttons->addStretch();
    buttons->addWidget(m_optimize);
    buttons->addWidget(m_cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(m_optimize, &QPushButton::clicked, this, &COptimizeDlg::optimize);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
}

void COptimizeDlg::optimize()
{
    // Disabled before the work starts, so that neither a second run nor a cancel can be clicked
    // while it is under way.
    m_optimize->setEnabled(false);
    m_cancel->setEnabled(false);
    {
        WaitCursor wait(m_doc.ui());
        // The result is just stored here: the reload and accept() below follow on success and
        // failure alike, so callers need optimized() to tell them apart.
        m_optimized = m_doc.session().optimize();
    }
    // The lists were sorted and the records got new places in the files.
    m_doc.updateViews(nullptr, 0, -1, CKvHint::hintReload);
    accept();
}

} // namespace kestrava

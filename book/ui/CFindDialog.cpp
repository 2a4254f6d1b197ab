/*
 * Asks for a search text in a small modal-style form; the caller passes the preset in and reads
 * the result back through text().
 */
#include "CFindDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrava {

CFindDialog::CFindDialog(const QString& text, QWidget* parent)
    : QDialog(parent)
    , m_edit(new QLineEdit(text, this))
{
    setWindowTitle(QStringLiteral("Find Transaction "));
    // The limit also cuts a longer preset, 30 characters to 25, and drops any selection, so
    // selectAll() has to come after it.
    m_edit->setMaxLength(25);
    m_edit->selectAll();
    m_edit->setMinimumWidth(m_edit->fontMetrics().averageCharWidth() * 28);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Find:"), m_edit);
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_edit->setFocus();
}

QString CFindDialog::text() const
{
    return m_edit->text();
}

} // namespace kestrava

/*
 * Shows the program's version, features and licence notice in one rich-text label above an OK
 * button.
 */
#include "AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrava {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("About Kestrava");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(this);
    text->setObjectName("aboutText");
    text->setTextFormat(Qt::RichText);
    // Both markers are filled in one call, so a percent sign in the version text is not taken for
    // a marker. The first is KESTRAVA_VERSION turned into a string; the second is qVersion(), the
    // Qt library loaded at run time, which can differ from the one the program was built against.
    text->setText(QString("<h2>Kestrava %1</h2>"
                          "<p>Household finances with envelope budgeting.</p>"
                          "<p>Accounts and their account books: transactions typed in place, splits, "
                          "reconciling, finding, sorting and printing, kept in one database of three files.</p>"
                          "<p>Budgets, scheduled transactions, QIF and bank statement import, QIF and CSV export, "
                          "account summaries, net worth, graphs, yearly archives and backups.</p>"
                          "<p>Built with Qt %2.</p>"
                          // The notices the GPL asks an interactive program to show.
                          "<p>Copyright © 2026 Veltrane and the Kestrava developers.<br>"
                          "Kestrava is free software: you may share and change it under the terms of the "
                          "GNU General Public License, version 3 or (at your option) any later version. "
                          "It comes with ABSOLUTELY NO WARRANTY.</p>")
                      .arg(QT_STRINGIFY(KESTRAVA_VERSION), qVersion()));
    // Wrapping lets the long paragraphs follow the dialog's width, which is kept to at least 360
    // below.
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

} // namespace kestrava

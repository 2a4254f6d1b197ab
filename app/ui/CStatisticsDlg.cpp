/*
 * Shows the figures of the open database as a two-column grid of captions and selectable values.
 * All the work happens in the constructor: the figures are computed once from the files and the
 * loaded database, then laid out, so the dialog does not follow later changes.
 */
#include "CStatisticsDlg.h"

#include "app/CKvDoc.h"
#include "storage/DatabaseStatistics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrava {

CStatisticsDlg::CStatisticsDlg(CKvDoc& doc, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Data Base Statistics");
    DatabaseFiles& files = doc.session().files();
    const DatabaseStatistics s = DatabaseStatistics::compute(
        files.paths().transaction, files.header(), int(doc.database().transactions.size()),
        int(doc.database().accounts.range().size()), [&doc](DateValue d) { return doc.formats().formatDate(d); });
    // The rows point at strings inside s rather than copying them, so s has to stay alive until
    // the loop below has built the labels.
    const std::pair<const char*, const std::string*> rows[] = {
        { "File Name:", &s.fileName },
        { "DB Version:", &s.version },
        { "Transactions:", &s.transactions },
        { "Accounts:", &s.accounts },
        { "Type:", &s.type },
        { "Archived start date:", &s.archivedStart },
        { "Archived end date:", &s.archivedEnd },
    };
    auto* box = new QGroupBox;
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(24);
    int row = 0;
    for (const auto& [label, value] : rows) {
        // A gap before the archive rows, as the figures of a live database end with the type.
        if (row == 5)
            grid->setRowMinimumHeight(row++, 12);
        auto* valueLabel = new QLabel(QString::fromStdString(*value));
        // Each finished row has added two items to the grid, so count() / 2 numbers the values
        // without counting the gap, which is no item. The archived start date sits in grid row 6
        // but is named value5, as ten items precede it.
        valueLabel->setObjectName(QString("value%1").arg(grid->count() / 2));
        // Keeps text such as a file name from being interpreted as markup.
        valueLabel->setTextFormat(Qt::PlainText);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(valueLabel, row++, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace kestrava

/*
 * Manages the scheduled transactions in a list sorted by next date, with commands to add, modify,
 * delete and execute them. Each row stores the address of its record in the session's schedule
 * table, and selection, editing and deletion find the record through it. Rows must therefore be
 * rebuilt with fillList() when records come or go, while refreshRows() is enough when just their
 * contents change. Editing goes through CScheduledTrnDlg, and due transactions are run by the
 * engine with m_confirmer asking the questions.
 */
#include "CScheduledListDlg.h"

#include "CConfirmTrnDlg.h"
#include "CCreateAutoTrnDlg.h"
#include "CScheduledTrnDlg.h"

#include "budget/ScheduledFields.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"
#include "storage/DatabaseSession.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kestrava {

namespace {

    constexpr int kRecordRole = Qt::UserRole;

    QString qText(const std::string& text)
    {
        return QString::fromStdString(text);
    }

} // namespace

// Creates the command buttons, then the list, then fills it. The confirmer is a child of the
// dialog, which so owns it and is the parent of its questions.
CScheduledListDlg::CScheduledListDlg(DatabaseSession& session, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_engine(session)
{
    setWindowTitle(QStringLiteral("Scheduled Transactions"));
    m_confirmer = new QtTransactionConfirmer(session.db().accounts, session.formats(), session.ui(), this);
    connect(m_confirmer, &QtTransactionConfirmer::helpRequested, this, &CScheduledListDlg::helpRequested);

    auto* buttons = new QVBoxLayout;
    connect(addButton("&Add", "addButton"), &QPushButton::clicked, this, &CScheduledListDlg::addRecord);
    connect(addButton("&Modify", "modifyButton"), &QPushButton::clicked, this, &CScheduledListDlg::modifyRecord);
    connect(addButton("&Delete", "deleteButton"), &QPushButton::clicked, this, &CScheduledListDlg::deleteRecord);
    connect(addButton("&Execute Now", "executeButton"), &QPushButton::clicked, this, &CScheduledListDlg::executeNow);
    connect(addButton("&Help", "helpButton"), &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    connect(addButton("&Close", "closeButton"), &QPushButton::clicked, this, &QDialog::accept);
    // Collects the buttons in the order they were created. A new command button must be made
    // before this loop, or it gets no place in the column.
    for (QPushButton* button : findChildren<QPushButton*>())
        buttons->addWidget(button);
    buttons->addStretch();
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, [this] { emit helpRequested(kHelpTopic); });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildList(), 1);
    layout->addLayout(buttons);
    fillList();
}

CScheduledListDlg::~CScheduledListDlg() = default;

QPushButton* CScheduledListDlg::addButton(const QString& text, const char* objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

// Creates the list with column widths taken from dialog units, so they scale with the font.
QTreeWidget* CScheduledListDlg::buildList()
{
    m_list = new QTreeWidget(this);
    m_list->setObjectName("scheduleList");
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({ QString(), "Next Date", "Account", "Description", "From Acc.", "Debit", "Credit" });
    m_list->headerItem()->setTextAlignment(DebitColumn, Qt::AlignRight | Qt::AlignVCenter);
    m_list->headerItem()->setTextAlignment(CreditColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Column edges in dialog units: a dialog unit is a quarter of the average character width.
    const int unit = std::max(1, fontMetrics().averageCharWidth());
    const auto dlu = [unit](int units) { return units * unit / 4; };
    const int edges[] = { 0, 8 * 4 / unit + 2, 52, 92, 177, 217, 250, 285 };
    m_list->setColumnWidth(DueColumn, std::max(unit * 2, 8));
    // A column spans from its own edge to the next. With a unit of 6 pixels the date column starts
    // at 8 * 4 / 6 + 2 = 7 and ends at 52, so it gets 45 dialog units, or 45 * 6 / 4 = 67 pixels.
    for (int column = DateColumn; column <= CreditColumn; ++column)
        m_list->setColumnWidth(column, dlu(edges[column + 1] - std::max(edges[column], 2)));
    // Recorded before the description column is set to stretch, while its width is still the
    // designed one. fitColumns() uses these as lower limits, indexed by column number.
    for (int column = DueColumn; column <= CreditColumn; ++column)
        m_designedWidths.push_back(m_list->columnWidth(column));
    // A wider dialog gives its room to the descriptions, not to the last amount.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(ItemColumn, QHeaderView::Stretch);
    m_list->setMinimumWidth(dlu(300));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CScheduledListDlg::modifyRecord);
    return m_list;
}

// Returns the record a row stands for, or null for no row. The address is stored as a plain void
// pointer, so the cast must match what showRow() put in.
ScheduledRecord* CScheduledListDlg::recordOf(const QTreeWidgetItem* row) const
{
    return row ? static_cast<ScheduledRecord*>(row->data(0, kRecordRole).value<void*>()) : nullptr;
}

ScheduledRecord* CScheduledListDlg::selectedRecord() const
{
    const QList<QTreeWidgetItem*> rows = m_list->selectedItems();
    return rows.isEmpty() ? nullptr : recordOf(rows.front());
}

// Compares addresses and not contents, so two records with equal fields are still told apart.
// Gives -1 if the record is not in the table.
int CScheduledListDlg::tableIndexOf(const ScheduledRecord& record) const
{
    ScheduleTable& table = m_session.schedule();
    for (int i = 0; i < table.count(); ++i)
        if (&table.at(i) == &record)
            return i;
    return -1;
}

// Writes a record into a row, for new rows and for refreshed ones alike.
void CScheduledListDlg::showRow(QTreeWidgetItem* row, const ScheduledRecord& record)
{
    AccountTable& accounts = m_session.db().accounts;
    const Formats& formats = m_session.formats();
    // The constness is dropped because the same pointer later serves editing, which needs a
    // changeable record.
    row->setData(0, kRecordRole, QVariant::fromValue(static_cast<void*>(const_cast<ScheduledRecord*>(&record))));
    row->setText(DueColumn, m_engine.isScheduledDue(record) ? QStringLiteral("*") : QString());
    row->setText(DateColumn, qText(formats.formatDate(record.next_date)));
    row->setText(AccountColumn, qText(accounts.nameOf(record.acc)));
    row->setText(ItemColumn, qText(shownText(record.item)));
    row->setText(SourceColumn, qText(accounts.nameOf(record.src_acc)));
    row->setText(DebitColumn, qText(formats.plainAmount(record.debit)));
    row->setText(CreditColumn, qText(formats.plainAmount(record.credit)));
    // The alignment set on the header does not reach the cells, so each row needs its own.
    row->setTextAlignment(DebitColumn, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(CreditColumn, Qt::AlignRight | Qt::AlignVCenter);
}

// Rebuilds the rows from the table and selects the given record, or the one selected before if
// none is given. If that record is gone, the first row is taken; an empty table leaves nothing
// selected.
void CScheduledListDlg::fillList(const ScheduledRecord* select)
{
    // Has to be read before clear(), which deletes the rows and the selection with them.
    if (!select)
        select = selectedRecord();
    ScheduleTable& table = m_session.schedule();
    std::vector<const ScheduledRecord*> records;
    for (int i = 0; i < table.count(); ++i)
        records.push_back(&table.at(i));
    // Disabled records (date 0) come first.
    std::stable_sort(records.begin(), records.end(),
                     [](const ScheduledRecord* a, const ScheduledRecord* b) { return a->next_date < b->next_date; });
    m_list->clear();
    QTreeWidgetItem* chosen = nullptr;
    for (const ScheduledRecord* record : records) {
        auto* row = new QTreeWidgetItem(m_list);
        showRow(row, *record);
        if (record == select)
            chosen = row;
    }
    if (!chosen && m_list->topLevelItemCount() > 0)
        chosen = m_list->topLevelItem(0);
    if (chosen)
        m_list->setCurrentItem(chosen);
    fitColumns();
    m_list->setFocus();
}

void CScheduledListDlg::fitColumns()
{
    // No amount, date or name is cut: a column grows to its widest text and its heading.
    for (int column = DateColumn; column <= CreditColumn; ++column) {
        if (column == ItemColumn)
            continue;
        // Sizing to the contents first lets a column shrink again after a long text has gone,
        // though not below its design: with 49 pixels designed, a need of 70 gives 70 and a need
        // of 30 gives 49.
        m_list->resizeColumnToContents(column);
        const int needed = m_list->columnWidth(column);
        m_list->setColumnWidth(column, std::max(m_designedWidths[std::size_t(column)], needed));
    }
    // The descriptions keep at least their designed width beside the widened columns.
    int total = m_designedWidths[std::size_t(ItemColumn)] + 2 * m_list->frameWidth()
        + m_list->verticalScrollBar()->sizeHint().width();
    for (int column = DueColumn; column <= CreditColumn; ++column) {
        if (column != ItemColumn)
            total += m_list->columnWidth(column);
    }
    // The minimum can grow but never shrinks, so the dialog doesn't lose width when texts get
    // shorter.
    m_list->setMinimumWidth(std::max(m_list->minimumWidth(), total));
}

// Rewrites the existing rows in place. Their order and the selection stay, even if a next date has
// changed; sorting is left to fillList().
void CScheduledListDlg::refreshRows()
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        if (const ScheduledRecord* record = recordOf(row))
            showRow(row, *record);
    }
    fitColumns();
}

void CScheduledListDlg::selectScheduled(const ScheduledRecord& record)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (recordOf(m_list->topLevelItem(i)) == &record)
            m_list->setCurrentItem(m_list->topLevelItem(i));
}

void CScheduledListDlg::selectFirstScheduled()
{
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// The engine returns a record that is already in the table, or null, in which case nothing
// happens. Cancelling the editor takes the record out again.
void CScheduledListDlg::addRecord()
{
    if (ScheduledRecord* record = m_engine.newScheduledRecord())
        editRecord(*record);
}

void CScheduledListDlg::modifyRecord()
{
    if (ScheduledRecord* record = selectedRecord())
        editRecord(*record);
}

// Edits a record through a separate set of fields, so the record itself is untouched until the
// dialog is accepted.
void CScheduledListDlg::editRecord(ScheduledRecord& record)
{
    const ScheduledRecord before = record;
    AccountTable& accounts = m_session.db().accounts;
    CScheduledTrnDlg dialog(accounts, m_session.formats(), m_session.ui(), this);
    connect(&dialog, &CScheduledTrnDlg::helpRequested, this, &CScheduledListDlg::helpRequested);
    dialog.setFields(scheduledFieldsOf(accounts, record));
    const ScheduledRecord* select = &record;
    if (dialog.exec() == QDialog::Accepted) {
        applyScheduledFields(accounts, dialog.fields(), record);
        // The file is written only if the record's bytes differ from the copy taken before the
        // dialog.
        if (std::memcmp(&record, &before, sizeof record) != 0)
            m_session.files().writeScheduled(record);
    } else if (record.file_pos == 0) {
        // A new record that was never confirmed leaves again.
        select = nullptr;
        // With no selection left, fillList(nullptr) finds no earlier record to keep and selects
        // the first row.
        m_list->clearSelection();
        m_session.files().deleteScheduled(m_session.schedule(), tableIndexOf(record));
    }
    fillList(select);
}

void CScheduledListDlg::deleteRecord()
{
    ScheduledRecord* record = selectedRecord();
    if (!record || !m_session.ui().askOkCancel("Delete Scheduled Transaction?"))
        return;
    const int position = m_list->indexOfTopLevelItem(m_list->currentItem());
    // The row goes before its record does, so no row is left holding the address of a deleted
    // record.
    delete m_list->takeTopLevelItem(position);
    m_session.files().deleteScheduled(m_session.schedule(), tableIndexOf(*record));
    fillList();
    // Selects the row that moved up into the gap, or the last one if the end was deleted: removing
    // index 2 of three rows leaves two, and min(2, 1) selects index 1.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(std::min(position, m_list->topLevelItemCount() - 1)));
}

void CScheduledListDlg::executeNow()
{
    CCreateAutoTrnDlg ask(this);
    if (ask.exec() == QDialog::Accepted) {
        // Passes on the check box's choice, with m_confirmer as the one to ask. The rows are
        // rewritten afterwards, as a run can change dates and due marks.
        m_engine.runDueScheduled(ask.confirmEach(), *m_confirmer, this);
        refreshRows();
    }
    m_list->setFocus();
}

} // namespace kestrava

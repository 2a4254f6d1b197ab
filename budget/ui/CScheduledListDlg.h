#pragma once

#include "budget/ScheduledEngine.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrava {

class DatabaseSession;
class QtTransactionConfirmer;

/// "Scheduled Transactions": every scheduled transaction of the open database, sorted by next date
/// (disabled ones first, due ones marked "*"), with Add, Modify, Delete and Execute Now. Every change
/// is written to the schedule file when its edit is confirmed.
class CScheduledListDlg : public QDialog, public ScheduledSelection
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 213;
    enum Column
    {
        DueColumn,
        DateColumn,
        AccountColumn,
        ItemColumn,
        SourceColumn,
        DebitColumn,
        CreditColumn
    };

    CScheduledListDlg(DatabaseSession& session, QWidget* parent = nullptr);
    ~CScheduledListDlg() override;

    void selectScheduled(const ScheduledRecord& record) override;
    void selectFirstScheduled() override;

signals:
    void helpRequested(int topic);

private:
    QTreeWidget* buildList();
    QPushButton* addButton(const QString& text, const char* objectName);
    /// Refills the rows, selecting the record given, else the one selected before, else the first row.
    void fillList(const ScheduledRecord* select = nullptr);
    void showRow(QTreeWidgetItem* row, const ScheduledRecord& record);
    void refreshRows();
    /// Widens the columns whose texts or headings do not fit; the descriptions take the rest.
    void fitColumns();
    ScheduledRecord* recordOf(const QTreeWidgetItem* row) const;
    ScheduledRecord* selectedRecord() const;
    int tableIndexOf(const ScheduledRecord& record) const;

    void addRecord();
    void modifyRecord();
    void editRecord(ScheduledRecord& record);
    void deleteRecord();
    void executeNow();

    DatabaseSession& m_session;
    ScheduledEngine m_engine;
    QtTransactionConfirmer* m_confirmer = nullptr;
    QTreeWidget* m_list = nullptr;
    std::vector<int> m_designedWidths; ///< per column, the widths the list starts with
};

} // namespace kestrava

#pragma once

#include "setup/AccountsEditor.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrava {

class TypedDateEdit;

/// "Accounts and Expense Catagories": creates, edits, closes and deletes accounts. The caller
/// completes a pending account-book entry first, then runs exec(); whichever way the dialog closes,
/// the accounts are sorted by name, the balances recalculated and the views told to reload.
class CAccountsDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 212;

    CAccountsDlg(Ledger& ledger, RecordStore& store, UserInterface& ui, const Formats& formats, ViewObserver& views,
                 QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void done(int result) override;

signals:
    /// The main window shows the help topic.
    void helpRequested(int topic);

private:
    void buildControls();
    QWidget* buildFields();
    QLayout* buildButtons();
    /// Whether the enabled date fields read as dates the files hold; the parser tells why not.
    bool datesRead();
    void fillList();
    void showCurrent();
    void setCurrentRowQuietly(int row);
    void refreshRowText(int row);
    AccountFields readFields() const;
    DateValue dateOf(const TypedDateEdit* edit, DateValue shown) const;
    void showDate(TypedDateEdit* edit, DateValue value);

    void rowChanged(int row);
    void nameEdited(const QString& text);
    void closedToggled(bool checked);
    void addAccount();
    void deleteAccount();

    AccountsEditor m_editor;
    const Formats& m_formats;
    bool m_finished = false;
    bool m_syncing = false;
    // The values last shown, so that picking a date keeps their time of day.
    DateValue m_openShown = 0;
    DateValue m_closeShown = 0;

    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    TypedDateEdit* m_openDate = nullptr;
    QLineEdit* m_openingBalance = nullptr;
    QCheckBox* m_reconcile = nullptr;
    QButtonGroup* m_types = nullptr;
    QLineEdit* m_accountNumber = nullptr;
    QCheckBox* m_closed = nullptr;
    TypedDateEdit* m_closeDate = nullptr;
    double m_shownBalance = 0;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace kestrava

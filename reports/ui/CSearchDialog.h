#pragma once

#include "core/TransactionRecord.h"
#include "reports/TransactionSearch.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace kestrava {

class CKvDoc;

/// The Search dialog: every criterion of a transaction search over the accounts in range. OK runs
/// the search; when no account is chosen or nothing is found the user is told and the dialog stays.
class CSearchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CSearchDialog(CKvDoc& doc, QWidget* parent = nullptr);

    SearchCriteria criteria() const;
    /// The rows found by the accepted search (the totals row last when there are two or more).
    std::vector<TransactionRecord>& results() { return m_results; }

    QLineEdit* itemField() const { return m_item; }
    QLineEdit* amountFromField() const { return m_from; }
    QLineEdit* amountToField() const { return m_to; }
    QComboBox* reconciledList() const { return m_reconciled; }
    QLineEdit* flagField() const { return m_flag; }
    QCheckBox* hideBudgetBox() const { return m_hideBudget; }
    QRadioButton* allAccountsButton() const { return m_all; }
    QRadioButton* expenseAccountsButton() const { return m_expense; }
    QRadioButton* specificAccountsButton() const { return m_specific; }
    QListWidget* accountList() const { return m_accounts; }
    QLineEdit* subCategoryField() const { return m_subCat; }

    void accept() override;

signals:
    void helpRequested(int topic);

private:
    void selectAccounts(bool all, bool expenseOnly);

    CKvDoc& m_doc;
    QLineEdit* m_item;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QComboBox* m_reconciled;
    QLineEdit* m_flag;
    QCheckBox* m_hideBudget;
    QRadioButton* m_all;
    QRadioButton* m_expense;
    QRadioButton* m_specific;
    QListWidget* m_accounts;
    QLineEdit* m_subCat;
    std::vector<TransactionRecord> m_results;
};

} // namespace kestrava

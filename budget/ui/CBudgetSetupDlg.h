#pragma once

#include "BudgetDocument.h"
#include "budget/BudgetAverageParams.h"
#include "budget/BudgetSetup.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace kestrava {

class CBudgetListBox;

/// "Budget Setup": the open expense accounts with their budget amounts, balances and average
/// spending, the totals and what the funds leave, and the commands Do Budget, Undo Budget, Modify,
/// Ave Spent (the averaging choices), Print and Print Preview.
class CBudgetSetupDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CBudgetSetupDlg(const BudgetDocument& doc, QWidget* parent = nullptr);

    /// Totals and every listed account's average, shown in the fields.
    void computeBudgetTotals();
    const BudgetTotals& totals() const { return m_totals; }
    const BudgetAverageParams& averageParams() const { return m_params; }
    CBudgetListBox* list() const { return m_list; }
    /// The date text of the last Do Budget in this opening.
    const std::string& lastBudgetDate() const { return m_lastBudgetDate; }

    /// Prints the budget on the printer (what Print does after the print dialog).
    bool print(QPrinter& printer);

signals:
    void helpRequested(int topic);

private:
    QWidget* buildHeading();
    QWidget* buildTotals();
    QPushButton* addButton(const char* text, const char* name, void (CBudgetSetupDlg::*slot)());

    void doBudget();
    void undoBudget();
    void modify();
    void averageParameters();
    void printBudget();
    void printPreview();
    void showHelp();

    BudgetDocument m_doc;
    BudgetSetup m_setup;
    BudgetAverageParams m_params;
    BudgetTotals m_totals;
    std::string m_lastBudgetDate;
    CBudgetListBox* m_list = nullptr;
    QLineEdit* m_totalBudgeted = nullptr;
    QLineEdit* m_remaining = nullptr;
    QLineEdit* m_averageTotal = nullptr;
    QLabel* m_averageLabel = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace kestrava

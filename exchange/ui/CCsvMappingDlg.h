#pragma once

#include "exchange/CsvStatement.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kestrava {

/// "Bank CSV Statement": how the file is read. Shows the first rows as a table with what each row gives
/// (date, amount, description or why it does not read) beside the file's own columns, proposes every
/// choice from the file, and updates the preview at once when one is changed. OK needs a name: the
/// mapping is then saved with the header row's fingerprint by the caller.
class CCsvMappingDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPreviewRows = 12;

    CCsvMappingDlg(std::string text, CsvDetection detection, QWidget* parent = nullptr);

    const CsvMapping& mapping() const { return m_mapping; }
    /// Why OK is not possible yet ("" when it is).
    QString problem() const;

private:
    void build();
    void fillColumnChoices();
    void showMapping();
    void takeControls();
    void refresh();
    void fillPreview(const CsvStatement& statement, const CsvLayout& layout);
    QComboBox* columnBox(const char* name);
    void setColumn(QComboBox* box, int column);
    static int columnOf(const QComboBox* box);

    std::string m_text;
    CsvMapping m_mapping;
    std::vector<CsvRow> m_rows;
    bool m_orderUndecided = false;
    bool m_updating = false;
    QString m_problem;

    QComboBox* m_separator = nullptr;
    QSpinBox* m_skipBefore = nullptr;
    QCheckBox* m_hasHeader = nullptr;
    QSpinBox* m_skipAfter = nullptr;
    QComboBox* m_date = nullptr;
    QComboBox* m_dateOrder = nullptr;
    QComboBox* m_decimal = nullptr;
    QComboBox* m_amountKind = nullptr;
    QComboBox* m_amount = nullptr;
    QComboBox* m_debit = nullptr;
    QComboBox* m_credit = nullptr;
    QComboBox* m_indicator = nullptr;
    QLineEdit* m_debitValues = nullptr;
    QListWidget* m_description = nullptr;
    QComboBox* m_reference = nullptr;
    QComboBox* m_check = nullptr;
    QComboBox* m_balance = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_status = nullptr;
    QTableWidget* m_preview = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kestrava

#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kestrava {

class AccountTable;
class Exporter;
class Formats;
class UserInterface;
struct TransactionRecord;

/// "Export ": an account as QIF or as comma-delimited text, or the search results as text. Digit
/// grouping is off while the dialog is open, so that no amount is written with separators.
class CExportDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 238;
    static constexpr const char* kSearchEntry = " -Search Results Window-";

    /// searchRows: the rows of the open search results window, or none when there is none.
    CExportDlg(Exporter& exporter, AccountTable& accounts, UserInterface& ui, Formats& formats, int currentAccount,
               const std::vector<TransactionRecord>* searchRows, QWidget* parent = nullptr);
    ~CExportDlg() override;

    QComboBox* typeCombo() const { return m_type; }
    QComboBox* accountCombo() const { return m_account; }
    QComboBox* dateFormatCombo() const { return m_format; }
    QCheckBox* onlyOnceCheck() const { return m_onlyOnce; }
    QLineEdit* fileEdit() const { return m_file; }

    void accept() override;

signals:
    void helpRequested(int topic);

private:
    bool isQif() const;
    void fillAccounts();
    void browse();

    Exporter& m_exporter;
    AccountTable& m_accounts;
    UserInterface& m_ui;
    Formats& m_formats;
    int m_currentAccount;
    const std::vector<TransactionRecord>* m_searchRows;
    bool m_grouping;
    QComboBox* m_type = nullptr;
    QCheckBox* m_onlyOnce = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_file = nullptr;
};

} // namespace kestrava

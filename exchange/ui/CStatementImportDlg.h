#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrava {

class AutoCompleteCombo;
class Formats;
class SettingsStore;
class StatementImport;
struct StatementForm;

/// "Confirm Transaction Import": shows the statement import's current record as a proposed
/// transaction; OK >> stores it, Skip passes it over, << Back returns to the one before, Cancel
/// (or Esc) asks before it stops. The dialog closes when the import does.
class CStatementImportDlg final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 446;
    CStatementImportDlg(StatementImport& import, const Formats& formats, SettingsStore& settings,
                        QWidget* parent = nullptr);

    /// Opens the import and, unless it ends at once, shows the dialog until the import closes.
    static void run(StatementImport& import, const Formats& formats, SettingsStore& settings, QWidget* parent,
                    const std::function<void(int)>& help = {});

    void reject() override;

signals:
    void helpRequested(int topic);

private:
    void showForm();
    StatementForm values() const;
    void afterStep();
    void onOk();
    void refuse(QLineEdit* field, const std::string& message);
    void onSkip();
    void onBack();

    StatementImport& m_import;
    const Formats& m_formats;
    QLabel* m_target = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_item = nullptr;
    QComboBox* m_account = nullptr;
    QComboBox* m_source = nullptr;
    AutoCompleteCombo* m_subCat = nullptr;
    QLineEdit* m_check = nullptr;
    QLineEdit* m_debit = nullptr;
    QLineEdit* m_credit = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_position = nullptr;
    QString m_fitid;
};

} // namespace kestrava

#pragma once

#include "app/ProgramOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace kestrava {

class CKvDoc;

/// "Program Options": the pages "Scheduled Transactions", "Preferences" and "Backup" over the
/// database's options and the user's settings. OK stores them; Cancel changes nothing.
class ProgramOptionsSheet final : public QDialog
{
    Q_OBJECT
public:
    /// The help topics of the three pages.
    static constexpr int kHelpTopics[3] = { 400, 401, 402 };
    /// What the password field shows while the stored password is kept.
    static constexpr const char* kPasswordPlaceholder = "********";

    ProgramOptionsSheet(CKvDoc& doc, const QString& datePattern, const QString& documentsFolder,
                        QWidget* parent = nullptr);

    QTabWidget* pages() const { return m_pages; }

signals:
    void helpRequested(int topic);

private:
    QWidget* makeSchedulePage();
    QWidget* makePreferencesPage(const QString& datePattern);
    QWidget* makeBackupPage();
    void updateRemind();
    ProgramOptions collect() const;
    void store();
    /// Tells why a field's text is refused and puts the caret in it, on its page.
    void refuse(QLineEdit* field, const std::string& message);

    CKvDoc& m_doc;
    ProgramOptions m_start;
    QTabWidget* m_pages = nullptr;
    QCheckBox* m_remind = nullptr;
    QCheckBox* m_execute = nullptr;
    QLineEdit* m_months = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_overexpensed = nullptr;
    QCheckBox* m_regional = nullptr;
    QCheckBox* m_autoComplete = nullptr;
    QCheckBox* m_commas = nullptr;
    QCheckBox* m_decimals = nullptr;
    QCheckBox* m_association = nullptr;
    QComboBox* m_printFont = nullptr;
    QCheckBox* m_backupOnExit = nullptr;
    QLineEdit* m_backupPath = nullptr;
};

} // namespace kestrava

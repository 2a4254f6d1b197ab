#pragma once

#include "core/AccountRecord.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace kestrava {

class ImportAccountChoice;

/// "Select account": the accounts an import can go to, the bank's account number when the file
/// gives one, and "&Create New Account". Result: Accepted, Rejected or CreateNew.
class CImportAccountDlg final : public QDialog
{
    Q_OBJECT
public:
    enum
    {
        CreateNew = 2
    };

    CImportAccountDlg(const ImportAccountChoice& choice, const QString& name, const QString& numberText,
                      QWidget* parent = nullptr, AccountType type = 0);

    /// The selected entry ("" when none is selected).
    QString selectedName() const;
    QListWidget* list() const { return m_list; }
    QPushButton* createButton() const { return m_create; }
    QPushButton* okButton() const { return m_ok; }

private:
    QListWidget* m_list = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace kestrava

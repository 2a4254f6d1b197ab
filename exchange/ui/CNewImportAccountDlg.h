#pragma once

#include "core/AccountRecord.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;

namespace kestrava {

class ImportAccountChoice;

/// "Create Account for Import": a name of at most 25 characters and one of four account types.
class CNewImportAccountDlg final : public QDialog
{
    Q_OBJECT
public:
    CNewImportAccountDlg(const ImportAccountChoice& choice, const QString& name, AccountType type,
                         QWidget* parent = nullptr);

    QString accountName() const;
    /// The checked button's type letter, 0 when none is checked.
    AccountType accountType() const;
    QLineEdit* nameEdit() const { return m_name; }

    void accept() override;

private:
    const ImportAccountChoice& m_choice;
    QLineEdit* m_name = nullptr;
    QButtonGroup* m_types = nullptr;
};

} // namespace kestrava

#pragma once

#include <QComboBox>

#include <string>
#include <vector>

namespace kestrava {

class AccountTable;

/// A sorted drop-down list of account names, as the schedule dialogs show them.
class AccountNameCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit AccountNameCombo(QWidget* parent = nullptr);

    /// The names of the accounts in range, with ASSET and BUDGET when asked, sorted without regard to case.
    void fill(const AccountTable& accounts, bool withSpecials);
    /// Selects the first entry that begins with the name; none for an empty or unknown name.
    void selectName(const std::string& name);
    std::string name() const { return currentText().toStdString(); }
};

} // namespace kestrava

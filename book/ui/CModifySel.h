#pragma once

#include "book/CommandDialogs.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kestrava {

/// Modify Selected Transactions: new contents for the fields to change in every marked transaction;
/// empty fields keep their values. Also used by the search results.
class CModifySel : public QDialog
{
    Q_OBJECT

public:
    /// The account list is disabled when `accounts` is empty (no current account).
    /// `accept` is asked on OK; the dialog stays open when it says no.
    CModifySel(int count, const std::vector<std::string>& accounts, QWidget* parent = nullptr,
               std::function<bool(const ModifyFields&)> accept = {});
    ModifyFields fields() const;
    void accept() override;

    QLineEdit* itemEdit() const { return m_item; }
    QComboBox* accountCombo() const { return m_account; }
    QLineEdit* flagEdit() const { return m_flag; }
    QLineEdit* debitEdit() const { return m_debit; }

private:
    std::function<bool(const ModifyFields&)> m_accept;
    QLineEdit* m_item;
    QComboBox* m_account;
    QLineEdit* m_subCat;
    QLineEdit* m_checkNo;
    QLineEdit* m_flag;
    QLineEdit* m_debit;
    QLineEdit* m_credit;
};

} // namespace kestrava

/*
 * Lets a caller fill a form with one scheduled transaction through setFields(), and read the
 * edited values from fields() once accept() has let it close. The widgets hold the values being
 * edited, while m_given keeps the record last handed in for inputs the user does not touch.
 */
#pragma once

#include "budget/ScheduledFields.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kestrava {

class AccountNameCombo;
class AccountTable;
class Formats;
class TypedDateEdit;
class UserInterface;

/// "Scheduled Transaction": edits one scheduled transaction. OK closes only when the fields pass
/// their checks; a zero (or negative) remaining count disables the date picker.
class CScheduledTrnDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 225;

    CScheduledTrnDlg(AccountTable& accounts, const Formats& formats, UserInterface& ui, QWidget* parent = nullptr);

    void setFields(const ScheduledFields& fields);
    ScheduledFields fields() const;

    void accept() override;

signals:
    void helpRequested(int topic);

private:
    QWidget* buildTransactionGroup();
    QWidget* buildWhenGroup();
    void remainingChanged(const QString& text);
    void showDate(DateValue value);
    bool amountsRead();

    // These three are references to objects owned elsewhere, which must outlive the dialog.
    AccountTable& m_accounts;
    const Formats& m_formats;
    UserInterface& m_ui;
    ScheduledFields m_given;

    // The widgets are created by the two group builders and deleted by their Qt parents, so they
    // are not deleted here.
    AccountNameCombo* m_account = nullptr;
    QLineEdit* m_item = nullptr;
    AccountNameCombo* m_source = nullptr;
    QLineEdit* m_subCat = nullptr;
    QLineEdit* m_debit = nullptr;
    QLineEdit* m_credit = nullptr;
    TypedDateEdit* m_nextDate = nullptr;
    QLineEdit* m_every = nullptr;
    QComboBox* m_unit = nullptr;
    QLineEdit* m_remaining = nullptr;
    QLineEdit* m_checkNo = nullptr;
    QCheckBox* m_confirm = nullptr;
};

} // namespace kestrava

#pragma once

#include <QListWidget>

#include <vector>

namespace kestrava {

class Formats;
struct AccountRecord;

/// The budget dialog's list: one row per listed expense account, drawn from the live record each
/// time it is painted (name, budget amount, current balance, new balance, average), balances below
/// zero in red. The amount columns end at fixed dialog-unit positions.
class CBudgetListBox : public QListWidget
{
    Q_OBJECT

public:
    /// Right edges of the four amount columns and the list's width, in dialog units.
    static constexpr int kRightEdges[4] = { 120, 170, 220, 270 };
    static constexpr int kWidth = 290;

    CBudgetListBox(const Formats& formats, QWidget* parent = nullptr);

    void setAccounts(const std::vector<AccountRecord*>& accounts);
    const std::vector<AccountRecord*>& accounts() const { return m_accounts; }
    /// The account of the selected row; none when the list is empty.
    AccountRecord* selectedAccount() const;

    /// Horizontal dialog units to pixels for the font (a quarter of its average letter width).
    static int dluToPixels(const QFont& font, int dlu);
    /// The texts of a row's cells as drawn: name, then the four amounts ("" for a zero average).
    QStringList rowTexts(int row) const;

private:
    class Delegate;

    const Formats& m_formats;
    std::vector<AccountRecord*> m_accounts;
};

} // namespace kestrava

/*
 * Shows accounts as rows with a name and four amounts, drawn by a delegate instead of the default
 * item painting. The row number is the link between the widget and m_accounts, so the two must
 * have the same length and order. Amounts are read from the records at each paint, which means a
 * changed record shows on the next repaint but must outlive its row. Column positions are dialog
 * units converted with the current font.
 */
#include "CBudgetListBox.h"

#include "core/AccountRecord.h"
#include "core/Formats.h"
#include "core/TextUtil.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace kestrava {

// Paints a row straight from the list's account records. Being the list's child, it is deleted
// with it, as setItemDelegate() does not take ownership.
class CBudgetListBox::Delegate final : public QStyledItemDelegate
{
public:
    explicit Delegate(CBudgetListBox& list)
        : QStyledItemDelegate(&list)
        , m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const QColor text = selected ? palette.highlightedText().color() : palette.text().color();
        const QStringList cells = m_list.rowTexts(index.row());
        const AccountRecord* account = m_list.m_accounts[std::size_t(index.row())];
        const QFont& font = option.font;
        const int left = option.rect.left();
        const int gap = dluToPixels(font, 2);
        // The name stops 2 units short of the first amount column, which is 48 units wide.
        const int nameRight = left + dluToPixels(font, kRightEdges[0] - 50);
        painter->setFont(font);
        painter->setPen(text);
        painter->drawText(QRect(left + gap, option.rect.top(), nameRight - left - gap, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cells[0]);
        const double balances[2] = { account->balance, account->balance + account->budget_amt };
        for (int column = 0; column < 4; ++column) {
            const int right = left + dluToPixels(font, kRightEdges[column]);
            // Columns 1 and 2 show the two balances, hence the index column - 1; red also wins
            // over the highlight colour on a selected row.
            const bool red = (column == 1 || column == 2) && Formats::isRedAmount(balances[column - 1]);
            painter->setPen(red ? QColor(255, 0, 0) : text);
            painter->drawText(
                QRect(right - dluToPixels(font, 48), option.rect.top(), dluToPixels(font, 48), option.rect.height()),
                Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, cells[column + 1]);
        }
        painter->restore();
    }

private:
    CBudgetListBox& m_list;
};

CBudgetListBox::CBudgetListBox(const Formats& formats, QWidget* parent)
    : QListWidget(parent)
    , m_formats(formats)
{
    setItemDelegate(new Delegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setFixedWidth(dluToPixels(font(), kWidth));
}

int CBudgetListBox::dluToPixels(const QFont& font, int dlu)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double average = QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
    // A horizontal dialog unit is a quarter of the average letter width: with 7 pixels, 25 units
    // are 43.75, rounded to 44.
    return int(dlu * average / 4.0 + 0.5);
}

void CBudgetListBox::setAccounts(const std::vector<AccountRecord*>& accounts)
{
    // Replaced before the rows are, so that each row added already has its record.
    m_accounts = accounts;
    clear();
    for (const AccountRecord* account : m_accounts)
        addItem(QString::fromStdString(shownText(account->name)));
    if (!m_accounts.empty())
        setCurrentRow(0);
}

AccountRecord* CBudgetListBox::selectedAccount() const
{
    const int row = currentRow();
    // An empty list has current row -1 and gives null.
    return row >= 0 && row < int(m_accounts.size()) ? m_accounts[std::size_t(row)] : nullptr;
}

QStringList CBudgetListBox::rowTexts(int row) const
{
    const AccountRecord& a = *m_accounts[std::size_t(row)];
    const auto amount = [this](double value) { return QString::fromStdString(m_formats.plainAmount(value)); };
    // Name first, then the four amounts, which paint() reads as cells[column + 1]; an average of 0
    // stays blank.
    return { QString::fromStdString(shownText(a.name)), amount(a.budget_amt), amount(a.balance),
             amount(a.balance + a.budget_amt), a.budget_avg == 0 ? QString() : amount(a.budget_avg) };
}

} // namespace kestrava

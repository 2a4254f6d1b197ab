/*
 * Fills a drop-down with account names and selects an entry by the start of its text, relying on
 * the sorted order to meet an exact name before longer ones.
 */
#include "AccountNameCombo.h"

#include "core/AccountTable.h"
#include "core/TextUtil.h"

#include <QStringList>

namespace kestrava {

AccountNameCombo::AccountNameCombo(QWidget* parent)
    : QComboBox(parent)
{
    setMinimumContentsLength(25);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void AccountNameCombo::fill(const AccountTable& accounts, bool withSpecials)
{
    QStringList names;
    for (const AccountRecord* account : accounts.range())
        names << QString::fromStdString(shownText(account->name));
    if (withSpecials)
        names << QStringLiteral("ASSET") << QStringLiteral("BUDGET");
    names.sort(Qt::CaseInsensitive);
    clear();
    addItems(names);
    // Adding items to an empty box makes the first one current; this leaves none chosen.
    setCurrentIndex(-1);
}

void AccountNameCombo::selectName(const std::string& name)
{
    const QString text = QString::fromStdString(name);
    int found = -1;
    if (!text.isEmpty()) {
        // With "Car" and "Car Repair" listed, "car" finds "Car" first.
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemText(i).startsWith(text, Qt::CaseInsensitive))
                found = i;
    }
    setCurrentIndex(found);
}

} // namespace kestrava

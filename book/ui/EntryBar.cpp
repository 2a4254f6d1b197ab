/*
 * Holds one editor for each kind of column and shows the one that fits the cell being edited.
 * place() picks the editor, moves the bar over the cell, fills it when the cell is a new one and
 * gives it the focus. Keys that end or leave an entry go out through editorKey(), from the combos
 * by their own signal and from the two line edits through the event filter. Typed text stays in
 * the editors until text() reads it.
 */
#include "EntryBar.h"
#include "AutoCompleteCombo.h"
#include "DatePicker.h"

#include "book/BookColumns.h"
#include "core/Formats.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

namespace kestrava {

EntryBar::EntryBar(SettingsStore& settings, const Formats& formats, bool completion, QWidget* parent)
    : QWidget(parent)
    , m_formats(formats)
    , m_date(new DatePicker(formats, this))
    , m_item(new AutoCompleteCombo(settings, "SavedItems", completion, this))
    , m_account(new AutoCompleteCombo(settings, "", completion, this))
    , m_subCat(new AutoCompleteCombo(settings, "", completion, this))
    , m_plain(new QLineEdit(this))
{
    setObjectName("EntryBar");
    m_date->setObjectName("dateEditor");
    m_item->setObjectName("itemCombo");
    m_account->setObjectName("accountCombo");
    m_subCat->setObjectName("subCategoryCombo");
    m_plain->setObjectName("plainEdit");
    for (AutoCompleteCombo* combo : { m_item, m_account, m_subCat }) {
        connect(combo, &AutoCompleteCombo::editorKey, this, &EntryBar::editorKey);
        combo->setFrame(false);
    }
    // Frameless editors fit the row exactly instead of covering the rows around it.
    m_plain->setFrame(false);
    // The filter goes on the date's inner line edit, which is the widget that receives the keys,
    // not on the picker around it.
    m_date->lineEdit()->installEventFilter(this);
    m_plain->installEventFilter(this);
    for (QWidget* editor :
         { static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_item), static_cast<QWidget*>(m_account),
           static_cast<QWidget*>(m_subCat), static_cast<QWidget*>(m_plain) })
        editor->hide();
    hide();
}

// Columns without an editor of their own share the plain one, so its limit, alignment and text
// belong to whichever column was filled last.
QWidget* EntryBar::editorFor(int columnId) const
{
    switch (columnId) {
    case BookColumns::Date:
        return m_date;
    case BookColumns::Item:
        return m_item;
    case BookColumns::Account:
        return m_account;
    case BookColumns::SubCat:
        return m_subCat;
    default:
        return m_plain;
    }
}

void EntryBar::place(const EditorFill& fill, const QRect& cell, const QFont& font, int rowHeight)
{
    QWidget* editor = editorFor(fill.columnId);
    // Worked out before the members below are overwritten. A hidden bar never counts as the same,
    // so reopening a cell fills it afresh.
    const bool same = isVisible() && editor == m_current && fill.row == m_row && fill.columnId == m_columnId;
    if (m_current && m_current != editor)
        m_current->hide();
    m_current = editor;
    m_columnId = fill.columnId;
    m_row = fill.row;
    editor->setFont(font);
    // The drop-down list is a widget of its own and is given the font separately.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->view()->setFont(font);
    (void)rowHeight;
    // Needs m_current to be set already, since the size depends on which editor is shown.
    moveTo(cell);
    // Repainting never discards what is being typed.
    if (!same)
        fillEditor(fill);
    editor->show();
    show();
    raise();
    // Comes after both show() calls, because a hidden widget cannot take the focus at once.
    focusEditor();
}

void EntryBar::moveTo(const QRect& cell)
{
    // The text area matches the cell; a combo's drop-down button and a taller editor reach a little
    // over the neighbouring cells rather than squeezing the text.
    const bool combo = qobject_cast<QComboBox*>(m_current) != nullptr;
    const int button = combo || m_current == m_date ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // For a combo on a cell of 100 by 18, with a button of 16 and a minimum height of 22, the bar
    // is 116 by 22 and sits (22 - 18) / 2 = 2 pixels higher, centred on the row. No bar is
    // narrower than 40.
    const int width = std::max(cell.width() + button, 40);
    const int height = std::max(cell.height(), m_current ? m_current->minimumSizeHint().height() : 0);
    setGeometry(cell.x(), cell.y() - (height - cell.height()) / 2, width, height);
    if (m_current)
        m_current->setGeometry(0, 0, width, height);
}

void EntryBar::fillEditor(const EditorFill& fill)
{
    switch (fill.columnId) {
    case BookColumns::Date:
        m_date->setDateValue(fill.dateValue);
        break;
    case BookColumns::Item:
        m_item->showText(QString::fromStdString(fill.text));
        break;
    case BookColumns::Account:
        m_account->showText(QString::fromStdString(fill.text));
        break;
    case BookColumns::SubCat:
        m_subCat->showText(QString::fromStdString(fill.text));
        break;
    default:
        // The limit comes before the text, because a QLineEdit cuts new text to its present limit:
        // one of 5 left from another column would shorten a longer entry.
        m_plain->setMaxLength(BookColumns::maxChars(fill.columnId));
        m_plain->setAlignment(fill.columnId == BookColumns::Debit || fill.columnId == BookColumns::Credit
                                  ? Qt::AlignRight | Qt::AlignVCenter
                                  : Qt::AlignLeft | Qt::AlignVCenter);
        m_plain->setText(QString::fromStdString(fill.text));
        m_plain->selectAll();
        break;
    }
}

std::string EntryBar::text(int columnId) const
{
    // Chosen by column, not by what is visible, so the date, item, account and subcategory can be
    // read while another editor is showing.
    QWidget* editor = editorFor(columnId);
    if (editor == m_date) {
        // Read by the program's own parser, which owns the century of two-digit years.
        return m_date->text().toUtf8().toStdString();
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText().toUtf8().toStdString();
    return m_plain->text().toUtf8().toStdString();
}

void EntryBar::rememberItem(const QString& text)
{
    m_item->remember(text);
}

void EntryBar::focusEditor()
{
    // For the date this reaches the text field through the picker's focus proxy.
    if (m_current)
        m_current->setFocus(Qt::OtherFocusReason);
}

void EntryBar::fillAccounts(const std::vector<std::string>& names)
{
    m_account->setEntries(names);
}

void EntryBar::fillSubCategories(const std::vector<std::string>& names)
{
    m_subCat->setEntries(names);
}

bool EntryBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        const bool plain = watched == m_plain;
        // Up and Down leave only the plain editor; in the date field they stay with the line edit.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
            || key == Qt::Key_Escape || (plain && (key == Qt::Key_Up || key == Qt::Key_Down))) {
            // Qt reports Shift+Tab as a key of its own, Backtab. It is sent on as Tab with Shift
            // added, so receivers handle one Tab key.
            emit editorKey(key == Qt::Key_Backtab ? int(Qt::Key_Tab) : key,
                           key == Qt::Key_Backtab ? keyEvent->modifiers() | Qt::ShiftModifier : keyEvent->modifiers());
            // Ends the event here; otherwise Qt would also act on Tab and move the focus to
            // another widget.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrava

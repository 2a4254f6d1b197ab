#pragma once

#include "book/EditorFill.h"

#include <QWidget>

#include <string>
#include <vector>

class QLineEdit;

namespace kestrava {

class AutoCompleteCombo;
class DatePicker;
class Formats;
class SettingsStore;

/// The editors laid over the current cell of the account book; one is visible at a time. Keys that
/// end a cell (Tab, Enter, Esc, and Up/Down in the plain edit) are handed on through editorKey().
class EntryBar : public QWidget
{
    Q_OBJECT

public:
    EntryBar(SettingsStore& settings, const Formats& formats, bool completion, QWidget* parent);

    /// Fills and shows the editor of the column over the cell rectangle (viewport pixels).
    void place(const EditorFill& fill, const QRect& cell, const QFont& font, int rowHeight);
    /// Moves the visible editor to a new cell rectangle without touching its text.
    void moveTo(const QRect& cell);
    /// The text of the column's editor; the date as the user typed it.
    std::string text(int columnId) const;
    void rememberItem(const QString& text);
    void focusEditor();
    void fillAccounts(const std::vector<std::string>& names);
    void fillSubCategories(const std::vector<std::string>& names);
    QWidget* currentEditor() const { return m_current; }
    int columnId() const { return m_columnId; }

    DatePicker* dateEditor() const { return m_date; }
    AutoCompleteCombo* itemCombo() const { return m_item; }
    AutoCompleteCombo* accountCombo() const { return m_account; }
    AutoCompleteCombo* subCategoryCombo() const { return m_subCat; }
    QLineEdit* plainEdit() const { return m_plain; }

signals:
    void editorKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* editorFor(int columnId) const;
    void fillEditor(const EditorFill& fill);

    const Formats& m_formats;
    DatePicker* m_date;
    AutoCompleteCombo* m_item;
    AutoCompleteCombo* m_account;
    AutoCompleteCombo* m_subCat;
    QLineEdit* m_plain;
    QWidget* m_current = nullptr;
    int m_columnId = -1;
    int m_row = -1;
};

} // namespace kestrava

#pragma once

#include "book/SavedItems.h"

#include <QComboBox>
#include <QString>

namespace kestrava {

class SettingsStore;

/// A combo box with an edit part that completes the typed text from its list: the typed part keeps
/// its letter case, the completed rest is selected, deleting never completes again, and Left, Up
/// and Down act on a completion. With a section name its list is remembered in the settings.
/// Tab, Enter and Esc are handed to the owner through editorKey().
class AutoCompleteCombo : public QComboBox
{
    Q_OBJECT

public:
    /// `section` empty: no remembered list. `completion` is the "AutoComplete" setting.
    AutoCompleteCombo(SettingsStore& settings, const std::string& section, bool completion, QWidget* parent = nullptr);
    ~AutoCompleteCombo() override;

    /// Replaces the list (combos without a remembered list).
    void setEntries(const std::vector<std::string>& entries);
    std::vector<std::string> entries() const;
    /// Moves the text to the front of the remembered list and selects it.
    void remember(const QString& text);
    /// Selects the first entry beginning with the text (letter case ignored), else shows the text.
    void showText(const QString& text);
    void setCompletion(bool on) { m_completion = on; }

    void showPopup() override;

signals:
    /// Tab (with Shift for backwards), Enter or Esc typed in the edit part.
    void editorKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEdited(const QString& text);
    bool completionKey(int key);
    void replaceCompletion(int entry, const QString& typed);
    void popupChosen(int index);

    SettingsStore& m_settings;
    SavedItems m_saved;
    bool m_completion = true;
    QString m_dropText;
    int m_dropCaret = -1;
    /// Length of the typed text after the last edit, shared by every combo of this kind.
    static int s_lastLength;
};

} // namespace kestrava

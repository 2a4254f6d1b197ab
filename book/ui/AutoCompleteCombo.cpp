/*
 * Completes typed text from the combo's own list and handles the keys that act on the completion.
 * Each user edit goes through textEdited(), which asks CompletionRules for an entry and lets
 * replaceCompletion() show it with the added part selected. The event filter sees key presses
 * first and passes on to Qt what it does not use. With a section name, the list is loaded on
 * construction, reordered by remember() and saved on destruction.
 */
#include "AutoCompleteCombo.h"

#include "book/CompletionRules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace kestrava {

int AutoCompleteCombo::s_lastLength = 0;

namespace {

    std::string utf8(const QString& text)
    {
        return text.toUtf8().toStdString();
    }

} // namespace

AutoCompleteCombo::AutoCompleteCombo(SettingsStore& settings, const std::string& section, bool completion,
                                     QWidget* parent)
    : QComboBox(parent)
    , m_settings(settings)
    , m_saved(section)
    , m_completion(completion)
{
    setEditable(true);
    // Qt adds nothing to the list by itself on Enter; entries change through setEntries(), which
    // remember() uses too.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // the type-ahead below replaces Qt's own
    setMaxVisibleItems(12);
    lineEdit()->installEventFilter(this);
    installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoCompleteCombo::textEdited);
    connect(this, qOverload<int>(&QComboBox::activated), this, &AutoCompleteCombo::popupChosen);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    if (!section.empty()) {
        m_saved.load(settings);
        setEntries(m_saved.items());
    }
}

AutoCompleteCombo::~AutoCompleteCombo()
{
    if (!m_saved.section().empty()) {
        // The widget's list is read back first, since setEntries() does not update `m_saved`.
        m_saved.setItems(entries());
        m_saved.save(m_settings);
    }
}

void AutoCompleteCombo::setEntries(const std::vector<std::string>& entries)
{
    // clear() and the index change also wipe the edit text, so it is kept here and put back at the
    // end. Setting it by code does not emit textEdited, so no completion starts.
    const QString text = currentText();
    QSignalBlocker block(this);
    clear();
    for (const std::string& entry : entries)
        addItem(QString::fromStdString(entry));
    setCurrentIndex(-1);
    lineEdit()->setText(text);
}

std::vector<std::string> AutoCompleteCombo::entries() const
{
    std::vector<std::string> result;
    result.reserve(std::size_t(count()));
    for (int i = 0; i < count(); ++i)
        result.push_back(utf8(itemText(i)));
    return result;
}

void AutoCompleteCombo::remember(const QString& text)
{
    m_saved.setItems(entries());
    if (!m_saved.remember(utf8(text)))
        return;
    setEntries(m_saved.items());
    QSignalBlocker block(this);
    setCurrentIndex(0);
    lineEdit()->setText(text);
    lineEdit()->selectAll();
}

void AutoCompleteCombo::showText(const QString& text)
{
    QSignalBlocker block(this);
    const int index = text.isEmpty() ? -1 : CompletionRules::firstMatch(entries(), utf8(text));
    setCurrentIndex(index);
    lineEdit()->setText(index >= 0 ? itemText(index) : text);
    lineEdit()->selectAll();
    // The next edit is measured against the text shown here, not against what was typed earlier,
    // possibly in another combo.
    s_lastLength = int(lineEdit()->text().size());
}

void AutoCompleteCombo::textEdited(const QString& text)
{
    if (!m_completion)
        return;
    QLineEdit* edit = lineEdit();
    const int caret = edit->cursorPosition();
    // Only the part before the caret counts as typed. With "Grocery" listed, typing "gr" after "g"
    // grows from 1 to 2 and shows "grocery" with "ocery" selected. Backspace then removes the
    // selection and leaves "gr": still 2, so nothing completes.
    const QString typed = text.left(caret);
    const Completion completion = CompletionRules::complete(entries(), utf8(typed), caret == text.size(),
                                                            std::size_t(typed.size()), std::size_t(s_lastLength));
    if (completion.entry >= 0)
        replaceCompletion(completion.entry, typed);
    else if (edit->hasSelectedText())
        edit->del();
    // The completed rest is not counted, otherwise the next typed letter would look like a
    // deletion.
    s_lastLength = int(typed.size());
}

void AutoCompleteCombo::replaceCompletion(int entry, const QString& typed)
{
    const QString rest = QString::fromStdString(CompletionRules::restOf(utf8(itemText(entry)), utf8(typed)));
    {
        QSignalBlocker block(this);
        // Selecting the entry overwrites the edit text with the entry's own spelling, so the typed
        // letters are written back afterwards.
        setCurrentIndex(entry);
    }
    lineEdit()->setText(typed + rest);
    lineEdit()->setSelection(int(typed.size()), int(rest.size()));
}

// Handles a key only while a selection reaches the end of the text, which is how a completion
// looks; returning true keeps the key from Qt. Left drops the selection but keeps the completed
// text. Up and Down search with the part before the selection and are swallowed even when no other
// entry matches, so Qt does not step through the whole list.
bool AutoCompleteCombo::completionKey(int key)
{
    QLineEdit* edit = lineEdit();
    if (!m_completion || !edit->hasSelectedText() || edit->selectionEnd() != edit->text().size())
        return false;
    const int start = edit->selectionStart();
    if (key == Qt::Key_Left) {
        edit->setCursorPosition(start);
        return true;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const QString typed = edit->text().left(start);
    const std::vector<std::string> list = entries();
    const int current = currentIndex();
    const int entry = key == Qt::Key_Up ? CompletionRules::previousMatch(list, utf8(typed), current)
                                        : CompletionRules::nextMatch(list, utf8(typed), current);
    if (entry >= 0 && entry != current)
        replaceCompletion(entry, typed);
    return true;
}

bool AutoCompleteCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == lineEdit() || watched == this)) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
            || key == Qt::Key_Escape) {
            // The text is stored before the signal goes out. Shift+Tab and Esc leave without
            // storing it.
            if ((key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) && !m_saved.section().empty())
                remember(currentText());
            // Backtab is reported as Tab with Shift, so a receiver has one key to handle for both
            // directions.
            emit editorKey(key == Qt::Key_Backtab ? int(Qt::Key_Tab) : key,
                           key == Qt::Key_Backtab ? keyEvent->modifiers() | Qt::ShiftModifier : keyEvent->modifiers());
            return true;
        }
        if (completionKey(key))
            return true;
    }
    if (event->type() == QEvent::ShortcutOverride && watched == lineEdit()) {
        // Tab and Enter belong to the entry, never to the dialog focus chain.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override makes Qt deliver the key as a normal press, which the branch
        // above handles, instead of firing a shortcut.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
            event->accept();
    }
    return QComboBox::eventFilter(watched, event);
}

void AutoCompleteCombo::showPopup()
{
    // Text and caret are taken before the list opens, because a choice replaces both.
    m_dropText = lineEdit()->text();
    m_dropCaret = lineEdit()->cursorPosition();
    QComboBox::showPopup();
}

void AutoCompleteCombo::popupChosen(int index)
{
    if (index < 0 && !m_dropText.isEmpty()) {
        const QString text = m_dropText;
        // The old text returns 50 ms later, from a copy that a newly opened list cannot change.
        // Passing `this` as context drops the call if the combo is destroyed first.
        QTimer::singleShot(50, this, [this, text] {
            lineEdit()->setText(text);
            lineEdit()->selectAll();
        });
        return;
    }
    // What follows the old caret is selected, like a completion: caret 2 and a chosen text of 7
    // characters select the last 5.
    if (m_dropCaret >= 0)
        lineEdit()->setSelection(m_dropCaret, int(lineEdit()->text().size()) - m_dropCaret);
}

} // namespace kestrava

/*
 * Lets the user pick an account from an editable list or type its name. The list is filled once
 * from the accounts in range. OK and the Enter key both end in accept(), which looks the text up
 * and closes the dialog only when an account is found. The chosen text can be read afterwards and
 * stays empty after a Cancel.
 */
#include "SelectAccountDialog.h"

#include "app/CKvDoc.h"
#include "core/AccountRecord.h"
#include "core/SettingsStore.h"
#include "core/TextUtil.h"
#include "core/UserInterface.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrava {

SelectAccountDialog::SelectAccountDialog(CKvDoc& doc, const QString& preset, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
{
    setWindowTitle("Select Account");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Account:", this));
    m_combo = new QComboBox(this);
    m_combo->setObjectName("accountCombo");
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(20);
    for (const AccountRecord* account : doc.database().accounts.range())
        m_combo->addItem(QString::fromStdString(shownText(account->name)));
    // Comes after the loop, because adding the first item to an empty combo makes it current and
    // would overwrite the preset.
    m_combo->setEditText(preset);
    m_combo->lineEdit()->installEventFilter(this);
    layout->addWidget(m_combo);
    m_drop = new QCheckBox("Appear with list dropped down", this);
    m_drop->setObjectName("dropCheck");
    m_drop->setChecked(doc.settings().getInt("Settings", "DropGotoList", 0) != 0);
    layout->addWidget(m_drop);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &SelectAccountDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    setMinimumWidth(300);
}

bool SelectAccountDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The combo's inline completion takes the first Enter to complete the name: a unique beginning
    // is enough here, so Enter closes the dialog at once.
    if (watched == m_combo->lineEdit() && event->type() == QEvent::KeyPress && !m_combo->view()->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // Consuming the key keeps the dialog's default button from calling accept() a second
            // time. With the list open the filter stands aside, so Enter picks the highlighted
            // entry.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SelectAccountDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_combo->setFocus();
    m_combo->lineEdit()->selectAll();
    // The zero timer opens the list from the event loop, once this show event is done.
    if (m_drop->isChecked())
        QTimer::singleShot(0, m_combo, &QComboBox::showPopup);
}

void SelectAccountDialog::accept()
{
    // Stored before the name is checked, so the choice is kept even when the name is refused;
    // Cancel does not store it.
    m_doc.settings().setInt("Settings", "DropGotoList", m_drop->isChecked() ? 1 : 0);
    const std::string text = m_combo->currentText().toStdString();
    if (!m_doc.database().accounts.byName(text)) {
        m_doc.ui().showMessage("Invalid or Ambiguous Account name");
        return;
    }
    m_name = m_combo->currentText();
    QDialog::accept();
}

} // namespace kestrava

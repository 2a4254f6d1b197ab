/*
 * Lets the user pick or type an account name and closes on OK only if the caller's check agrees.
 * The OK button and the Enter key caught in the edit line both end in accept(), so neither gets
 * round the check. The name is handed over as text and need not match a list entry.
 */
#include "CMoveDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrava {

CMoveDialog::CMoveDialog(const std::vector<std::string>& names, std::function<bool(const std::string&)> accept,
                         QWidget* parent)
    : QDialog(parent)
    , m_combo(new QComboBox(this))
    , m_accept(std::move(accept))
{
    setWindowTitle(QStringLiteral("Move Transaction"));
    // This creates the combo's line edit, so it must come before lineEdit() is used below.
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& name : names)
        m_combo->addItem(QString::fromStdString(name));
    // No account is preselected: the edit line starts empty, and the user has to name a target.
    m_combo->setCurrentIndex(-1);
    m_combo->setMinimumContentsLength(25);
    m_combo->lineEdit()->installEventFilter(this);
    auto* text = new QLabel(
        QStringLiteral("Choose the account that you wish to move this transaction or transactions to."), this);
    text->setWordWrap(true);
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMoveDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_combo);
    layout->addWidget(buttons);
}

bool CMoveDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The combo's inline completion takes the first Enter to complete the name: a unique beginning
    // is enough here, so Enter closes the dialog at once.
    if (watched == m_combo->lineEdit() && event->type() == QEvent::KeyPress && !m_combo->view()->isVisible()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            // The key is used up even when the check refused, so that it does not go on to the
            // combo or trigger the dialog's default button as well. With the list open, Enter is
            // left to the list.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::string CMoveDialog::accountName() const
{
    return m_combo->currentText().toStdString();
}

void CMoveDialog::accept()
{
    if (m_accept && !m_accept(accountName())) {
        m_combo->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace kestrava

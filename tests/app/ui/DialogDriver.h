#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <functional>

namespace kestrava::test {

/// Answers the modal dialogs that open while a test waits: every few milliseconds the active modal
/// widget is handed to the handler once, from a queued call, so the dialogs it opens in turn are met
/// too. Message boxes are answered with OK (else their default button) unless the handler takes them; their
/// texts are kept.
class DialogDriver
{
public:
    /// Returns true when it handled the dialog.
    using Handler = std::function<bool(QWidget& dialog)>;

    explicit DialogDriver(Handler handler = {})
        : m_handler(std::move(handler))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }

    QStringList messages;

private:
    void look()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || m_seen.contains(dialog))
            return;
        m_seen.insert(dialog);
        // The next message box may be made at the same address once this one is gone.
        QObject::connect(dialog, &QObject::destroyed, &m_timer, [this, dialog] { m_seen.remove(dialog); });
        QPointer<QWidget> guarded(dialog);
        QMetaObject::invokeMethod(
            dialog,
            [this, guarded] {
                if (!guarded)
                    return;
                if (m_handler && m_handler(*guarded))
                    return;
                if (auto* box = qobject_cast<QMessageBox*>(guarded.data())) {
                    messages << box->text();
                    QAbstractButton* button = box->button(QMessageBox::Ok);
                    if (!button)
                        button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
                    if (button)
                        button->click();
                }
            },
            Qt::QueuedConnection);
    }

    Handler m_handler;
    QTimer m_timer;
    QSet<QWidget*> m_seen;
};

} // namespace kestrava::test

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kestrava {

/// While a long operation runs, its pending events are let through so that the windows repaint, but
/// the user's keys and clicks do not reach the windows that were open when it began: no command, entry
/// or button can start a second change in the middle of it. Windows the operation opens itself (its
/// questions and confirmations) work as usual, and so does a widget marked with worksWhileBusy();
/// Escape asks the operation to stop.
class BusyInputGuard final : public QObject
{
    Q_OBJECT
public:
    explicit BusyInputGuard(std::function<void()> cancel, QObject* parent = nullptr);
    ~BusyInputGuard() override;

    /// Starts guarding the windows open now.
    void arm();
    void disarm();
    bool armed() const { return m_armed; }

    /// Lets the widget (a Cancel button) take input while an operation runs.
    static void worksWhileBusy(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool guarded(const QWidget* widget) const;

    std::function<void()> m_cancel;
    QList<QPointer<QWidget>> m_windows;
    bool m_armed = false;
};

} // namespace kestrava

#pragma once

#include "app/ChildKind.h"
#include "app/WindowPlacement.h"

#include <QMdiSubWindow>

namespace kestrava {

class CommandHandler;
class SettingsStore;

/// A child window of the open database that keeps its placement under its frame name, and that the
/// user cannot close when it is one of the four standard windows (see decideChildClose()).
class CPersistentFrame : public QMdiSubWindow
{
    Q_OBJECT
public:
    CPersistentFrame(ChildKind kind, SettingsStore& settings, QWidget* parent = nullptr);
    ~CPersistentFrame() override;

    ChildKind kind() const { return m_kind; }
    /// The view inside the frame; the frame owns it.
    void setView(QWidget* view);
    QWidget* view() const { return widget(); }
    /// The view as a command handler, or none.
    CommandHandler* commandHandler() const;

    /// First activation: applies the saved placement (or the default) and shows the frame.
    void restorePlacement();
    /// The placement as it would be saved now.
    WindowPlacement placement() const;
    void savePlacement();
    /// Closes the frame whatever its kind (the database closes), saving its placement.
    void closeForGood();

signals:
    /// The close button was used on a maximized standard window: bring this kind to the front.
    void activateRequested(kestrava::ChildKind other);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void noteNormalGeometry();

    ChildKind m_kind;
    SettingsStore& m_settings;
    QRect m_normal;
    bool m_restoreMaximized = false;
    bool m_closingForGood = false;
    bool m_saved = false;
};

} // namespace kestrava

#pragma once

#include <QWidget>

namespace kestrava {

/// The status bar's progress pane: 320 pixels wide while a long operation reports a share above 0,
/// filled in blue from the left over that share; hidden otherwise.
class ProgressPane final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 320;

    explicit ProgressPane(QWidget* parent = nullptr);
    /// 0 hides the pane.
    void setPercent(int percent);
    int percent() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
};

} // namespace kestrava

#pragma once

#include <QToolBar>

#include <functional>

class QPushButton;

namespace kestrava {

/// The main window's toolbar: the transaction, find, account, print and window buttons, then the two
/// date-range buttons that show the From and To labels of the range and both open the range dialog.
class MainToolBar final : public QToolBar
{
    Q_OBJECT
public:
    explicit MainToolBar(const std::function<void(int)>& trigger, QWidget* parent = nullptr);

    void setRangeLabels(const QString& fromLabel, const QString& toLabel);
    QPushButton* fromButton() const { return m_from; }
    QPushButton* toButton() const { return m_to; }

private:
    QPushButton* m_from = nullptr;
    QPushButton* m_to = nullptr;
};

} // namespace kestrava

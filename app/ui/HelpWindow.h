#pragma once

#include <QWidget>

class QTextBrowser;

namespace kestrava {

/// The help window: the bundled HTML pages, a contents page and one page per help topic number.
class HelpWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// 0 shows the contents page; an unknown topic shows the contents as well.
    void showTopic(int topic);
    /// The resource path of a topic's page.
    static QString pageOf(int topic);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};

} // namespace kestrava

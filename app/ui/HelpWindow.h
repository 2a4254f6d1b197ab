#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace kestrava {

/// The help window: the bundled HTML pages, a contents page and one page per help topic number,
/// with an index beside them that finds the pages holding every word typed into its search field.
class HelpWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    /// 0 shows the contents page; an unknown topic shows the contents as well.
    void showTopic(int topic);
    /// The resource path of a topic's page.
    static QString pageOf(int topic);
    /// Every page of the help: its resource path and title, in title order.
    struct Page
    {
        QString path;
        QString title;
        QString text; // title, keywords and the words of the page, for the search
    };
    static const QList<Page>& pages();
    /// The pages that hold every word of the query (letter case ignored); all pages for none.
    static QList<Page> find(const QString& query);

    QTextBrowser* browser() const { return m_browser; }
    QLineEdit* searchField() const { return m_search; }
    QListWidget* index() const { return m_index; }

private:
    void fillIndex();

    QTextBrowser* m_browser = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_index = nullptr;
};

} // namespace kestrava

/*
 * Shows the help pages built into the program as resources, with a searchable index beside the
 * browser. The pages are read once into a shared list; find() filters that list, fillIndex() puts
 * the matches in the index, and selecting an entry loads its page. Callers can also open a page by
 * topic number through showTopic().
 */
#include "HelpWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

// Resources of a static library are registered by hand.
static void initHelpResources()
{
    // The macro does not work inside a namespace, which is why this function stands outside.
    // Calling it more than once does no harm.
    Q_INIT_RESOURCE(help);
}

namespace kestrava {

namespace {

    HelpWindow::Page readPage(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString html = QString::fromUtf8(file.readAll());
        QTextDocument document;
        document.setHtml(html);
        HelpWindow::Page page;
        page.path = path;
        page.title = document.metaInformation(QTextDocument::DocumentTitle);
        // Expects name before content, both in double quotes. A page without such a tag simply
        // adds no keywords.
        static const QRegularExpression keywords(R"re(<meta\s+name="keywords"\s+content="([^"]*)")re",
                                                 QRegularExpression::CaseInsensitiveOption);
        const QString words = keywords.match(html).captured(1);
        // This is the text that find() searches. Title and keywords are added because the plain
        // text of the body does not include them.
        page.text = page.title + ' ' + words + ' ' + document.toPlainText();
        return page;
    }

} // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    initHelpResources();
    setObjectName("helpWindow");
    setWindowTitle("Kestrava Help");
    resize(860, 560);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* contents = new QPushButton("Contents", this);
    auto* back = new QPushButton("Back", this);
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addStretch();
    layout->addLayout(bar);

    auto* splitter = new QSplitter(this);
    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(side);
    m_search->setObjectName("helpSearch");
    m_search->setPlaceholderText("Search the help");
    m_search->setClearButtonEnabled(true);
    m_index = new QListWidget(side);
    m_index->setObjectName("helpIndex");
    sideLayout->addWidget(m_search);
    sideLayout->addWidget(m_index);
    m_browser = new QTextBrowser(splitter);
    m_browser->setObjectName("helpBrowser");
    // The browser must not follow links itself; the anchorClicked handler below decides where each
    // one goes.
    m_browser->setOpenLinks(false);
    splitter->addWidget(side);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);

    connect(contents, &QPushButton::clicked, this, [this] { showTopic(0); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Pages of the help stay in the window; anything else goes to the desktop's browser.
        if (url.isRelative() || url.scheme() == "qrc")
            m_browser->setSource(url.isRelative() ? QUrl("qrc:/help/").resolved(url) : url);
        else
            QDesktopServices::openUrl(url);
    });
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::fillIndex);
    // Enter in the search field opens the first page found.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_index->count() > 0)
            m_index->setCurrentRow(0);
    });
    connect(m_index, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The current item is null when the list loses its selection; the page on show then stays.
        if (item)
            m_browser->setSource(QUrl("qrc" + item->data(Qt::UserRole).toString()));
    });
    // Must come before the width is measured, since the size hint depends on the titles in the
    // list.
    fillIndex();
    // The index is as wide as its longest title (with room for the scroll bar), so none is cut.
    const int indexWidth
        = m_index->sizeHintForColumn(0) + 2 * m_index->frameWidth() + m_index->verticalScrollBar()->sizeHint().width();
    m_index->setMinimumWidth(indexWidth);
    splitter->setSizes({ indexWidth, 640 });
    resize(std::max(width(),
                    indexWidth + 640 + layout->contentsMargins().left() + layout->contentsMargins().right()
                        + splitter->handleWidth()),
           height());
}

const QList<HelpWindow::Page>& HelpWindow::pages()
{
    static const QList<Page> all = [] {
        // This function is static and may run before any window exists, so it registers the
        // resources itself.
        initHelpResources();
        QList<Page> list;
        for (const QString& name : QDir(":/help").entryList({ "*.html" }, QDir::Files))
            list.append(readPage(":/help/" + name));
        std::sort(list.begin(), list.end(),
                  [](const Page& a, const Page& b) { return QString::localeAwareCompare(a.title, b.title) < 0; });
        return list;
    }();
    return all;
}

// A page must contain every word, in any order, ignoring case and also as part of a longer word.
// An empty query has no words to fail, so it returns all pages.
QList<HelpWindow::Page> HelpWindow::find(const QString& query)
{
    const QStringList words = query.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    QList<Page> found;
    for (const Page& page : pages()) {
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return page.text.contains(word, Qt::CaseInsensitive);
        });
        if (all)
            found.append(page);
    }
    return found;
}

void HelpWindow::fillIndex()
{
    // Keeps the rebuilding of the list during typing from changing the page being read.
    const QSignalBlocker quiet(m_index);
    m_index->clear();
    for (const Page& page : find(m_search->text())) {
        auto* item = new QListWidgetItem(page.title, m_index);
        // The path has the form ":/help/name.html"; putting "qrc" in front makes it the URL the
        // browser loads.
        item->setData(Qt::UserRole, page.path);
    }
}

// Topic 12 looks for ":/help/topic12.html". Topic 0 and topics without a page lead to the
// contents.
QString HelpWindow::pageOf(int topic)
{
    if (topic != 0) {
        const QString page = QString(":/help/topic%1.html").arg(topic);
        if (QFile::exists(page))
            return page;
    }
    return ":/help/contents.html";
}

void HelpWindow::showTopic(int topic)
{
    m_browser->setSource(QUrl("qrc" + pageOf(topic)));
    show();
    raise();
    activateWindow();
}

} // namespace kestrava

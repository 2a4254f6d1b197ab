#include "HelpWindow.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// Resources of a static library are registered by hand.
static void initHelpResources()
{
    Q_INIT_RESOURCE(help);
}

namespace kestrava {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    initHelpResources();
    setObjectName("helpWindow");
    setWindowTitle("Kestrava Help");
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* contents = new QPushButton("Contents", this);
    auto* back = new QPushButton("Back", this);
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addStretch();
    layout->addLayout(bar);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("helpBrowser");
    m_browser->setOpenLinks(false);
    layout->addWidget(m_browser);
    connect(contents, &QPushButton::clicked, this, [this] { showTopic(0); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Pages of the help stay in the window; anything else goes to the desktop's browser.
        if (url.isRelative() || url.scheme() == "qrc")
            m_browser->setSource(url.isRelative() ? QUrl("qrc:/help/").resolved(url) : url);
        else
            QDesktopServices::openUrl(url);
    });
}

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

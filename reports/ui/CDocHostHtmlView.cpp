#include "CDocHostHtmlView.h"

#include "core/UserInterface.h"
#include "reports/HtmlTemplate.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>

#include <memory>

// The pages live in a static library: their resources are registered explicitly.
static void initHtmlResources()
{
    Q_INIT_RESOURCE(html);
}

namespace kestrava {

namespace {
    const char* const kResourceFolder = ":/html";
}

CDocHostHtmlView::CDocHostHtmlView(UserInterface& ui, QWidget* parent)
    : QTextBrowser(parent)
    , m_ui(ui)
{
    initHtmlResources();
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setSearchPaths({ QString::fromLatin1(kResourceFolder) });
    connect(this, &QTextBrowser::anchorClicked, this, &CDocHostHtmlView::onAnchorClicked);
}

QMenu* CDocHostHtmlView::createPrintMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("&Print...\tCtrl+P"))->setData(57607);
    menu->addAction(QStringLiteral("P&rint Setup..."))->setData(57606);
    return menu;
}

bool CDocHostHtmlView::loadTemplate(const QString& name)
{
    const QDir folder(QString::fromLatin1(kResourceFolder));
    for (const QString& entry : folder.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(folder.filePath(entry));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_page = file.readAll().toStdString();
        m_loaded = true;
        showPage();
        documentComplete();
        return true;
    }
    return false;
}

void CDocHostHtmlView::setElementContent(const QString& id, const QString& html)
{
    if (m_loaded && HtmlTemplate::setInnerHtml(m_page, id.toStdString(), html.toStdString()))
        showPage();
}

void CDocHostHtmlView::setElementContents(const std::vector<std::pair<std::string, std::string>>& elements)
{
    if (!m_loaded)
        return;
    bool changed = false;
    for (const auto& [id, html] : elements)
        changed = HtmlTemplate::setInnerHtml(m_page, id, html) || changed;
    if (changed)
        showPage();
}

void CDocHostHtmlView::showPage()
{
    setHtml(QString::fromStdString(m_page));
}

void CDocHostHtmlView::onAnchorClicked(const QUrl& url)
{
    // Nothing navigates: the page is a template of the program, its only live links are commands.
    if (const auto command = HtmlTemplate::appCommand(url.toString().toStdString()))
        appCommand(QString::fromStdString(*command));
}

void CDocHostHtmlView::appCommand(const QString& command)
{
    m_ui.showMessage(command.toStdString());
}

void CDocHostHtmlView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_contextMenu) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    m_contextMenu->exec(event->globalPos());
    event->accept();
}

bool CDocHostHtmlView::printPage(QPrinter& printer)
{
    if (!printer.isValid())
        return false;
    beforePrint();
    // A document printed as it is takes the page's pixel sizes at printer resolution (a 12px text
    // is a speck at 1200 dpi). With a page size of its own it is laid out as on screen and the
    // whole page is scaled to the printer, so everything keeps the size it has on screen.
    const std::unique_ptr<QTextDocument> copy(document()->clone(this));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal screenDpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    const qreal scale = printer.resolution() / screenDpi;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    copy->setPageSize(QSizeF(page.width() / scale, page.height() / scale));
    copy->print(&printer);
    return true;
}

bool CDocHostHtmlView::printWithDialog()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printPage(printer);
}

} // namespace kestrava

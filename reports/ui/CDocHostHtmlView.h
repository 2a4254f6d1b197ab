#pragma once

#include "core/Hint.h"
#include "reports/ui/PrintableView.h"

#include <QTextBrowser>

#include <string>

class QMenu;
class QPrinter;

namespace kestrava {

class UserInterface;

/// Base of the views that show one of the program's HTML pages: the template comes from the
/// resources, the derived view fills elements by id, "app:" links become calls of appCommand()
/// instead of navigations, and the right-click menu is the program's own. There is no DOM: the
/// template text is kept and the whole page is set again after each change.
class CDocHostHtmlView : public QTextBrowser, public PrintableView
{
    Q_OBJECT

public:
    explicit CDocHostHtmlView(UserInterface& ui, QWidget* parent = nullptr);

    /// The menu shown on a right click (its actions belong to the main window); none shows the
    /// widget's own menu. Not owned.
    void setContextMenu(QMenu* menu) { m_contextMenu = menu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    /// The print menu: "&Print...\tCtrl+P" (57607) and "P&rint Setup..." (57606), the numbers kept as data.
    static QMenu* createPrintMenu(QWidget* parent);

    /// Loads the template resource (name matched without regard to case); false when there is none.
    bool loadTemplate(const QString& name);
    bool isLoaded() const { return m_loaded; }
    /// Replaces the inner HTML of the element with the id; nothing happens without a page or such an element.
    void setElementContent(const QString& id, const QString& html);
    /// Sets several elements and shows the page once.
    void setElementContents(const std::vector<std::pair<std::string, std::string>>& elements);
    const std::string& pageText() const { return m_page; }

    /// Prints the page; false when the printer cannot be used.
    bool printPage(QPrinter& printer);
    bool printTo(QPrinter& printer) override { return printPage(printer); }
    bool printWithDialog();

    // Operations of the derived views.
    virtual void initialUpdate() { }
    virtual void viewUpdate(const CKvHint* hint) { (void)hint; }
    virtual void documentComplete() { }
    /// Called before the page goes to the printer.
    virtual void beforePrint() { }
    /// A clicked "app:" link; the base shows its command text.
    virtual void appCommand(const QString& command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    UserInterface& ui() { return m_ui; }

private:
    void onAnchorClicked(const QUrl& url);
    void showPage();

    UserInterface& m_ui;
    QMenu* m_contextMenu = nullptr;
    std::string m_page;
    bool m_loaded = false;
};

} // namespace kestrava

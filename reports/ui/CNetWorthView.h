#pragma once

#include "app/CommandHandler.h"
#include "core/Hint.h"
#include "reports/ui/CDocHostHtmlView.h"

#include <QTimer>

namespace kestrava {

class CKvDoc;

/// The net worth summary: the page "NETWORTH.HTM" whose element "NETWORTH" is generated again
/// from the accounts in range after every update but an account switch: once the updates have
/// paused for a moment, so that a command or a burst of keys that sends many builds the page once.
class CNetWorthView : public CDocHostHtmlView, public ViewObserver, public CommandHandler
{
    Q_OBJECT

public:
    explicit CNetWorthView(CKvDoc& doc, QWidget* parent = nullptr);
    ~CNetWorthView() override;

    /// Loads the template; the page is generated once it has loaded.
    void initialUpdate() override;
    void documentComplete() override;
    void viewUpdate(const CKvHint* hint) override;
    /// The page has no command links.
    void appCommand(const QString& command) override;
    /// How often the page was generated.
    int generations() const { return m_generations; }
    /// Whether updates wait for the page to be generated again.
    bool generationPending() const { return m_pending.isActive(); }
    /// Generates the page now when updates wait for it.
    void takeInUpdates();
    /// A page printed takes in every update first.
    void beforePrint() override { takeInUpdates(); }

    void updateViews(const CKvHint& hint) override { viewUpdate(&hint); }

    bool commandState(int id, CommandState& state) override;
    bool runCommand(int id) override;

signals:
    /// A command of the right-click menu; the main window routes it.
    void mainCommand(int id);

private:
    void generate();

    CKvDoc& m_doc;
    int m_generations = 0;
    /// Runs generate() once the updates have paused (an entry sends several, and the status line
    /// lets the event loop run in between).
    QTimer m_pending;
};

} // namespace kestrava

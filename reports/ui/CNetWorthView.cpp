#include "reports/ui/CNetWorthView.h"

#include "app/CKvDoc.h"
#include "reports/NetWorthPage.h"
#include "resources/CommandIds.h"
#include "storage/DatabaseFiles.h"
#include "storage/FileHeaders.h"

#include <QMenu>

namespace kestrava {

namespace {
    /// How long the updates pause before the page is built again: less than the eye notices.
    constexpr int kQuietMilliseconds = 40;
} // namespace

CNetWorthView::CNetWorthView(CKvDoc& doc, QWidget* parent)
    : CDocHostHtmlView(doc.ui(), parent)
    , m_doc(doc)
{
    setObjectName("netWorthView");
    m_pending.setSingleShot(true);
    m_pending.setInterval(kQuietMilliseconds);
    connect(&m_pending, &QTimer::timeout, this, &CNetWorthView::generate);
    QMenu* menu = createPrintMenu(this);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) { emit mainCommand(action->data().toInt()); });
    setContextMenu(menu);
    m_doc.addView(*this);
}

CNetWorthView::~CNetWorthView()
{
    m_doc.removeView(*this);
}

void CNetWorthView::initialUpdate()
{
    loadTemplate(NetWorthPage::kTemplate);
}

void CNetWorthView::documentComplete()
{
    generate();
}

void CNetWorthView::viewUpdate(const CKvHint* hint)
{
    if (hint && hint->flags == CKvHint::hintAccountSwitched)
        return;
    // Every row a command changes sends an update; the page is built once after the last of them.
    m_pending.start();
}

void CNetWorthView::appCommand(const QString& /*command*/) { }

void CNetWorthView::takeInUpdates()
{
    if (m_pending.isActive())
        generate();
}

void CNetWorthView::generate()
{
    m_pending.stop();
    if (!m_doc.isOpen())
        return;
    const bool ignoreOverexpensed = m_doc.session().files().header().ignore_overexpensed != 0;
    const std::string page
        = NetWorthPage::html(m_doc.database().accounts.range(), ignoreOverexpensed, m_doc.dateRange(), m_doc.formats());
    ++m_generations;
    setElementContent(NetWorthPage::kElement, QString::fromStdString(page));
}

bool CNetWorthView::commandState(int /*id*/, CommandState& /*state*/)
{
    // File > Print and Print Preview reach the page through the main window's print route.
    return false;
}

bool CNetWorthView::runCommand(int /*id*/)
{
    return false;
}

} // namespace kestrava

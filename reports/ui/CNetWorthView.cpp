#include "reports/ui/CNetWorthView.h"

#include "app/CKvDoc.h"
#include "reports/NetWorthPage.h"
#include "resources/CommandIds.h"
#include "storage/DatabaseFiles.h"
#include "storage/FileHeaders.h"

#include <QMenu>

namespace kestrava {

CNetWorthView::CNetWorthView(CKvDoc& doc, QWidget* parent)
    : CDocHostHtmlView(doc.ui(), parent)
    , m_doc(doc)
{
    setObjectName("netWorthView");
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
    generate();
}

void CNetWorthView::appCommand(const QString& /*command*/) { }

void CNetWorthView::generate()
{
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

/*
 * Shows the current account's summary as an HTML page and fills it again as the document's hints
 * arrive. The account is fetched through m_source for each fill, account hint or link click, so
 * the pane holds no account pointer that could go stale. Loading the template comes first; later
 * refills wait until isLoaded() says the page can take contents.
 */
#include "CTrnTopPane.h"

#include "book/AccountSummaryPage.h"

#include "core/AccountRecord.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QScrollBar>
#include <QtMath>

namespace kestrava {

CTrnTopPane::CTrnTopPane(UserInterface& ui, const Formats& formats, QWidget* parent)
    : CDocHostHtmlView(ui, parent)
    , m_formats(formats)
{
    // The pane grows to the page's height (see neededHeight()); only a page wider than a narrow
    // window scrolls, sideways, since its figures never wrap.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &CTrnTopPane::pageSizeChanged);
    // The pane never takes the keyboard: keys and commands keep reaching the account book below.
    setFocusPolicy(Qt::NoFocus);
}

void CTrnTopPane::initialUpdate()
{
    loadTemplate(QString::fromLatin1(AccountSummaryPage::kTemplate));
}

int CTrnTopPane::preferredHeight(const QFont& viewFont)
{
    // A font 16 pixels high gives 3 * 16 + 7 = 55.
    return 3 * QFontMetrics(viewFont).height() + 7;
}

int CTrnTopPane::neededHeight() const
{
    const QScrollBar* sideways = horizontalScrollBar();
    // Rounded up so the last line is not cut: a page of 61.2 with a frame of 1 and a visible bar
    // of 15 needs 62 + 2 + 15 = 79.
    return qCeil(document()->size().height()) + 2 * frameWidth() + (sideways->isVisible() ? sideways->height() : 0);
}

void CTrnTopPane::fill()
{
    const AccountRecord* account = m_source ? m_source() : nullptr;
    std::vector<std::pair<std::string, std::string>> elements;
    for (const PageElement& e : AccountSummaryPage::elements(account, m_formats))
        elements.emplace_back(e.id, e.html);
    // Set in both cases, so switching the links off also replaces those of an earlier fill.
    elements.emplace_back(AccountSummaryPage::kChartsId, m_chartLinks ? AccountSummaryPage::kChartLinks : "");
    setElementContents(elements);
}

void CTrnTopPane::setChartLinksEnabled(bool on)
{
    m_chartLinks = on;
    if (isLoaded())
        fill();
}

void CTrnTopPane::viewUpdate(const CKvHint* hint)
{
    if (hint) {
        // Compared as a whole, not bit by bit: a hint that carries further flags still refills the
        // page.
        if (hint->flags == CKvHint::hintRowChanged)
            return;
        if (hint->flags == CKvHint::hintAccountChanged) {
            const AccountRecord* account = m_source ? m_source() : nullptr;
            if (!account || account->acc_no != hint->account)
                return;
        }
        // Sent before the isLoaded() test, so a font change is reported even while the page has
        // not loaded.
        if (hint->flags == CKvHint::hintFontChanged)
            emit fontChanged();
    }
    if (isLoaded())
        fill();
}

void CTrnTopPane::appCommand(const QString& command)
{
    const AccountRecord* account = m_source ? m_source() : nullptr;
    if (account && m_chartLinks)
        emit chartRequested(command, account->acc_no);
}

} // namespace kestrava

#pragma once

#include "reports/ui/CDocHostHtmlView.h"

#include <functional>

namespace kestrava {

class Formats;
struct AccountRecord;

/// The summary pane above the account book: the current account's name, type and range figures on
/// the "accsum.htm" page, with links to two charts of the account.
class CTrnTopPane : public CDocHostHtmlView
{
    Q_OBJECT

public:
    CTrnTopPane(UserInterface& ui, const Formats& formats, QWidget* parent = nullptr);

    /// Where the account book's current account comes from (none while no account is shown).
    void setAccountSource(std::function<const AccountRecord*()> source) { m_source = std::move(source); }
    /// Sets the eight elements from the current account, and the chart links when they are on.
    void fill();
    /// The chart links show, and run, only while the graphs can show an account's charts.
    void setChartLinksEnabled(bool on);
    bool chartLinksEnabled() const { return m_chartLinks; }
    /// The pane's height for the view font: three lines and a little room.
    static int preferredHeight(const QFont& viewFont);
    /// The height that shows the whole page at the pane's present width.
    int neededHeight() const;

    void initialUpdate() override;
    void viewUpdate(const CKvHint* hint) override;
    void documentComplete() override { fill(); }
    void appCommand(const QString& command) override;

signals:
    /// A chart link was clicked with an account shown: BudgetVsActual or SubCatChart.
    void chartRequested(const QString& chart, int accountNo);
    /// The view font changed: the splitter sizes the pane again.
    void fontChanged();
    /// The page was laid out again (new text, new width): it may need more height.
    void pageSizeChanged();

private:
    const Formats& m_formats;
    std::function<const AccountRecord*()> m_source;
    bool m_chartLinks = true;
};

} // namespace kestrava

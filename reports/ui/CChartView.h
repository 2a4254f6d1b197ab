#pragma once

#include "reports/ChartGrid.h"
#include "reports/ui/CChartCtl.h"
#include "reports/ui/PrintableView.h"

#include <QWidget>

namespace kestrava {

/// The graphs window's chart: the computed grid drawn by the chart control into the whole view,
/// on the screen and on printed pages.
class CChartView : public QWidget, public PrintableView
{
    Q_OBJECT

public:
    static constexpr const char* kTooManyPies = "Too many Pie charts to plot, please reduce the number of Rows.";

    explicit CChartView(QWidget* parent = nullptr);

    /// The chart shown; an empty grid shows nothing.
    void setGrid(ChartGrid grid);
    const ChartGrid& grid() const { return m_grid; }
    void setChartType(ChartType type);
    ChartType chartType() const { return m_type; }
    void setChartFont(const QFont& font);
    QFont chartFont() const { return m_ctl.chartFont(); }
    /// The symbol that leads the value labels.
    void setCurrencySymbol(const QString& symbol);
    /// What a repaint shows instead of the chart, or empty when the chart is drawn.
    QString refusal() const;

    bool printTo(QPrinter& printer) override;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void drawChart(QPainter& painter, const QRect& rect, bool printing) const;

    CChartCtl m_ctl;
    ChartGrid m_grid;
    ChartType m_type = ChartType::Bar3DVertical;
};

} // namespace kestrava

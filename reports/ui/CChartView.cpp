#include "reports/ui/CChartView.h"

#include "reports/ChartParameters.h"

#include <QPainter>
#include <QPrinter>

namespace kestrava {

CChartView::CChartView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("chartView");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void CChartView::setGrid(ChartGrid grid)
{
    m_grid = std::move(grid);
    update();
}

void CChartView::setChartType(ChartType type)
{
    m_type = type;
    update();
}

void CChartView::setChartFont(const QFont& font)
{
    m_ctl.setChartFont(font);
    update();
}

void CChartView::setCurrencySymbol(const QString& symbol)
{
    m_ctl.setCurrencySymbol(symbol);
    update();
}

QString CChartView::refusal() const
{
    if (m_type == ChartType::Pie && m_grid.rows > kChartMaxPieRows)
        return kTooManyPies;
    return {};
}

// The refusal is painted in the view rather than put up in a message box: a box would come back
// with every repaint, and a repaint happens whenever the box itself moves.
void CChartView::drawChart(QPainter& painter, const QRect& rect, bool printing) const
{
    if (const QString text = refusal(); !text.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }
    m_ctl.draw(painter, m_grid, m_type, rect, printing);
}

void CChartView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    drawChart(painter, rect(), false);
}

bool CChartView::printTo(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    drawChart(painter, painter.viewport(), true);
    return painter.end();
}

void CChartView::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    emit doubleClicked();
}

} // namespace kestrava

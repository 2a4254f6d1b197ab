/*
 * Checks the chart control by comparing two products of the same grid: the scene, a list of shapes
 * and texts with their positions, and the painted image. A test looks up a shape in the scene,
 * then reads the pixel at that place and compares it with the palette. This works only when both
 * are made with the same size, grid and type. The printing tests instead lay out pages of
 * different widths and compare the measures, since fonts, lines, ticks and gaps have to grow with
 * the page.
 */
#include "reports/ui/CChartCtl.h"
#include "reports/ui/ChartImage.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

namespace {

// Shared by the scene and the image, so that a position in one is valid in the other.
const QSize kSize(760, 460);

// Makes a grid with fixed, uneven values, stored row by row. They run from 150 to 150 + 97 * 10 =
// 1120, except that row 2, column 1 is lowered by 400: 150 + 97 * 2 - 400 = -56. Grids of three or
// more rows therefore also exercise a value below zero.
ChartGrid sampleGrid(int rows, int columns)
{
    ChartGrid grid;
    grid.rows = rows;
    grid.columns = columns;
    const char* names[] = { "Groceries", "Rent",  "Utilities", "Car",       "Dining Out", "Clothing",
                            "Medical",   "Gifts", "Travel",    "Insurance", "Household",  "Phone" };
    for (int row = 0; row < rows; ++row) {
        grid.rowLabels.push_back(row == 0 ? "Actual" : row == 1 ? "Budget" : "Row " + std::to_string(row));
        for (int column = 0; column < columns; ++column)
            grid.values.push_back(150 + 97 * ((column * 7 + row * 3) % 11) - (row == 2 && column == 1 ? 400 : 0));
    }
    for (int column = 0; column < columns; ++column)
        grid.columnLabels.push_back(names[column % 12]);
    grid.title = "Budget vs Actual Total Spent";
    grid.subtitle = "01-Jan-26 Through 30-Nov-26";
    return grid;
}

QImage render(const ChartGrid& grid, ChartType type, qreal ratio = 1)
{
    CChartCtl control;
    return renderChartImage(control, grid, type, kSize, ratio);
}

// Lays the chart out without painting it. The image is there because the layout measures text with
// a painter; its pixels are not used.
ChartScene sceneOf(const ChartGrid& grid, ChartType type)
{
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    return CChartCtl().scene(painter, grid, type, QRect(QPoint(0, 0), kSize), false);
}

QPoint centre(const ChartRect& box)
{
    return { box.left + box.width / 2, box.top + box.height / 2 };
}

QColor qtColor(ChartColor color)
{
    return { color.red, color.green, color.blue };
}

TEST(ChartControl, AnEmptyGridPaintsNothing)
{
    const QImage image = render(ChartGrid {}, ChartType::Bar3DVertical);
    // A sample every 7 pixels is enough to notice a stray axis, title or bar and keeps the test
    // quick.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST(ChartControl, BarsAndSegmentsArePaintedInTheirPaletteColours)
{
    const ChartGrid grid = sampleGrid(2, 4);
    for (ChartType type : { ChartType::BarVertical, ChartType::BarHorizontal, ChartType::Bar3DVertical,
                            ChartType::Bar3DHorizontal, ChartType::GanttVertical, ChartType::GanttHorizontal }) {
        const ChartScene scene = sceneOf(grid, type);
        const QImage image = render(grid, type);
        const bool gantt = type == ChartType::GanttVertical || type == ChartType::GanttHorizontal;
        // The Gantt types consist of segments and have no bars, so the shapes are looked up under
        // another part.
        const auto bars = scene.shapes(gantt ? ChartPart::Segment : ChartPart::Bar);
        ASSERT_FALSE(bars.empty());
        // The nearest bars are painted last: nothing covers them.
        const ChartShape* bar = bars.back();
        EXPECT_EQ(image.pixelColor(centre(bar->box)), qtColor(chartColor(bar->index))) << static_cast<int>(type);
    }
}

TEST(ChartControl, ThreeDFacesAreShaded)
{
    // With a single row, all bars have colour 0, so the expected shades do not depend on which bar
    // is last.
    const ChartGrid grid = sampleGrid(1, 3);
    const ChartScene scene = sceneOf(grid, ChartType::Bar3DVertical);
    const QImage image = render(grid, ChartType::Bar3DVertical);
    const ChartShape* top = scene.shapes(ChartPart::BarTop).back();
    const ChartShape* side = scene.shapes(ChartPart::BarSide).back();
    // The mean of a face's four corners lies inside it, away from the edges where another colour
    // may be drawn.
    const auto middle = [](const ChartShape* face) {
        int x = 0;
        int y = 0;
        for (const ChartPoint& point : face->points) {
            x += point.x;
            y += point.y;
        }
        return QPoint(x / 4, y / 4);
    };
    EXPECT_EQ(image.pixelColor(middle(top)), qtColor(lighterShade(chartColor(0))));
    EXPECT_EQ(image.pixelColor(middle(side)), qtColor(darkerShade(chartColor(0))));
}

TEST(ChartControl, PieSlicesArePaintedInsideTheirAngles)
{
    ChartGrid grid = sampleGrid(2, 3);
    const ChartScene scene = sceneOf(grid, ChartType::Pie);
    const QImage image = render(grid, ChartType::Pie);
    for (const ChartShape* slice : scene.shapes(ChartPart::Slice)) {
        // The sample point is on the slice's middle angle, halfway between centre and rim: a
        // quarter of the box width is half the radius. Angles run anticlockwise from the right
        // while y grows downwards, hence the minus before the sine. A middle angle of 90 degrees
        // gives a point straight above the centre.
        const double middle = (slice->startDegrees + slice->spanDegrees / 2) * M_PI / 180;
        const double radius = slice->box.width / 4.0;
        const QPoint at(static_cast<int>(slice->box.left + slice->box.width / 2.0 + radius * std::cos(middle)),
                        static_cast<int>(slice->box.top + slice->box.height / 2.0 - radius * std::sin(middle)));
        EXPECT_EQ(image.pixelColor(at), qtColor(chartColor(slice->index)));
    }
}

TEST(ChartControl, TextIsWrittenInTheTitleBand)
{
    const ChartGrid grid = sampleGrid(2, 4);
    const QImage image = render(grid, ChartType::Line);
    int dark = 0;
    // Only the middle third of the width is scanned, where a centred title must leave dark pixels.
    // The exact glyphs depend on the installed fonts, so the pixels are just counted.
    for (int y = 10; y < 30; ++y)
        for (int x = kSize.width() / 3; x < kSize.width() * 2 / 3; ++x)
            dark += image.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(dark, 20);
}

TEST(ChartControl, PrintingScalesTheFontWithThePageAndUsesFiveSixthsOfATallPage)
{
    ChartGrid grid = sampleGrid(2, 4);
    QImage page(1480, 2000, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&page);
    CChartCtl control;
    const ChartScene screen = control.scene(painter, grid, ChartType::BarVertical, QRect(0, 0, 740, 500), false);
    // The page is 1480 wide, twice the 740 of the screen chart, so labels should be twice as high;
    // the tolerance of 2 pixels allows for rounding in the font size.
    const ChartScene printed = control.scene(painter, grid, ChartType::BarVertical, page.rect(), true);
    const ChartText* screenLabel = screen.texts(ChartPart::ValueLabel).front();
    const ChartText* printedLabel = printed.texts(ChartPart::ValueLabel).front();
    EXPECT_NEAR(printedLabel->box.height, 2 * screenLabel->box.height, 2);
    // The zero label stands at the axis origin, near the bottom of five sixths of the width.
    EXPECT_LT(printedLabel->box.bottom(), 1480 * 5 / 6);
    EXPECT_GT(printedLabel->box.bottom(), 1480 * 5 / 6 - 4 * printedLabel->box.height);
}

TEST(ChartControl, PrintedLinesGrowWithThePage)
{
    const ChartGrid grid = sampleGrid(2, 4);
    // Paints a page of the given width and returns the thickness of the value axis in pixels, by
    // counting the dark ones in a strip reaching 10 to either side of it.
    const auto axisWidth = [&grid](int pageWidth) {
        QImage page(pageWidth, pageWidth * 4 / 3, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        QPainter painter(&page);
        CChartCtl control;
        const ChartScene scene = control.scene(painter, grid, ChartType::Line, page.rect(), true);
        control.draw(painter, grid, ChartType::Line, page.rect(), true);
        // Painting ends before the pixels are read.
        painter.end();
        const ChartShape* axis = scene.shapes(ChartPart::Axis).front(); // the value axis, upright
        // Halfway up the axis, clear of the corner where it meets the other axis.
        const int y = (axis->points[0].y + axis->points[1].y) / 2;
        int dark = 0;
        for (int x = axis->points[0].x - 10; x <= axis->points[0].x + 10; ++x)
            dark += page.pixelColor(x, y).lightness() < 100;
        return dark;
    };
    EXPECT_EQ(axisWidth(740), 1);
    // Three times the screen width gives a line three pixels thick.
    EXPECT_EQ(axisWidth(3 * 740), 3);
}

TEST(ChartControl, PrintedTicksAndLabelGapsGrowWithThePage)
{
    const ChartGrid grid = sampleGrid(2, 4);
    struct Measures
    {
        int tick = 0;
        int gap = 0;
    };
    const auto measure = [&grid](int pageWidth) {
        QImage page(pageWidth, pageWidth * 4 / 3, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        const ChartScene scene = CChartCtl().scene(painter, grid, ChartType::BarVertical, page.rect(), true);
        Measures m;
        const ChartShape* tick = scene.shapes(ChartPart::Tick).front(); // on the upright value axis
        // A tick on the upright axis lies flat, so its length is the difference in x.
        m.tick = tick->points[1].x - tick->points[0].x;
        const ChartShape* axis = scene.shapes(ChartPart::Axis).front();
        const ChartText* label = scene.texts(ChartPart::ValueLabel).front();
        // The free space between the right edge of the label and the axis.
        m.gap = axis->points[0].x - (label->box.left + label->box.width);
        return m;
    };
    const Measures screenSized = measure(740);
    const Measures fine = measure(8 * 740); // a page at 1200 dpi is about eight screens wide
    EXPECT_EQ(screenSized.tick, 9);
    EXPECT_EQ(screenSized.gap, 6);
    // At 5920 pixels wide the tick is 72 long and the gap 48; left at 9 and 6 they would hardly
    // show on paper.
    EXPECT_EQ(fine.tick, 8 * screenSized.tick);
    EXPECT_EQ(fine.gap, 8 * screenSized.gap);
}

TEST(ChartControl, AChosenFontSizesTheLabelsAndTheTitle)
{
    const ChartGrid grid = sampleGrid(2, 4);
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    CChartCtl control;
    const ChartScene before = control.scene(painter, grid, ChartType::BarVertical, image.rect(), false);
    QFont big(QStringLiteral("DejaVu Sans"));
    // Set in pixels, not points, so the size does not depend on the resolution of the screen.
    big.setPixelSize(30);
    control.setChartFont(big);
    EXPECT_EQ(control.chartFont().pixelSize(), 30);
    const ChartScene after = control.scene(painter, grid, ChartType::BarVertical, image.rect(), false);
    // Compared with the default font's height on the same image, since the real height of a label
    // comes from font metrics.
    EXPECT_GT(after.texts(ChartPart::ValueLabel).front()->box.height,
              2 * before.texts(ChartPart::ValueLabel).front()->box.height);
}

TEST(ChartControl, DoubleDensityImageKeepsTheLayout)
{
    const ChartGrid grid = sampleGrid(2, 4);
    const ChartScene scene = sceneOf(grid, ChartType::BarVertical);
    const QImage image = render(grid, ChartType::BarVertical, 2);
    ASSERT_EQ(image.width(), 2 * kSize.width());
    const ChartShape* bar = scene.shapes(ChartPart::Bar).back();
    // The layout stays in logical units of 760 by 460 while the image has 1520 by 920 pixels, so
    // the bar's centre is found at twice its scene position.
    EXPECT_EQ(image.pixelColor(2 * centre(bar->box)), qtColor(chartColor(bar->index)));
}

// With KESTRAVA_CHART_SHOTS naming a folder, every type is kept there for a person to look at.
TEST(ChartControl, RendersEveryTypeForInspection)
{
    // Empty when the variable is not set. The charts are still rendered then, but nothing is
    // saved.
    const QByteArray folder = qgetenv("KESTRAVA_CHART_SHOTS");
    // In the order of the numeric values of ChartType, since the loop casts its index to the type.
    const char* names[] = { "line", "bar", "hbar", "bar3d", "hbar3d", "gantt", "hgantt", "pie" };
    for (int type = 0; type <= 7; ++type) {
        // The pie gets two rows, the other types three, which brings in the negative value.
        // Horizontal bars get fewer columns than the upright types.
        const ChartGrid grid = type == 7 ? sampleGrid(2, 6) : sampleGrid(3, type == 2 || type == 4 ? 6 : 11);
        const QImage image = render(grid, static_cast<ChartType>(type), type == 3 ? 2 : 1);
        EXPECT_FALSE(image.isNull());
        if (!folder.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(names[type]) + ".png"));
    }
    // Long category labels turned, and a printed page.
    ChartGrid turned = sampleGrid(1, 11);
    // Longer labels on a narrower chart no longer fit side by side.
    for (std::string& label : turned.columnLabels)
        label += " and Sundries";
    const QImage narrow = renderChartImage(CChartCtl(), turned, ChartType::Bar3DVertical, QSize(560, 420));
    QImage page(1700, 2200, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    CChartCtl().draw(painter, sampleGrid(2, 6), ChartType::Pie, page.rect(), true);
    // The page is saved further down, so painting on it has to be finished first.
    painter.end();
    if (folder.isEmpty())
        return;
    const QDir shots(QString::fromLocal8Bit(folder));
    narrow.save(shots.filePath(QStringLiteral("turned.png")));
    page.save(shots.filePath(QStringLiteral("printed.png")));
    QPrinter printer(QPrinter::HighResolution);
    // Format and file name have to be set before a painter starts on the printer, as that begins
    // the print job.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(shots.filePath(QStringLiteral("printed.pdf")));
    // Declared after the printer and so destroyed before it, which ends the job and completes the
    // PDF.
    QPainter printed(&printer);
    CChartCtl().draw(printed, sampleGrid(3, 12), ChartType::Bar3DVertical, printed.viewport(), true);
}

} // namespace

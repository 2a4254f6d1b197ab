#include "TestRowView.h"

#include "core/SettingsStore.h"

#include <QPixmap>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace kestrava;
using kestrava::test::TestRowView;

// Renders a view with grid, marks and a pressed title; with KESTRAVA_SHOT set the picture is kept
// there for a person to look at.
TEST(RowViewLook, RendersHeaderRowsAndGrid)
{
    MemorySettingsStore settings;
    TestRowView view(settings, "Look", 40);
    view.setGrid(true);
    view.setViewFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    view.resize(520, 260);
    view.show();
    view.initialUpdate();
    view.selectRow(2, false, 0);
    view.toggleMark(5);
    const QPixmap shot = view.grab();
    EXPECT_FALSE(shot.isNull());
    // The header cell is in the button colour, a row below it in its own background.
    const QImage image = shot.toImage();
    const int x = view.columns()[1].x + 2;
    EXPECT_EQ(image.pixelColor(x, view.headerHeight() / 2 + 1), view.palette().button().color());
    EXPECT_EQ(image.pixelColor(view.width() - 60, view.rowTop(3) + 2), QColor(224, 239, 224));
    const QByteArray path = qgetenv("KESTRAVA_SHOT");
    if (!path.isEmpty()) {
        shot.save(QString::fromLocal8Bit(path));
    }
}

// With KESTRAVA_SHOT set, also keeps a printed copy beside the picture.
TEST(RowViewLook, PrintsForInspection)
{
    const QByteArray path = qgetenv("KESTRAVA_SHOT");
    if (path.isEmpty()) {
        GTEST_SKIP() << "KESTRAVA_SHOT not set";
    }
    MemorySettingsStore settings;
    TestRowView view(settings, "Look", 120);
    view.setGrid(true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(path) + ".pdf");
    EXPECT_TRUE(view.print(printer));
}

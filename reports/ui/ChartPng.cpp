#include "reports/ui/ChartPng.h"

#include "reports/ui/CChartCtl.h"
#include "reports/ui/ChartImage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <memory>

namespace kestrava {

namespace {

    // The command line's error stream carries the program's own messages; Qt's notes about the
    // environment (no runtime folder, no display) are not for its users.
    void dropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    }

} // namespace

std::string chartPng(const ChartGrid& grid, ChartType type, const ChartPngRequest& request)
{
    // Fonts need an application; the command line has none and may have no display either.
    int argc = 1;
    char name[] = "kestrava-cli";
    char* argv[] = { name, nullptr };
    std::unique_ptr<QGuiApplication> application;
    QtMessageHandler previous = nullptr;
    if (!QCoreApplication::instance()) {
        previous = qInstallMessageHandler(dropQtNotes);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    CChartCtl control;
    control.setCurrencySymbol(QString::fromStdString(request.currencySymbol));
    const QImage image
        = renderChartImage(control, grid, type, QSize(request.width, request.height), request.pixelRatio);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool drawn = image.save(&buffer, "PNG");
    if (application) {
        application.reset();
        qInstallMessageHandler(previous);
    }
    return drawn ? bytes.toStdString() : std::string();
}

} // namespace kestrava

#pragma once

#include "app/ui/CMainFrame.h"
#include "app/ui/CommandMenus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <vector>

namespace kestrava::test {

/// The menu bar item of a command as the user finds it: its menu is opened first (which brings the
/// states up to date), so the item shows what the user would see. Null when the bar has no such item.
inline QAction* openMenuItem(CMainFrame& frame, int id)
{
    const auto tops = frame.menuBar()->actions();
    for (QAction* top : tops) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        for (QAction* action : CommandMenus::actionsOf({ menu })) {
            if (CommandMenus::commandOf(action) != id)
                continue;
            emit menu->aboutToShow();
            return action;
        }
    }
    return nullptr;
}

/// Runs `handle` on the modal window of type T when it comes up, then lets the caller go on.
template <typename T> void whenModal(std::function<void(T*)> handle)
{
    QTimer::singleShot(0, [handle] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget()))
            handle(window);
    });
}

/// The text of a PDF file, laid out as printed (poppler's pdftotext).
inline QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// One printed word with its box, in points from the page's top left (poppler's pdftotext -bbox).
struct PdfWord
{
    QString text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    int page = 0;
    double height() const { return bottom - top; }
};

/// Every word of a PDF file with its place and size.
inline std::vector<PdfWord> pdfWords(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), path, QStringLiteral("-") });
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<PdfWord> words;
    int page = 0;
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto match = item.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back({ m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                          m.captured(4).toDouble(), page });
    }
    return words;
}

/// The first printed word with that text; an empty word when there is none.
inline PdfWord pdfWord(const std::vector<PdfWord>& words, const QString& text)
{
    for (const PdfWord& word : words) {
        if (word.text == text)
            return word;
    }
    return {};
}

/// The fonts a PDF file uses (poppler's pdffonts).
inline QString pdfFonts(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdffonts"), { path });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace kestrava::test

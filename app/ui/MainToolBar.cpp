/*
 * Builds the main window's toolbar from a table of command groups and passes clicks to one
 * callback as command ids. The callback is the bar's only way out: a glyph button sends its own
 * id, and both date-range buttons send the date range command. Icons are painted while the bar is
 * built, and tips and prompts are looked up by id in CommandMenus. The range labels come in later
 * through setRangeLabels.
 */
#include "MainToolBar.h"

#include "CommandMenus.h"
#include "resources/CommandIds.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace kestrava {

namespace {

    struct Button
    {
        int id;
        const char* glyph;
        QColor colour;
    };

    /// Small flat glyph icons drawn at run time, so the bar needs no image files.
    QIcon glyphIcon(const char* glyph, const QColor& colour)
    {
        // Each icon is a 32 by 32 pixel tile: a transparent ground, a rounded square inset by 2
        // pixels, then the glyph in white at its centre.
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
        QFont font = painter.font();
        // A glyph of one character is drawn at 20 pixels, a longer one at 13 so that it fits the
        // tile: "+" gets 20, "AB" gets 13.
        font.setPixelSize(QString::fromUtf8(glyph).size() > 1 ? 13 : 20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QString::fromUtf8(glyph));
        return QIcon(pixmap);
    }

    const QColor kEntry(46, 125, 50), kFind(21, 101, 192), kMove(94, 53, 177), kPrint(84, 110, 122),
        kWindow(230, 126, 34);

} // namespace

MainToolBar::MainToolBar(const std::function<void(int)>& trigger, QWidget* parent)
    : QToolBar("Toolbar", parent)
{
    setObjectName("mainToolBar");
    setIconSize(QSize(22, 22));
    setMovable(false);
    // The order here is the order on the bar, group by group.
    const std::vector<std::vector<Button>> groups = {
        { { cmd::Add, "+", kEntry },
          { cmd::Delete, "\u2212", kEntry },
          { cmd::Reconcile, "\u2713", kEntry },
          { cmd::UnReconcile, "\u2717", kEntry } },
        { { cmd::Find, "?", kFind }, { cmd::FindNext, "?\u203a", kFind } },
        { { cmd::PreviousAccount, "\u25c0", kMove },
          { cmd::GotoAccount, "\u2192", kMove },
          { cmd::NextAccount, "\u25b6", kMove } },
        { { cmd::FilePrint, "P", kPrint } },
        { { cmd::WindowAccountBook, "AB", kWindow },
          { cmd::WindowAccountSummaries, "\u03a3", kWindow },
          { cmd::WindowNetWorth, "NW", kWindow },
          { cmd::WindowGraphs, "G", kWindow },
          { cmd::Calculator, "\u00b1", kWindow } },
    };
    for (const auto& group : groups) {
        for (const Button& button : group) {
            QAction* action = addAction(glyphIcon(button.glyph, button.colour), CommandMenus::tipOf(button.id));
            action->setData(button.id);
            action->setToolTip(CommandMenus::tipOf(button.id));
            action->setStatusTip(CommandMenus::promptOf(button.id));
            // The slot keeps its own copies of the id and the callback, because the table of
            // groups is gone once the constructor returns.
            const int id = button.id;
            connect(action, &QAction::triggered, this, [trigger, id] { trigger(id); });
        }
        // The last group gets a separator too, which divides it from the date-range buttons.
        addSeparator();
    }

    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    m_from = new QPushButton(box);
    m_to = new QPushButton(box);
    m_from->setObjectName("fromRangeButton");
    m_to->setObjectName("toRangeButton");
    m_from->setFixedWidth(116);
    m_to->setFixedWidth(117);
    for (QPushButton* button : { m_from, m_to }) {
        // Without focus on click, the keyboard stays with the widget the user was working in.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip("Change the date range");
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [trigger] { trigger(cmd::DateRange); });
    }
    addWidget(box);
}

void MainToolBar::setRangeLabels(const QString& fromLabel, const QString& toLabel)
{
    m_from->setText(fromLabel);
    m_to->setText(toLabel);
}

} // namespace kestrava

/*
 * Opens the QIF import dialog and the export dialog through the File menu's own actions and closes
 * them again at once. Triggering an action blocks while its modal dialog is up, so a zero timer is
 * queued beforehand; it fires inside the dialog's event loop, reads what the test needs and
 * rejects the dialog. For the export it also records that digit grouping is off while the dialog
 * is open, and the test then checks that it is back on.
 */
#include "AppUiFixture.h"

#include "exchange/ui/CExportDlg.h"
#include "exchange/ui/CImportQifDlg.h"
#include "resources/CommandIds.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace kestrava::test {
namespace {

    class ExchangeMenuTest : public AppUiFixture
    {
    protected:
        /// The File menu's action of the command (searched through its submenus).
        QAction* fileAction(int id)
        {
            QMenu* file = frame().menuBar()->actions().front()->menu();
            // The list is a queue: submenus found on the way are appended and searched after the
            // menus already waiting. An action that opens a submenu is not compared with the id
            // itself.
            QList<QMenu*> menus { file };
            while (!menus.isEmpty()) {
                QMenu* menu = menus.takeFirst();
                // The menu is not really shown, so the signal is sent by hand to let its listeners
                // bring the actions up to date before they are read.
                emit menu->aboutToShow();
                for (QAction* action : menu->actions()) {
                    if (action->menu())
                        menus << action->menu();
                    else if (action->data().toInt() == id)
                        return action;
                }
            }
            return nullptr;
        }
    };

    TEST_F(ExchangeMenuTest, FileMenuOpensTheImportAndExportDialogs)
    {
        const std::string path = makeDatabase("home.trn");
        startApp({ QString::fromStdString(path), {} });
        ASSERT_TRUE(app->doc().isOpen());

        QAction* import = fileAction(cmd::ImportQif);
        ASSERT_NE(import, nullptr);
        EXPECT_TRUE(import->isEnabled());
        QString importTitle;
        QTimer::singleShot(0, [&importTitle] {
            if (auto* dialog = qobject_cast<CImportQifDlg*>(QApplication::activeModalWidget())) {
                importTitle = dialog->windowTitle();
                dialog->reject();
            }
        });
        import->trigger();
        EXPECT_EQ(importTitle, "Import QIF file");

        QAction* exportAction = fileAction(cmd::Export);
        ASSERT_NE(exportAction, nullptr);
        EXPECT_TRUE(exportAction->isEnabled());
        // Starts as true so that the check below fails if the dialog never came up.
        bool groupingWhileOpen = true;
        QString account;
        QTimer::singleShot(0, [&, this] {
            if (auto* dialog = qobject_cast<CExportDlg*>(QApplication::activeModalWidget())) {
                groupingWhileOpen = app->doc().useCommas();
                account = dialog->accountCombo()->currentText();
                dialog->reject();
            }
        });
        exportAction->trigger();
        EXPECT_FALSE(groupingWhileOpen);
        EXPECT_FALSE(account.isEmpty());
        EXPECT_TRUE(app->doc().useCommas());
    }

} // namespace
} // namespace kestrava::test

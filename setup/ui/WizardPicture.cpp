#include "setup/ui/WizardPicture.h"

#include <QPixmap>
#include <QWizard>

namespace kestrava {

void showWizardPicture(QWizard& wizard, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    // The classic style draws the watermark beside every page, not only the first and the last.
    wizard.setWizardStyle(QWizard::ClassicStyle);
    wizard.setPixmap(QWizard::WatermarkPixmap, picture);
}

} // namespace kestrava

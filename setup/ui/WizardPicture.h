#pragma once

class QPixmap;
class QWizard;

namespace kestrava {

/// Shows the picture on the left of every page of the wizard (nothing for an empty picture).
void showWizardPicture(QWizard& wizard, const QPixmap& picture);

} // namespace kestrava

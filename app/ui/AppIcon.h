#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace kestrava {

/// The program's icon: a green envelope with a "K", drawn at run time in the sizes desktops ask for.
QIcon appIcon();
/// The icon at one size; the installed hicolor icons are these images (and the SVG draws the same).
QImage appIconImage(int size);
/// The picture beside the wizards' pages: the icon's art, at the size of a page's side.
QPixmap wizardPicture();

} // namespace kestrava

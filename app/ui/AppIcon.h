#pragma once

#include <QIcon>
#include <QImage>

namespace kestrava {

/// The program's icon: a green envelope with a "K", drawn at run time in the sizes desktops ask for.
QIcon appIcon();
/// The icon at one size; the installed hicolor icons are these images (and the SVG draws the same).
QImage appIconImage(int size);

} // namespace kestrava

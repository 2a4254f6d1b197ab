#pragma once

#include "app/FontSetting.h"

#include <QFont>

namespace kestrava {

/// The view font as Qt draws it: a negative height is the character height in pixels, a positive
/// one the cell height, which is near enough to the pixel size on screen.
QFont toQFont(const FontSetting& setting);
/// The font chosen in a font dialog, keeping what Qt does not describe from `previous`.
FontSetting fromQFont(const QFont& font, const FontSetting& previous);

} // namespace kestrava

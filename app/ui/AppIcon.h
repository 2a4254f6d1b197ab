#pragma once

#include <QIcon>

namespace kestrava {

/// The program's icon: a green envelope with a "K", drawn at run time in the sizes desktops ask for.
QIcon appIcon();

} // namespace kestrava

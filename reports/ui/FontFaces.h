#pragma once

#include <QString>

namespace kestrava {

/// The installed face to draw a named face with: the program names the Windows faces ("Arial"),
/// which a Linux desktop often lacks; their metric-compatible Liberation faces stand in then, so
/// that widths and line heights stay what the layout expects.
QString installedFace(const QString& face);

} // namespace kestrava

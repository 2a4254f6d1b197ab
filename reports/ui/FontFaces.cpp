#include "FontFaces.h"

#include <QFontDatabase>

#include <array>
#include <utility>

namespace kestrava {

QString installedFace(const QString& face)
{
    static constexpr std::array<std::pair<const char*, const char*>, 3> kStandIns { {
        { "Arial", "Liberation Sans" },
        { "Times New Roman", "Liberation Serif" },
        { "Courier New", "Liberation Mono" },
    } };
    for (const auto& [windowsFace, standIn] : kStandIns) {
        if (face.compare(QLatin1String(windowsFace), Qt::CaseInsensitive) != 0)
            continue;
        if (!QFontDatabase::hasFamily(face) && QFontDatabase::hasFamily(QLatin1String(standIn)))
            return QLatin1String(standIn);
        break;
    }
    return face;
}

} // namespace kestrava

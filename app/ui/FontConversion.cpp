/*
 * Translates the stored font setting to a QFont for drawing, and a chosen QFont back to a setting.
 */
#include "FontConversion.h"

#include "core/Utf8Text.h"
#include "reports/ui/FontFaces.h"

#include <QApplication>

#include <cstdlib>

namespace kestrava {

QFont toQFont(const FontSetting& setting)
{
    QFont font = setting.faceName == "System" ? QApplication::font()
                                              : QFont(installedFace(QString::fromStdString(setting.faceName)));
    // The sign is dropped, so -13 and 13 both give 13 pixels; 0 keeps Qt's own size.
    if (setting.height != 0)
        font.setPixelSize(std::abs(setting.height));
    font.setWeight(QFont::Weight(std::clamp(setting.weight == 0 ? 400 : setting.weight, 100, 900)));
    font.setItalic(setting.italic);
    font.setUnderline(setting.underline);
    if ((setting.pitchAndFamily & 0xF0) == FontSetting::kSwissFamily)
        font.setStyleHint(QFont::SansSerif);
    return font;
}

FontSetting fromQFont(const QFont& font, const FontSetting& previous)
{
    FontSetting setting = previous;
    // A font sized in points has no pixel size and is converted at 96 dpi: 10 points become 13
    // pixels, stored as -13.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96.0 / 72.0);
    setting.height = -std::max(pixels, 1);
    setting.weight = int(font.weight());
    setting.italic = font.italic();
    setting.underline = font.underline();
    setting.faceName = std::string(utf8Fit(font.family().toStdString(), 31));
    return setting;
}

} // namespace kestrava

/*
 * Moves a font between a settings section and a FontSetting. The height marks whether a font is
 * there at all: loading takes 0 as nothing saved, and saving refuses to write it. The face name
 * passes through the same length limit in both directions.
 */
#include "FontSetting.h"

#include "core/SettingsStore.h"
#include "core/Utf8Text.h"

namespace kestrava {

namespace {

    constexpr std::size_t kMaxFaceName = 31;

} // namespace

FontSetting FontSetting::defaultViewFont()
{
    FontSetting font;
    font.height = -12;
    font.weight = 400;
    font.pitchAndFamily = kSwissFamily;
    font.faceName = "Arial";
    return font;
}

FontSetting loadFontSetting(const SettingsStore& store, const std::string& section)
{
    const int height = store.getInt(section, "Height", 0);
    if (height == 0)
        return FontSetting::defaultViewFont();
    FontSetting font;
    font.height = height;
    // Once a height is found, missing values no longer come from the default view font: a section
    // holding only a height of -14 gives weight 0 and the face "System".
    font.weight = store.getInt(section, "Weight", 0);
    font.italic = store.getInt(section, "Italic", 0) != 0;
    font.underline = store.getInt(section, "Underline", 0) != 0;
    font.pitchAndFamily = store.getInt(section, "PitchAndFamily", 0);
    font.faceName = std::string(utf8Fit(store.getString(section, "FaceName", "System"), kMaxFaceName));
    return font;
}

void saveFontSetting(SettingsStore& store, const std::string& section, const FontSetting& font,
                     const FontSetting& previous)
{
    if (font.height == 0)
        return;
    store.setInt(section, "Height", font.height);
    store.setInt(section, "Weight", font.weight);
    store.setString(section, "FaceName", std::string(utf8Fit(font.faceName, kMaxFaceName)));
    // An unchanged value is skipped and the key stays as it is, so `previous` has to be the font
    // this section already describes.
    if (font.italic != previous.italic)
        store.setInt(section, "Italic", font.italic ? 1 : 0);
    if (font.underline != previous.underline)
        store.setInt(section, "Underline", font.underline ? 1 : 0);
    if (font.pitchAndFamily != previous.pitchAndFamily)
        store.setInt(section, "PitchAndFamily", font.pitchAndFamily);
}

} // namespace kestrava

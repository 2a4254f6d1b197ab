#pragma once

#include <string>

namespace kestrava {

class SettingsStore;

/// A font as the settings keep it: logical height (negative = character height in pixels),
/// weight 100..900, italic, underline, pitch-and-family bits and a face name of at most 31 characters.
struct FontSetting
{
    static constexpr int kSwissFamily = 0x20;

    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int pitchAndFamily = 0;
    std::string faceName = "System";

    /// Arial of height -12, normal weight, Swiss family: the view font when none is saved.
    static FontSetting defaultViewFont();
    bool operator==(const FontSetting&) const = default;
};

/// Reads a font section ("Font", "GraphFont"); a missing or zero height gives the default font.
FontSetting loadFontSetting(const SettingsStore& store, const std::string& section);
/// Writes height, weight and face name, and the other three only where they differ from `previous`;
/// writes nothing for a font of height 0.
void saveFontSetting(SettingsStore& store, const std::string& section, const FontSetting& font,
                     const FontSetting& previous);

} // namespace kestrava

/*
 * Checks how a view font is read from and written to a settings section. Loading falls back to a
 * complete default font, and saving compares the new font with the previous one to decide which
 * style entries to write.
 */
#include "app/FontSetting.h"
#include "core/SettingsStore.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

    TEST(FontSettingTest, NoSettingsGiveArialMinus12)
    {
        MemorySettingsStore store;
        const FontSetting font = loadFontSetting(store, "Font");
        EXPECT_EQ(font.faceName, "Arial");
        EXPECT_EQ(font.height, -12);
        EXPECT_EQ(font.weight, 400);
        EXPECT_EQ(font.pitchAndFamily, FontSetting::kSwissFamily);
        // A stored height of 0 counts as no font at all: the face name "Courier" is dropped as
        // well and the whole default comes back.
        store.setInt("Font", "Height", 0);
        store.setString("Font", "FaceName", "Courier");
        EXPECT_EQ(loadFontSetting(store, "Font"), FontSetting::defaultViewFont());
    }

    TEST(FontSettingTest, SavingWritesTheStyleBitsOnlyWhenTheyChanged)
    {
        MemorySettingsStore store;
        const FontSetting previous = FontSetting::defaultViewFont();
        FontSetting bigger = previous;
        // Only height and weight differ from the previous font, so the italic, underline and pitch
        // entries must stay absent.
        bigger.height = -16;
        bigger.weight = 700;
        saveFontSetting(store, "Font", bigger, previous);
        EXPECT_EQ(store.getInt("Font", "Height", 0), -16);
        EXPECT_EQ(store.getInt("Font", "Weight", 0), 700);
        EXPECT_EQ(store.getString("Font", "FaceName", ""), "Arial");
        EXPECT_FALSE(store.contains("Font", "Italic"));
        EXPECT_FALSE(store.contains("Font", "Underline"));
        EXPECT_FALSE(store.contains("Font", "PitchAndFamily"));

        FontSetting italic = bigger;
        italic.italic = true;
        // Forty characters go in and 31 are stored, so a longer face name is cut, not refused.
        italic.faceName = std::string(40, 'x');
        saveFontSetting(store, "Font", italic, bigger);
        EXPECT_EQ(store.getInt("Font", "Italic", 0), 1);
        EXPECT_EQ(store.getString("Font", "FaceName", "").size(), 31u);
        const FontSetting loaded = loadFontSetting(store, "Font");
        EXPECT_TRUE(loaded.italic);
        EXPECT_EQ(loaded.height, -16);
    }

    TEST(FontSettingTest, ZeroHeightIsNotSaved)
    {
        MemorySettingsStore store;
        FontSetting none;
        saveFontSetting(store, "GraphFont", none, FontSetting::defaultViewFont());
        EXPECT_FALSE(store.contains("GraphFont", "Height"));
    }

} // namespace
} // namespace kestrava

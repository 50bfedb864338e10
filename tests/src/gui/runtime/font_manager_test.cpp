#include "src/gui/runtime/font_manager.h"

#include <gtest/gtest.h>

#include "src/gui/runtime/resources.h"

namespace vantrell::gui::runtime {
namespace {

using widget::FontKey;
using widget::FontWeight;

class ShippedFontsFixture : public testing::Test {
 protected:
  void SetUp() override {
    auto dir = find_resources_dir();
    ASSERT_TRUE(dir) << "no resources folder";
    ASSERT_TRUE(fonts.load_shipped_faces(*dir / "fonts").has_value());
    fonts.set_default_key(FontKey{});
    ASSERT_TRUE(fonts.rebuild_if_needed());
  }
  FontManager fonts;
};
using ShippedFonts = ShippedFontsFixture;

TEST_F(ShippedFonts, DefaultFaceCoversLatinCyrillicAndSymbols) {
  const widget::FontHandle f = fonts.default_font();
  ASSERT_TRUE(f);
  EXPECT_FLOAT_EQ(FontManager::pixel_size(f), 16.0f);
  for (char32_t c : {U'A', U'z', U'Ж', U'ё', U'№', U'●', U'▲', U'▼', U'■', U'✓', U'−', U'→'}) {
    EXPECT_TRUE(FontManager::has_glyph(f, c)) << "U+" << std::hex << static_cast<int>(c);
  }
}

TEST_F(ShippedFonts, FamiliesAndWeightsResolveToShippedFaces) {
  EXPECT_EQ(fonts.resolve_family("RF Dewi"), "Open Sans");
  EXPECT_EQ(fonts.resolve_family("verdana"), "DejaVu Sans");
  EXPECT_EQ(fonts.resolve_family("Comic Sans"), "");
  // Each asked-for weight gets a font of its own once the atlas is rebuilt.
  const FontKey keys[] = {
      {"RF Dewi", FontWeight::Semibold, 16},
      {"RF Dewi", FontWeight::Bold, 16},
      {"Verdana", FontWeight::Regular, 16},
      {"Verdana", FontWeight::Semibold, 16},  // nearest: bold
  };
  for (const auto& k : keys) (void)fonts.font(k);
  ASSERT_TRUE(fonts.rebuild_if_needed());
  EXPECT_NE(fonts.font(keys[0]).font, fonts.default_font().font);
  EXPECT_NE(fonts.font(keys[0]).font, fonts.font(keys[1]).font);
  EXPECT_NE(fonts.font(keys[2]).font, fonts.font(keys[3]).font);
  // An unknown family falls back to the interface face.
  EXPECT_EQ(fonts.font(FontKey{"Comic Sans", FontWeight::Regular, 16}).font,
            fonts.default_font().font);
  EXPECT_FALSE(fonts.rebuild_if_needed());
}

TEST_F(ShippedFonts, NewSizeStandsInUntilRebuiltAndOldFontsStay) {
  const widget::FontHandle before = fonts.default_font();
  const widget::FontHandle stand_in = fonts.font(FontKey{.size = 13});
  EXPECT_EQ(stand_in.font, before.font);
  EXPECT_TRUE(fonts.has_pending());
  ASSERT_TRUE(fonts.rebuild_if_needed());
  const widget::FontHandle exact = fonts.font(FontKey{.size = 13});
  EXPECT_NE(exact.font, before.font);
  EXPECT_FLOAT_EQ(FontManager::pixel_size(exact), 13.0f);
  // Fonts already handed out stay valid across an added font.
  EXPECT_EQ(fonts.default_font().font, before.font);
  EXPECT_TRUE(FontManager::has_glyph(before, U'Ж'));
}

TEST_F(ShippedFonts, ScaleRasterisesAtScaledSize) {
  fonts.set_ui_scale(2.0f);
  ASSERT_TRUE(fonts.rebuild_if_needed());
  EXPECT_FLOAT_EQ(FontManager::pixel_size(fonts.default_font()), 32.0f);
  EXPECT_TRUE(FontManager::has_glyph(fonts.default_font(), U'●'));
}

// Before the first frame only the start-up glyph set is rasterised (the common letters and
// the views' usual symbols); once it is turned off every font is built again with the full set.
TEST_F(ShippedFonts, StartupGlyphSetThenTheFullSet) {
  fonts.set_startup_glyphs(true);
  (void)fonts.font(FontKey{"RF Dewi", FontWeight::Bold, 16});
  EXPECT_TRUE(fonts.has_pending());
  ASSERT_TRUE(fonts.rebuild_if_needed());
  const widget::FontKey bold{"RF Dewi", FontWeight::Bold, 16};
  for (const widget::FontHandle f : {fonts.default_font(), fonts.font(bold)}) {
    for (char32_t c : {U'A', U'z', U'Ж', U'ё', U'Ё', U'№', U'●', U'▲', U'▼', U'■', U'✓', U'✕',
                       U'−', U'→', U'€', U'₽', U'…', U'☑'}) {
      EXPECT_TRUE(FontManager::has_glyph(f, c)) << "U+" << std::hex << static_cast<int>(c);
    }
    EXPECT_FALSE(FontManager::has_glyph(f, U'ґ'));  // Cyrillic beyond Russian: later
    EXPECT_FALSE(FontManager::has_glyph(f, U'⌘'));  // technical symbols: later
  }
  fonts.set_startup_glyphs(false);
  EXPECT_TRUE(fonts.has_pending());
  ASSERT_TRUE(fonts.rebuild_if_needed());
  for (const widget::FontHandle f : {fonts.default_font(), fonts.font(bold)}) {
    EXPECT_TRUE(FontManager::has_glyph(f, U'ґ'));
    EXPECT_TRUE(FontManager::has_glyph(f, U'⌘'));
    EXPECT_TRUE(FontManager::has_glyph(f, U'Ж'));
  }
  EXPECT_FALSE(fonts.rebuild_if_needed());
}

TEST(FontManagerWithoutFaces, FallsBackToTheBuiltInFont) {
  FontManager fonts;
  ASSERT_TRUE(fonts.rebuild_if_needed());
  EXPECT_TRUE(fonts.default_font());
  EXPECT_TRUE(FontManager::has_glyph(fonts.default_font(), U'A'));
  EXPECT_FALSE(fonts.load_shipped_faces("/nonexistent").has_value());
}

TEST(ResourceDirs, NextToTheExecutableFirstThenTheSourceTree) {
  const auto c = resource_dir_candidates(std::filesystem::path("/opt/v/bin"));
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c.front(), std::filesystem::path("/opt/v/bin/resources"));
  EXPECT_EQ(c.back(), std::filesystem::path(VANTRELL_SOURCE_DIR) / "resources");
}

}  // namespace
}  // namespace vantrell::gui::runtime

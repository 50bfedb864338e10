// Style keys and paths, the styles derived from a palette, and the built-in themes.
#include <set>

#include "base/log/capture.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/styles.h"

namespace vantrell::storage::theme {
namespace {

std::string text(const Color& c) {
  return hex_color_to_string(c);
}

TEST(StyleKeys, PathsAreUniqueAndRoundTrip) {
  std::set<std::string_view> paths;
  for (StyleKey key : all_style_keys()) {
    auto path = style_key_path(key);
    EXPECT_TRUE(paths.insert(path).second) << path;
    EXPECT_EQ(style_key_from_path(path), key);
    auto segments = style_key_segments(key);
    EXPECT_GE(segments.size(), 2u);
    EXPECT_LE(segments.size(), 5u);
  }
  EXPECT_EQ(paths.size(), kStyleKeyCount);
  EXPECT_EQ(style_key_path(StyleKey::ButtonsPrimaryBackground), "buttons.primary.background");
  EXPECT_EQ(static_cast<int>(StyleKey::PaneChartIndicatorsVolumeGrowing), 191);
  EXPECT_EQ(style_key_segments(StyleKey::PaneChartIndicatorsVolumeGrowing).size(), 5u);
  EXPECT_EQ(style_key_path(StyleKey::MarketsMoex), "markets.moex");
  EXPECT_EQ(static_cast<int>(StyleKey::MarketsMoex), 210);
}

TEST(StyleKeys, PathMatchingIsExact) {
  for (std::string_view path :
       {"Pane.background", "pane.background ", "pane..background", ".pane.background",
        "pane.background.", "pane.order_book", "pane.order_book.bid.x", ""}) {
    EXPECT_FALSE(style_key_from_path(path)) << path;
  }
}

// The derived colours of the "Dark" palette, as colour text.
TEST(DeriveStyles, DarkPaletteSpotChecks) {
  const ThemeStyles s = derive_styles(default_palette());
  struct Case {
    StyleKey key;
    std::string_view text;
  };
  const Case cases[] = {
      {StyleKey::ButtonsPrimaryBackground, "#367948"},
      {StyleKey::ButtonsPrimaryBorder, "#00000000"},
      {StyleKey::ButtonsPrimaryPressedBackground, "#327042"},
      {StyleKey::PaneOrderBookEmptyOrder, "#343435"},
      {StyleKey::PaneOrderBookSmlLevel, "#8A6DA2"},
      {StyleKey::ButtonsDangerText, "#FFFFFF"},
      {StyleKey::ButtonsBuyText, "#FFFFFF"},
      {StyleKey::ButtonsSellText, "#FFFFFF"},
      {StyleKey::TextInputSelection, "#36794859"},  // accent at alpha 0.35
      {StyleKey::PaneOrderBookBid, "#138D7533"},    // long at alpha 0.2
      {StyleKey::PaneOrderBookLargeVolume2, "#E4AF62D9"},
      {StyleKey::PaneOrderBookTradesText, "#000000"},  // text_on_plate
      {StyleKey::WelcomeBackground, "#0B0611"},
      {StyleKey::MarketsFutures, "#4D8CD9"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(s[c.key]), c.text) << style_key_path(c.key);
  EXPECT_EQ(s.palette, default_palette());
}

TEST(DeriveStyles, ReadableTextFollowsEachPalette) {
  auto vantrell = derive_styles(builtin_theme("Vantrell")->palette);
  EXPECT_EQ(vantrell[StyleKey::ButtonsBuyText], kBlack);
  EXPECT_EQ(vantrell[StyleKey::ButtonsBuyHoveredText], kBlack);
  EXPECT_EQ(vantrell[StyleKey::ButtonsSellText], kWhite);
  for (auto name : {"Graphite", "One Dark"}) {
    auto s = derive_styles(builtin_theme(name)->palette);
    EXPECT_EQ(s[StyleKey::ButtonsBuyText], kBlack) << name;
    EXPECT_EQ(s[StyleKey::ButtonsSellText], kWhite) << name;
    EXPECT_EQ(s[StyleKey::ButtonsDangerText], kWhite) << name;
  }
}

// Whatever the palette, a key derived from one member alone is that member (or it at a
// fixed alpha), no key ever takes the scrim, and every channel stays within 0..1.
TEST(DeriveStyles, InvariantsForEveryKeyOfEveryBuiltinTheme) {
  for (auto name : kBuiltinThemeNames) {
    const auto source = builtin_theme(name);
    ASSERT_TRUE(source) << name;
    const ThemeStyles s = derive_styles(source->palette);
    const ThemeStyles resolved = resolve_theme(*source);
    for (StyleKey key : all_style_keys()) {
      for (float ch : {s[key].r, s[key].g, s[key].b, s[key].a}) {
        EXPECT_GE(ch, 0.0f) << name << " " << style_key_path(key);
        EXPECT_LE(ch, 1.0f) << name << " " << style_key_path(key);
      }
      auto it = source->overrides.find(key);
      EXPECT_EQ(resolved[key], it != source->overrides.end() ? it->second : s[key])
          << name << " " << style_key_path(key);
    }
    EXPECT_EQ(s[StyleKey::PaneBackground], source->palette.surface_pane);
    EXPECT_EQ(s[StyleKey::PaneChartPositive], source->palette.long_);
    EXPECT_EQ(s[StyleKey::PaneOrderBookAsk], with_alpha(source->palette.short_, 0.2f));
    EXPECT_EQ(resolved.palette, source->palette);
  }
}

TEST(BuiltinThemes, NamesAreExactAndDarkIsTheDefaultPalette) {
  for (auto name : {"dark", " Dark", "Dark ", "", "Default Dark"}) {
    EXPECT_FALSE(builtin_theme(name)) << name;
    EXPECT_FALSE(is_builtin_theme_name(name)) << name;
  }
  auto dark = builtin_theme("Dark");
  ASSERT_TRUE(dark);
  EXPECT_EQ(dark->palette, default_palette());
  const std::pair<std::string_view, std::size_t> counts[] = {
      {"Dark", 51}, {"Light", 37}, {"Vantrell", 47}, {"Graphite", 38}, {"One Dark", 37}};
  for (auto [name, n] : counts) {
    auto t = builtin_theme(name);
    ASSERT_TRUE(t) << name;
    EXPECT_EQ(t->overrides.size(), n) << name;
  }
}

TEST(BuiltinThemes, ResolvedColoursOfTheTables) {
  struct Case {
    std::string_view theme;
    StyleKey key;
    std::string_view text;
  };
  const Case cases[] = {
      {"Dark", StyleKey::CheckboxIcon, "#56AD89"},
      {"Dark", StyleKey::PaneOrderBookAsk, "#69696948"},
      {"Dark", StyleKey::PaneChartMeasurePositive, "#16A085"},
      {"Light", StyleKey::PaneOrderBookAsk, "#FF968B36"},
      {"Light", StyleKey::PaneChartPositive, "#10A778"},  // derived from long
      {"Light", StyleKey::ButtonsSecondaryText, "#212121"},
      {"Vantrell", StyleKey::ContextMenuBackground, "#BBC0C7"},
      {"Vantrell", StyleKey::PaneOrderBookBestAsk, "#FF7A6B80"},
      {"Vantrell", StyleKey::PaneOrderBookBestBid, "#75FBF480"},  // long at alpha 0.5
      {"Graphite", StyleKey::PaneChartPositive, "#A1B56C"},
      {"Graphite", StyleKey::PaneOrderBookUserOrderTrailing, "#F7CA88"},
      {"One Dark", StyleKey::PaneTablesHighlight, "#61AFEF"},
      {"One Dark", StyleKey::PaneChartIndicatorsVolumeFalling, "#5C63707F"},
  };
  for (const auto& c : cases) {
    auto resolved = resolve_theme(*builtin_theme(c.theme));
    EXPECT_EQ(text(resolved[c.key]), c.text) << c.theme << " " << style_key_path(c.key);
  }
}

TEST(ResolveTheme, AnOverrideFeedsNoOtherKey) {
  ThemeSource src;
  src.overrides[StyleKey::ButtonsPrimaryBackground] = rgba8(1, 2, 3);
  src.overrides[StyleKey::PaneChartPositive] = rgba8(4, 5, 6);
  src.overrides[StyleKey::PaneBackground] = rgba8(7, 8, 9);
  auto s = resolve_theme(src);
  auto d = derive_styles(src.palette);
  EXPECT_EQ(s[StyleKey::ButtonsPrimaryBackground], rgba8(1, 2, 3));
  EXPECT_EQ(s[StyleKey::ButtonsPrimaryPressedBackground],
            d[StyleKey::ButtonsPrimaryPressedBackground]);
  EXPECT_EQ(s[StyleKey::PaneChartMeasurePositive], d[StyleKey::PaneChartMeasurePositive]);
  EXPECT_EQ(s[StyleKey::PaneOrderBookClusterBackground], src.palette.surface_pane);
  EXPECT_EQ(s.palette, src.palette);
}

TEST(ResolveOverridePaths, KnownPathsBecomeKeysOthersAreLoggedAndSkipped) {
  log::LogCapture logs;
  std::vector<std::pair<std::string, Color>> entries = {
      {"pane.chart.indicators.volume.growing", rgba8(1, 1, 1)},
      {"Pane.background", rgba8(2, 2, 2)},
      {"pane.background ", rgba8(3, 3, 3)},
      {"checkbox.icon", rgba8(4, 4, 4)},
  };
  std::vector<std::pair<StyleKey, Color>> got;
  resolve_override_paths(entries, [&](StyleKey k, const Color& c) { got.emplace_back(k, c); });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(static_cast<int>(got[0].first), 191);
  EXPECT_EQ(got[1].first, StyleKey::CheckboxIcon);
  auto events = logs.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].message, "Unknown theme override path, skipped");
  EXPECT_EQ(events[0].level, LogLevel::Warn);
  EXPECT_EQ(events[0].field_text("path"), "Pane.background");
  EXPECT_EQ(events[1].field_text("path"), "pane.background ");
}

}  // namespace
}  // namespace vantrell::storage::theme

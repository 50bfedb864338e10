// Theme documents: the current form, the legacy form and their conversion to a source.
#include <set>

#include "base/log/capture.h"
#include "base/serde/serde.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/document.h"
#include "theme_test_support.h"

namespace vantrell::storage::theme {
namespace {

using core::storage::StorageFormat;
constexpr std::string_view kNoVariant = "data did not match any variant of untagged enum ThemeFile";

std::expected<ThemeFile, SerdeError> yaml(std::string_view text) {
  return read_theme_document(StorageFormat::Yaml, text);
}

TEST(ThemeDocument, CurrentFormReads) {
  auto doc = yaml(
      "version: 7\npalette:\n  accent: '#FF0000'\noverrides:\n  pane.chart.text: '#010101'\n"
      "  pane.chart.text: '#020202'\n  unknown.path: '#030303'\n");
  ASSERT_TRUE(doc) << doc.error().to_string();
  ASSERT_FALSE(doc->is_legacy());
  const auto& repr = std::get<ThemeSourceRepr>(*doc);
  EXPECT_EQ(repr.version, 7u);
  EXPECT_EQ(repr.palette.accent, rgba8(255, 0, 0));
  ASSERT_EQ(repr.overrides.size(), 2u);
  EXPECT_EQ(repr.overrides.at("pane.chart.text"), rgba8(2, 2, 2));  // the later one wins

  auto minimal = yaml("palette: {}\n");
  ASSERT_TRUE(minimal);
  EXPECT_EQ(std::get<ThemeSourceRepr>(*minimal), ThemeSourceRepr{});
}

TEST(ThemeDocument, TextsThatAreNeitherFormFailWithTheFixedText) {
  for (std::string_view text : {
           "version: 1\n",                        // no palette
           "palette:\n",                          // null palette
           "palette: {}\noverrides:\n",           // null overrides
           "version: '1'\npalette: {}\n",         // version as text
           "version: 1.0\npalette: {}\n",         // version as float
           "version: 4294967296\npalette: {}\n",  // past 32 bits
           "palette:\n  accent: #FF0000\n",       // unquoted: a comment
       }) {
    auto doc = yaml(text);
    ASSERT_FALSE(doc) << text;
    EXPECT_EQ(doc.error().message(), kNoVariant) << text;
  }
  // An empty text and one of comments only hold no theme either (the YAML reader's own text).
  EXPECT_FALSE(yaml(""));
  EXPECT_FALSE(yaml("# only a comment\n"));
  auto two = yaml("palette: {}\n---\npalette: {}\n");
  ASSERT_FALSE(two);
  EXPECT_EQ(two.error().message(),
            "deserializing from YAML containing more than one document is not supported");
}

TEST(ThemeDocument, WritesVersionOnePaletteAndSortedOverrides) {
  ThemeSource src;
  src.overrides[StyleKey::TabsActiveHoverBackground] = rgba8(3, 3, 3);
  src.overrides[StyleKey::ButtonsPrimaryBackground] = rgba8(1, 1, 1);
  src.overrides[StyleKey::ButtonsBuyBackground] = Color{1.0f, 0.5f, 0.1f, 0.25f};
  src.overrides[StyleKey::TabsActiveBackground] = rgba8(2, 2, 2);
  auto text = write_theme_document(StorageFormat::Yaml, src);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_TRUE(text->starts_with("version: 1\npalette:\n  surface_base: '#0B0611'\n")) << *text;
  EXPECT_NE(text->find("overrides:\n  buttons.buy.background: '#FF801A40'\n"
                       "  buttons.primary.background: '#010101'\n"
                       "  tabs.active_background: '#020202'\n"
                       "  tabs.active_hover_background: '#030303'\n"),
            std::string::npos)
      << *text;

  auto plain = write_theme_document(StorageFormat::Yaml, ThemeSource{});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->find("overrides"), std::string::npos);
  auto back = yaml(*plain);
  ASSERT_TRUE(back);
  EXPECT_EQ(theme_source_from_document(*back), ThemeSource{});
}

TEST(ThemeDocument, BuiltinSourcesWriteBackToTheirOwnText) {
  for (auto name : kBuiltinThemeNames) {
    auto written = write_theme_document(StorageFormat::Yaml, *builtin_theme(name));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, *builtin_theme_text(name)) << name;
  }
}

TEST(ThemeDocument, RoundTripsInEveryFormat) {
  ThemeSource src = *builtin_theme("Vantrell");
  for (auto format : {StorageFormat::Yaml, StorageFormat::Ron, StorageFormat::MsgPack}) {
    auto bytes = write_theme_document(format, src);
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    auto doc = read_theme_document(format, *bytes);
    ASSERT_TRUE(doc) << core::storage::to_string(format) << ": " << doc.error().to_string();
    EXPECT_FALSE(doc->is_legacy());
    EXPECT_EQ(theme_source_from_document(*doc), src) << core::storage::to_string(format);
  }
}

TEST(ThemeSourceFromDocument, VersionZeroCopiesChartColoursToMeasureColours) {
  const std::string overrides =
      "overrides:\n  pane.chart.positive: '#010101'\n  pane.chart.negative: '#020202'\n"
      "  pane.chart.measure_negative: '#030303'\n";
  auto v0 = theme_source_from_document(*yaml("palette: {}\n" + overrides));
  EXPECT_EQ(v0.overrides.at(StyleKey::PaneChartMeasurePositive), rgba8(1, 1, 1));
  EXPECT_EQ(v0.overrides.at(StyleKey::PaneChartMeasureNegative), rgba8(3, 3, 3));
  EXPECT_FALSE(v0.overrides.contains(StyleKey::PaneChartMeasureText));
  auto v1 = theme_source_from_document(*yaml("version: 1\npalette: {}\n" + overrides));
  EXPECT_FALSE(v1.overrides.contains(StyleKey::PaneChartMeasurePositive));
  EXPECT_EQ(v1.overrides.size(), 3u);
}

TEST(ThemeSourceFromDocument, UnknownOverridePathsAreLoggedAndDropped) {
  log::LogCapture logs;
  auto src = theme_source_from_document(
      *yaml("version: 1\npalette: {}\noverrides:\n  pane.order_book: '#010101'\n"
            "  Pane.background: '#020202'\n  pane.background: '#030303'\n"));
  ASSERT_EQ(src.overrides.size(), 1u);
  EXPECT_EQ(src.overrides.at(StyleKey::PaneBackground), rgba8(3, 3, 3));
  std::size_t warnings = 0;
  for (const auto& e : logs.events())
    warnings += e.message == "Unknown theme override path, skipped";
  EXPECT_EQ(warnings, 2u);
}

// ---- the legacy form ---------------------------------------------------------------------

TEST(LegacyTheme, ReadsAsLegacyAndFailsWithoutASection) {
  const LegacyTheme legacy =
      test::legacy_matching(ThemeSource{builtin_theme("One Dark")->palette, {}});
  const std::string text = test::legacy_yaml(legacy);
  auto doc = yaml(text);
  ASSERT_TRUE(doc) << doc.error().to_string();
  ASSERT_TRUE(doc->is_legacy());
  // A legacy theme whose every colour is what its palette implies has no overrides.
  const ThemeSource converted = theme_source_from_document(*doc);
  EXPECT_EQ(converted.palette, builtin_theme("One Dark")->palette);
  EXPECT_TRUE(converted.overrides.empty());

  const auto cut = text.find("toast:");
  ASSERT_NE(cut, std::string::npos);
  auto without_toast = yaml(text.substr(0, cut));
  ASSERT_FALSE(without_toast);
  EXPECT_EQ(without_toast.error().message(), kNoVariant);

  // Extra top-level keys are ignored; a text that is also a good current form is current.
  ASSERT_TRUE(yaml("name: x\n" + text)->is_legacy());
  ASSERT_FALSE(yaml("palette: {}\n" + text)->is_legacy());
}

TEST(LegacyTheme, BuiltinThemesSurviveTheLegacyForm) {
  // Every override of the built-in themes is one the legacy form can hold.
  for (auto name : kBuiltinThemeNames) {
    const ThemeSource source = *builtin_theme(name);
    auto doc = yaml(test::legacy_yaml(test::legacy_matching(source)));
    ASSERT_TRUE(doc && doc->is_legacy()) << name;
    EXPECT_EQ(theme_source_from_document(*doc), source) << name;
  }
}

TEST(LegacyTheme, ConversionKeepsOnlyWhatThePaletteDoesNotGive) {
  LegacyTheme legacy = test::legacy_matching(ThemeSource{});
  legacy.pane.order_book.bid = rgba8(1, 2, 3);
  legacy.pane.order_book.futures_label = rgba8(4, 5, 6);
  legacy.pane.chart.positive = rgba8(7, 8, 9);
  legacy.text.tertiary = rgba8(9, 9, 9);            // never used
  legacy.general.smart_secondary = rgba8(9, 9, 9);  // never used
  // Differs in float but not at 8 bits: no override.
  legacy.pane.order_book.hover.r += 0.0005f;
  auto src = theme_source_from_legacy(legacy);
  EXPECT_EQ(src.palette, default_palette());
  const std::map<StyleKey, Color> want = {
      {StyleKey::PaneOrderBookBid, rgba8(1, 2, 3)},
      {StyleKey::PaneChartPositive, rgba8(7, 8, 9)},
      {StyleKey::PaneChartMeasurePositive, rgba8(7, 8, 9)},
      {StyleKey::MarketsFutures, rgba8(4, 5, 6)},
  };
  EXPECT_EQ(src.overrides, want);
}

TEST(LegacyTheme, ConvertedThemesNeverOverrideKeysTheLegacyFormLacks) {
  // Every legacy colour different: of the 149 keys the legacy form reaches, all become
  // overrides but the 13 whose colour is also a palette member's source.
  LegacyTheme legacy;
  int n = 0;
  test::for_each_legacy_color(legacy, [&](std::string_view, Color& c) {
    ++n;
    c = rgba8(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(255 - n), 77);
  });
  EXPECT_EQ(n, 159);
  auto src = theme_source_from_legacy(legacy);
  EXPECT_EQ(src.palette.text_on_plate, kBlack);
  EXPECT_EQ(src.palette.text_secondary, legacy.text.muted);
  EXPECT_EQ(src.palette.text_muted, legacy.text.secondary);
  for (StyleKey key :
       {StyleKey::ButtonsPrimaryPressedBackground, StyleKey::ButtonsSellText,
        StyleKey::TabsActiveBackground, StyleKey::TooltipText,
        StyleKey::PaneOrderBookClusterBackground, StyleKey::MarketsMoex, StyleKey::ToastInfo}) {
    EXPECT_FALSE(src.overrides.contains(key)) << style_key_path(key);
  }
  EXPECT_EQ(src.overrides.size(), 136u);
}

TEST(LegacyRecords, DefaultsApplyOnlyToMissingFields) {
  auto header = from_bytes<legacy::Header>(
      Format::Yaml,
      "background: '#111111'\nconnection: {connected: '#1', disconnected: '#2', "
      "no_connection: '#3'}\nicon_locked: {body: '#4', hover_background: '#5', "
      "hover_body: '#6'}\n");
  ASSERT_TRUE(header) << header.error().to_string();
  EXPECT_EQ(header->tab.active_background, rgba8(57, 87, 112));
  EXPECT_EQ(header->tab.focused_background, rgba8(32, 32, 32));
  EXPECT_EQ(header->clock, rgba8(176, 176, 176));
  EXPECT_EQ(header->icon_locked.background, kTransparent);

  struct Case {
    std::string_view json;
    std::string_view error;  // empty: reads
  };
  const Case trades[] = {
      {R"(["#1","#2","#3","#4"])", ""},
      {R"(["#1","#2","#3"])", "invalid length 3, expected struct Trades with 6 elements"},
      {R"({"buy":"#1","buy_border":"#2","sell_border":"#4"})", "missing field `sell`"},
      {R"({"buy":"#1","buy":"#1"})", "duplicate field `buy`"},
  };
  for (const auto& c : trades) {
    auto t = from_json<legacy::Trades>(c.json);
    if (c.error.empty()) {
      ASSERT_TRUE(t) << c.json << ": " << t.error().to_string();
      EXPECT_EQ(t->text, kBlack);
      EXPECT_EQ(t->line, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    } else {
      ASSERT_FALSE(t) << c.json;
      EXPECT_TRUE(t.error().message().starts_with(c.error)) << t.error().to_string();
    }
  }
  auto cluster = from_json<legacy::Cluster>(R"(["#1","#2","#3","#4"])");
  ASSERT_TRUE(cluster);
  EXPECT_EQ(cluster->text, kWhite);
  auto toast = from_json<legacy::Toast>(R"({"background":"#123"})");
  ASSERT_FALSE(toast);
  EXPECT_EQ(toast.error().message(), "missing field `error`");
}

TEST(LegacyRecords, OrderBookDefaultsAndSequenceLengths) {
  std::string required = R"({"empty_order":"#1","user_order_buy":"#1","user_order_sell":"#1",)"
                         R"("bid":"#1","ask":"#1","best_bid":"#1","best_ask":"#1",)"
                         R"("volumes_bid":"#1","volumes_ask":"#1","positive_pnl":"#1",)"
                         R"("negative_pnl":"#1","roulette":"#1","futures_label":"#1",)"
                         R"("spot_label":"#1","hover":"#1","hotkey":"#1",)"
                         R"("trades":["#1","#2","#3","#4"],)"
                         R"("position":["#1","#2","#3","#4","#5","#6"]})";
  auto ob = from_json<legacy::OrderBook>(required);
  ASSERT_TRUE(ob) << ob.error().to_string();
  EXPECT_EQ(ob->empty_price_text, kBlack);
  EXPECT_EQ(ob->sml_level, (Color{176.0f / 255.0f, 106.0f / 255.0f, 1.0f, 1.0f}));
  EXPECT_EQ(ob->cluster.buy, rgba8(92, 156, 92));
  EXPECT_EQ(ob->cluster.text, kWhite);

  auto seq = [](int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += i ? ",\"#1\"" : "\"#1\"";
    return s + "]";
  };
  const std::pair<int, int> lengths[] = {{0, 0}, {1, 2}, {4, 7}, {12, 12}, {22, 28}};
  for (auto [elements, reported] : lengths) {
    auto r = from_json<legacy::OrderBook>(seq(elements));
    ASSERT_FALSE(r) << elements;
    EXPECT_TRUE(r.error().message().starts_with(
        fmt::format("invalid length {}, expected struct OrderBook with 31 elements", reported)))
        << elements << ": " << r.error().to_string();
  }
}

}  // namespace
}  // namespace vantrell::storage::theme

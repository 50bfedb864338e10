// Reading settings bundles: the top-level rules of the document, the members' own readers,
// and the import's version check and error contexts.
#include <gtest/gtest.h>

#include "src/storage/bundle/bundle.h"
#include "src/storage/theme/builtin.h"
#include "tests/src/storage/theme/theme_test_support.h"

namespace vantrell::storage::bundle {
namespace {

// "ok" and the present members, or the whole error text.
std::string outcome(std::string_view text) {
  auto b = import_settings_bundle(text);
  if (!b) return b.error().message();
  std::string out = "ok " + std::to_string(b->version);
  const bool present[] = {
      b->config.has_value(),      b->hotkeys.has_value(),           b->theme.has_value(),
      b->themes.has_value(),      b->active_theme_name.has_value(), b->tabs.has_value(),
      b->connections.has_value(), b->proxies.has_value(),           b->screener.has_value(),
      b->symbols.has_value()};
  for (std::size_t i = 0; i < std::size(present); ++i) {
    if (present[i]) out += " " + std::string(kBundleMembers[i + 1]);
  }
  return out;
}

constexpr std::string_view kParsing = "parsing settings bundle: ";

TEST(BundleReading, TopLevelRules) {
  struct Case {
    std::string_view text;
    std::string want;
  };
  const std::string missing = std::string(kParsing) + "missing field `version`";
  const Case cases[] = {
      {"version: 7\n", "ok 7"},
      {"version: 0\n", "ok 0"},
      {"version: 0x7\n", "ok 7"},
      // Null in any of its forms is an absent member.
      {"version: 7\nconfig: null\nhotkeys: ~\ntheme:\nthemes: Null\ntabs: NULL\n", "ok 7"},
      // Keys that are no member are skipped whatever they hold; names are exact.
      {"version: 7\nextra_section: [1, {a: b}]\nVersion: x\n", "ok 7"},
      {"Version: 7\n", missing},
      {"", missing},
      {"# nothing here\n\n", missing},
      {"config: ~\nthemes: ~\nscreener: ~\n", missing},
      {"---\n", missing + " at line 2 column 1"},
      {"~\n", std::string(kParsing) + "invalid type: unit value, expected struct ExportedSettings"},
      {"version: -1\n",
       std::string(kParsing) +
           "version: invalid value: integer `-1`, expected u32 at line 1 column 10"},
      {"version: 4294967296\n",
       std::string(kParsing) +
           "version: invalid value: integer `4294967296`, expected u32 at line 1 column 10"},
      {"version: '7'\n",
       std::string(kParsing) +
           "version: invalid type: string \"7\", expected u32 at line 1 column 10"},
      {"version: ~\n", std::string(kParsing) +
                           "version: invalid type: unit value, expected u32 at line 1 column 10"},
      {"version: 7\nthemes: {}\nthemes: {}\n", std::string(kParsing) + "duplicate field `themes`"},
      {"version: 7\ntheme: ~\ntheme: ~\n", std::string(kParsing) + "duplicate field `theme`"},
      {"version: 7\nversion: 7\n", std::string(kParsing) + "duplicate field `version`"},
      {"version: 7\n---\nversion: 7\n",
       std::string(kParsing) +
           "deserializing from YAML containing more than one document is not supported"},
      // The version is checked after the whole document read.
      {"version: 8\n", "Unsupported settings bundle version: 8 (max supported 7)"},
      {"version: 4294967295\nconfig: ~\n",
       "Unsupported settings bundle version: 4294967295 (max supported 7)"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.want) << c.text;

  auto syntax = import_settings_bundle("version: 7\nx: 'a\n");
  ASSERT_FALSE(syntax);
  EXPECT_EQ(syntax.error().to_string(), "parsing settings bundle");
  EXPECT_NE(syntax.error().message().find("while scanning a quoted scalar"), std::string::npos)
      << syntax.error().message();
}

TEST(BundleReading, MembersAreReadByTheirOwnRules) {
  struct Case {
    std::string_view text;
    std::string want;
  };
  const std::string p(kParsing);
  const Case cases[] = {
      {"version: 7\ntabs: '(tabs: [], active_stack: [])'\n", "ok 7 tabs"},
      {"version: 7\ntabs: '(tabs: []) // the list\n  '\n", "ok 7 tabs"},
      {"version: 7\ntabs: ''\n", p + "tabs: 1:1: Unexpected end of RON at line 2 column 7"},
      {"version: 7\ntabs: '(tabs: []) (x)'\n",
       p + "tabs: 1:12: Non-whitespace trailing characters at line 2 column 7"},
      {"version: 7\ntabs: 5\n",
       p + "tabs: invalid type: integer `5`, expected a string at line 2 column 7"},
      {"version: 7\ntheme: {palette: {}}\n", "ok 7 theme"},
      {"version: 7\ntheme: {x: 1}\n",
       p + "theme: data did not match any variant of untagged enum ThemeFile at line 2 column 8"},
      {"version: 7\nthemes: {A: {palette: {}}, B: 5}\n",
       p + "themes.B: data did not match any variant of untagged enum ThemeFile at line 2 column "
           "31"},
      {"version: 7\nactive_theme_name: Mine\n", "ok 7 active_theme_name"},
      {"version: 7\nscreener: {mode: Rude, filters: [1, 2]}\n", "ok 7 screener"},
      {"version: 7\ntabs: '(tabs: [(id: \"a418a4ac-d316-42a5-bb2a-32baa2ecdde4\", name: \"T\", "
       "panes: (Pane((content: Screener((mode: Prints)), link: None))))])'\n",
       "ok 7 tabs"},
      {"version: 7\ntabs: '(tabs: [(name: \"T\")])'\n",
       p + "tabs: 1:19: Unexpected missing field named `id` in `Tab` at line 2 column 7"},
      {"version: 7\nscreener: 5\n",
       p + "screener: invalid type: integer `5`, expected struct ScreenerPane at line 2 column 11"},
      {"version: 7\nscreener: {mode: Nope}\n",
       p + "screener.mode: unknown variant `Nope`, expected one of `Rude`, `Density`, `Prints` "
           "at line 2 column 18"},
      {"version: 7\nconnections: []\nproxies: {}\nsymbols: {}\n",
       "ok 7 connections proxies symbols"},
      {"version: 7\nconnections: {}\n",
       p + "connections: invalid type: map, expected a sequence at line 2 column 14"},
      {"version: 7\nconfig: 5\n",
       p + "config: invalid type: integer `5`, expected struct Config at line 2 column 9"},
      {"version: 7\nconfig: {}\n", "ok 7 config"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.text), c.want) << c.text;
}

TEST(BundleReading, MemberValues) {
  // A theme name given twice keeps the later theme; a legacy theme is converted.
  const std::string legacy =
      theme::test::legacy_yaml(theme::test::legacy_matching(*theme::builtin_theme("One Dark")));
  std::string indented;
  for (std::size_t start = 0; start < legacy.size();) {
    auto end = legacy.find('\n', start);
    indented += "    " + legacy.substr(start, end - start + 1);
    start = end + 1;
  }
  auto b = import_settings_bundle(
      "version: 7\n"
      "active_theme_name: 'null'\n"
      "themes:\n"
      "  A: {palette: {accent: '#111111'}}\n"
      "  A: {palette: {accent: '#222222'}}\n"
      "  Old:\n" +
      indented +
      "proxies:\n"
      "  office: {name: office, scheme: Socks5, address: '10.0.0.2:1080', username: u, "
      "password: ''}\n"
      "symbols:\n"
      "  BTCUSDT: {volumes_base: {values: [!Single '0.01', !Range ['0.1', '0.5']], active: 1}}\n");
  ASSERT_TRUE(b) << b.error().message();
  EXPECT_EQ(b->active_theme_name, "null");  // quoted: a name, not a null
  ASSERT_EQ(b->themes->size(), 2u);
  EXPECT_EQ(b->themes->at("A").palette.accent, theme::rgba8(0x22, 0x22, 0x22));
  EXPECT_EQ(b->themes->at("Old"), *theme::builtin_theme("One Dark"));
  EXPECT_EQ(b->proxies->at("office").address, "10.0.0.2:1080");
  const auto& volumes = b->symbols->map.at("BTCUSDT").volumes_base;
  EXPECT_EQ(volumes.values.size(), 2u);
  EXPECT_EQ(volumes.active, 1u);

  auto bare = import_settings_bundle("version: 7\nactive_theme_name: null\n");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->active_theme_name, std::nullopt);
}

class BundleFile : public theme::test::DataFolder {};

TEST_F(BundleFile, ImportFromAFile) {
  auto missing = import_settings_bundle_file(path("nowhere.yaml"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "reading settings bundle: No such file or directory (os error 2)");
  theme::test::write_text(path("b.yaml"), "version: 3\nactive_theme_name: X\n");
  auto read = import_settings_bundle_file(path("b.yaml"));
  ASSERT_TRUE(read) << read.error().message();
  EXPECT_EQ(read->version, 3u);
  EXPECT_EQ(read->active_theme_name, "X");
}

}  // namespace
}  // namespace vantrell::storage::bundle

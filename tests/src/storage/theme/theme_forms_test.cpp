// Theme texts at the corners of the two forms: which texts read as the current form, which
// as the legacy form, and which fail, in every format; and the sequence lengths of the
// legacy records.
#include "base/serde/codecs/json_value.h"
#include "base/serde/serde.h"
#include "src/storage/theme/document.h"
#include "theme_test_support.h"

namespace vantrell::storage::theme {
namespace {

using core::storage::StorageFormat;
using namespace std::string_literals;

constexpr std::string_view kNoVariant = "data did not match any variant of untagged enum ThemeFile";

std::string outcome(StorageFormat format, std::string_view text) {
  auto doc = read_theme_document(format, text);
  if (!doc) return doc.error().message();
  return doc->is_legacy() ? "legacy" : "current";
}

constexpr const char* kSections[] = {
    "general", "text",      "buttons",    "icon_button", "text_input",   "checkbox",
    "toggler", "pick_list", "scrollable", "modal",       "context_menu", "pane_grid",
    "welcome", "header",    "pane",       "settings",    "toast"};

// A good legacy theme as a parsed tree, to cut and reorder its sections.
JsonValue legacy_tree() {
  auto tree = JsonValue::parse(to_json(test::legacy_matching(ThemeSource{})));
  EXPECT_TRUE(tree);
  return tree.value_or(JsonValue{});
}

// The legacy sections as a flow sequence (JSON is YAML), in the given order of positions.
std::string legacy_sequence(std::initializer_list<int> order, std::string_view extra = "") {
  const JsonValue tree = legacy_tree();
  std::string out = "[";
  for (int i : order) {
    if (out.size() > 1) out += ",";
    out += to_json(*tree.find(kSections[i]));
  }
  if (!extra.empty()) out += "," + std::string(extra);
  return out + "]";
}

// The legacy sections as a block mapping whose keys are the given texts.
std::string legacy_mapping(const std::vector<std::string>& keys) {
  const JsonValue tree = legacy_tree();
  std::string out;
  for (std::size_t i = 0; i < keys.size() && i < 17; ++i) {
    out += keys[i] + ": " + to_json(*tree.find(kSections[i])) + "\n";
  }
  return out;
}

std::vector<std::string> position_keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 17; ++i) keys.push_back(std::to_string(i));
  return keys;
}

TEST(ThemeForms, CurrentFormCorners) {
  struct Case {
    std::string_view text;
    std::string_view want;
  };
  std::string palette25 = "palette: [";
  for (int i = 0; i < 25; ++i) palette25 += i ? ", '#111'" : "'#111'";
  const std::string palette26 = palette25 + ", '#111']\n";
  palette25 += "]\n";
  const Case cases[] = {
      // The sequence form: version, palette, overrides.
      {"[1, {}]", "current"},
      {"[1, {}, {pane.chart.text: '#FFF'}]", "current"},
      {"[]", kNoVariant},              // version 0, then no palette
      {"[1, {}, {}, 4]", kNoVariant},  // a fourth element
      {"palette: ['#111', '#222']\n", "current"},
      {palette25, "current"},
      {palette26, kNoVariant},
      {"palette: {Accent: 5}\n", "current"},  // not a member: skipped whatever it holds
      {"version: 4294967295\npalette: {}\n", "current"},
      {"version: 0x7\npalette: {}\n", "current"},
      {"version: -1\npalette: {}\n", kNoVariant},
      {"version: 1\nversion: 1\npalette: {}\n", kNoVariant},
      {"x: 1\nx: [1, {a: 2}]\npalette: {}\n", "current"},  // unknown keys, any number of times
      {"true: 1\npalette: {}\n", kNoVariant},              // keys that are no field identifier
      {"1.5: 1\npalette: {}\n", kNoVariant},
      {"palette: {}\noverrides: {5: '#111'}\n", kNoVariant},  // an override path is text
      {"palette: {}\noverrides: ['#111']\n", kNoVariant},
      {"palette: {accent: 123456}\n", kNoVariant},
      {"palette: {accent: '123456'}\n", "current"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(StorageFormat::Yaml, c.text), c.want) << c.text;

  auto accent = read_theme_document(StorageFormat::Yaml, "palette: {Accent: '#FF0000'}\n");
  ASSERT_TRUE(accent);
  EXPECT_EQ(std::get<ThemeSourceRepr>(*accent).palette.accent, default_palette().accent);
  auto two = read_theme_document(StorageFormat::Yaml, "palette: ['#111', '#222']\n");
  ASSERT_TRUE(two);
  const Palette& p = std::get<ThemeSourceRepr>(*two).palette;
  EXPECT_EQ(p.surface_base, rgba8(0x11, 0x11, 0x11));
  EXPECT_EQ(p.surface_pane, rgba8(0x22, 0x22, 0x22));
  EXPECT_EQ(p.surface_raised, default_palette().surface_raised);
}

TEST(ThemeForms, ParserErrorsAreReportedAsTheyAre) {
  // A text that does not parse never reaches the forms: the parser's own error, with its place.
  for (std::string_view text : {"palette:\n\taccent: '#FFF'\n", "palette:\n  accent: '#FFF\n"}) {
    auto doc = read_theme_document(StorageFormat::Yaml, text);
    ASSERT_FALSE(doc) << text;
    EXPECT_NE(doc.error().message(), kNoVariant);
    EXPECT_NE(doc.error().to_string().find(" at line "), std::string::npos)
        << doc.error().to_string();
  }
  std::string deep(1100, '\x91');
  deep += '\xC0';
  auto nested = read_theme_document(StorageFormat::MsgPack, deep);
  ASSERT_FALSE(nested);
  EXPECT_EQ(nested.error().message(), "depth limit exceeded");
}

TEST(ThemeForms, RonAndMessagePackEntries) {
  const std::string ron = R"((palette: (accent: "#FFF")))";
  EXPECT_EQ(outcome(StorageFormat::Ron, ron), "current");
  EXPECT_EQ(outcome(StorageFormat::Ron, ron + " // done\n/* and */ \n"), "current");
  auto trailing = read_theme_document(StorageFormat::Ron, ron + " " + ron);
  ASSERT_FALSE(trailing);
  EXPECT_EQ(trailing.error().to_string(), "1:29: Non-whitespace trailing characters");

  // MessagePack: the first value only; its fields by name, by a position of 8 or 64 bits,
  // or by a name in bytes; a colour in bytes when they are UTF-8.
  struct Case {
    std::string bytes;
    std::string_view want;
  };
  const Case cases[] = {
      {"\x93\x01\x80\x80"s, "current"},
      {"\x93\x01\x80\x80\xC0\x01"s, "current"},  // bytes after the value are not looked at
      {"\x81\x01\x80"s, "current"},
      {"\x81\xCC\x01\x80"s, "current"},
      {"\x81\xCF\x00\x00\x00\x00\x00\x00\x00\x01\x80"s, "current"},
      {"\x81\xCD\x00\x01\x80"s, kNoVariant},  // a 16-bit position names no field
      {"\x81\xC4\x07"s + "palette\x80"s, "current"},
      {"\x81\xA7"s + "palette\x81\xA6"s + "accent\xC4\x04"s + "#FFF", "current"},
      {"\x81\xA7"s + "palette\x81\xA6"s + "accent\xC4\x02\xFF\xFE"s, kNoVariant},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(StorageFormat::MsgPack, c.bytes), c.want) << testing::PrintToString(c.bytes);
  }
}

TEST(ThemeForms, RonIsWrittenWithoutTypeNamesAndColoursInTheirWrapper) {
  ThemeSource src;
  src.overrides[StyleKey::ToastInfo] = rgba8(9, 8, 7, 6);
  auto ron = write_theme_document(StorageFormat::Ron, src);
  ASSERT_TRUE(ron) << ron.error().to_string();
  EXPECT_TRUE(
      ron->starts_with("(\n    version: 1,\n    palette: (\n"
                       "        surface_base: (\"#0B0611\"),\n"))
      << *ron;
  EXPECT_NE(ron->find("    overrides: {\n        \"toast.info\": (\"#09080706\"),\n    },\n"),
            std::string::npos)
      << *ron;
  // The other formats hold the bare text.
  auto yaml = write_theme_document(StorageFormat::Yaml, src);
  ASSERT_TRUE(yaml);
  EXPECT_NE(yaml->find("  toast.info: '#09080706'\n"), std::string::npos) << *yaml;
  auto back = read_theme_document(StorageFormat::Ron, *ron);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(theme_source_from_document(*back), src);
}

TEST(ThemeForms, LegacyFormCorners) {
  EXPECT_EQ(outcome(StorageFormat::Yaml,
                    legacy_sequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})),
            "legacy");
  // Each element is read as the section of its place; a surplus element fails.
  EXPECT_EQ(outcome(StorageFormat::Yaml,
                    legacy_sequence({1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})),
            kNoVariant);
  EXPECT_EQ(
      outcome(StorageFormat::Yaml,
              legacy_sequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "{}")),
      kNoVariant);
  EXPECT_EQ(outcome(StorageFormat::Yaml,
                    legacy_sequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})),
            kNoVariant);

  // Positions as keys: 0 to 16 name the sections, 17 names none.
  std::vector<std::string> keys = position_keys();
  EXPECT_EQ(outcome(StorageFormat::Yaml, legacy_mapping(keys)), "legacy");
  keys[16] = "17";
  EXPECT_EQ(outcome(StorageFormat::Yaml, legacy_mapping(keys)), kNoVariant);

  std::vector<std::string> names(std::begin(kSections), std::end(kSections));
  const std::string text = legacy_mapping(names);
  EXPECT_EQ(outcome(StorageFormat::Yaml, text), "legacy");
  EXPECT_EQ(outcome(StorageFormat::Yaml, "General: 1\nversion: x\n" + text), "legacy");
  EXPECT_EQ(outcome(StorageFormat::Yaml, text + "header: {}\n"), kNoVariant);  // twice
  names[0] = "General";
  EXPECT_EQ(outcome(StorageFormat::Yaml, legacy_mapping(names)), kNoVariant);

  // A colour text that is no colour never fails the form: that colour is transparent.
  std::string bad = text;
  const std::string bid = "\"bid\":\"";
  auto at = bad.find(bid);
  ASSERT_NE(at, std::string::npos);
  bad.replace(at + bid.size(), 7, "#12345");
  auto doc = read_theme_document(StorageFormat::Yaml, bad);
  ASSERT_TRUE(doc && doc->is_legacy()) << bad;
  EXPECT_EQ(std::get<LegacyTheme>(*doc).pane.order_book.bid, kTransparent);
}

TEST(LegacyRecords, SequencesStopEarlyOnlyBeforeDefaults) {
  struct Case {
    std::string json;
    std::string_view error;  // empty: reads
  };
  auto colours = [](int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += i ? ",\"#1\"" : "\"#1\"";
    return s + "]";
  };
  const std::string connection = colours(3);
  const std::string icon = colours(5);
  const Case header[] = {
      {"[\"#1\"," + connection + "," + icon + "]", ""},
      {"[\"#1\"," + connection + "]", "invalid length 2, expected struct Header with 5 elements"},
  };
  for (const auto& c : header) {
    auto h = from_json<legacy::Header>(c.json);
    if (c.error.empty()) {
      ASSERT_TRUE(h) << h.error().to_string();
      EXPECT_EQ(h->tab.active_background, rgba8(57, 87, 112));
      EXPECT_EQ(h->clock, rgba8(176, 176, 176));
    } else {
      ASSERT_FALSE(h);
      EXPECT_TRUE(h.error().message().starts_with(c.error)) << h.error().to_string();
    }
  }
  // A pane of one colour takes the default shadow and stops at `not_found_state`.
  auto pane = from_json<legacy::Pane>(colours(1));
  ASSERT_FALSE(pane);
  EXPECT_TRUE(
      pane.error().message().starts_with("invalid length 2, expected struct Pane with 7 elements"))
      << pane.error().to_string();

  // Position: the reported length is the place of the first required field missing.
  const std::pair<int, int> position[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 5}, {5, 5}};
  for (auto [given, reported] : position) {
    auto p = from_json<legacy::Position>(colours(given));
    ASSERT_FALSE(p) << given;
    EXPECT_TRUE(p.error().message().starts_with(
        fmt::format("invalid length {}, expected struct Position with 7 elements", reported)))
        << given << ": " << p.error().to_string();
  }
  auto six = from_json<legacy::Position>(colours(6));
  ASSERT_TRUE(six);
  EXPECT_EQ(six->neutral_background, kTransparent);
  EXPECT_TRUE(from_json<legacy::Position>(colours(7)));

  auto indicators = from_json<legacy::ChartIndicators>("[]");
  ASSERT_FALSE(indicators);
  EXPECT_TRUE(indicators.error().message().starts_with(
      "invalid length 0, expected struct ChartIndicators with 1 element"));

  // The header's tab default applies only when the whole record is missing.
  auto tab = from_json<legacy::Header>(R"({"background":"#1","connection":)" + connection +
                                       R"(,"icon_locked":)" + icon +
                                       R"(,"tab":{"active_background":"#1"}})");
  ASSERT_FALSE(tab);
  EXPECT_TRUE(tab.error().message().starts_with("missing field `focused_background`"))
      << tab.error().to_string();
  // Keys are matched exactly: `Background` is unknown, and a record without `body` fails.
  auto icon_button = from_json<legacy::IconButton>(
      R"({"Background":5,"hover_background":"#1","hover_body":"#1"})");
  ASSERT_FALSE(icon_button);
  EXPECT_TRUE(icon_button.error().message().starts_with("missing field `body`"));
}

}  // namespace
}  // namespace vantrell::storage::theme

// Colour text, the palette record in its stored forms, and the linear-light mix.
#include <cmath>
#include <limits>

#include "base/serde/serde.h"
#include "src/storage/theme/document.h"
#include "src/storage/theme/palette.h"

namespace vantrell::storage::theme {
namespace {

TEST(ThemeColorText, WritesUpperCaseBytesAndAlphaOnlyWhenNotOpaque) {
  struct Case {
    Color color;
    std::string text;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f, 1.0f}, "#808080"},    // 127.5 rounds away from zero
      {{1.002f, -0.1f, nan, 1.0f}, "#FF0000"},  // clamped; not-a-number gives 00
      {{1.0f, 0.5f, 0.1f, 0.999f}, "#FF801A"},  // 254.7 -> 255: no alpha digits
      {{1.0f, 0.5f, 0.1f, 0.998f}, "#FF801AFE"},
      {{1.0f, 0.5f, 0.1f, 0.25f}, "#FF801A40"},
      {rgba8(10, 0, 255), "#0A00FF"},
      {rgba8(255, 255, 255, 0), "#FFFFFF00"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex_color_to_string(c.color), c.text) << c.text;
}

TEST(ThemeColorText, ReadsEveryAcceptedFormAndNothingElse) {
  struct Case {
    std::string_view text;
    Color color;
  };
  const Case cases[] = {
      {"#0B0611", rgba8(0x0B, 0x06, 0x11)},
      {"0B0611", rgba8(0x0B, 0x06, 0x11)},
      {"#0b0611", rgba8(0x0B, 0x06, 0x11)},
      {"#FA0", rgba8(0xFF, 0xAA, 0x00)},
      {"#FA08", rgba8(0xFF, 0xAA, 0x00, 0x88)},
      {"#FFFFFF00", rgba8(255, 255, 255, 0)},
      {"#1E2127FF", rgba8(0x1E, 0x21, 0x27)},
      // Not a colour: transparent black, no error.
      {"#12345", kTransparent},
      {"", kTransparent},
      {"#", kTransparent},
      {"##FFF", kTransparent},
      {"#GGGGGG", kTransparent},
      {" #FFFFFF", kTransparent},
      {"#FFFFFF ", kTransparent},
      {"#\xEF\xBC\x91\x32\x33", kTransparent},  // a full-width digit
  };
  for (const auto& c : cases) EXPECT_EQ(parse_hex_color(c.text), c.color) << c.text;
  EXPECT_FLOAT_EQ(parse_hex_color("#0B0611").r, 0.043137256f);
}

TEST(ThemeColorText, DefaultPaletteRoundTripsBitForBitInEveryFormat) {
  for (auto format : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    auto bytes = to_bytes(format, Palette{});
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    auto back = from_bytes<Palette>(format, *bytes);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, Palette{});
  }
  auto yaml = to_bytes(Format::Yaml, Palette{});
  EXPECT_TRUE(yaml->starts_with("surface_base: '#0B0611'\nsurface_pane: '#202020'\n")) << *yaml;
  EXPECT_NE(yaml->find("scrim: '#FFFFFF00'\n"), std::string::npos);
  EXPECT_NE(yaml->find("long: '#138D75'\nshort: '#B03A2E'\n"), std::string::npos);
}

// A palette read as theme files read it: the document parsed once, then read as the
// current form (where position keys and the sequence form apply).
std::expected<Palette, SerdeError> palette_of(std::string_view palette_yaml) {
  auto doc = read_theme_document(core::storage::StorageFormat::Yaml,
                                 std::string("palette: ") + std::string(palette_yaml));
  if (!doc) return std::unexpected(doc.error());
  return std::get<ThemeSourceRepr>(*doc).palette;
}

TEST(PaletteRecord, MissingMembersTakeTheDarkDefaultsAndUnknownKeysAreSkipped) {
  auto p = palette_of("{accent: '#FF0000', accent2: '#00FF00', Accent: '#0000FF'}");
  ASSERT_TRUE(p) << p.error().to_string();
  Palette want;
  want.accent = rgba8(255, 0, 0);
  EXPECT_EQ(*p, want);

  auto empty = palette_of("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, Palette{});
  auto empty_seq = palette_of("[]");
  ASSERT_TRUE(empty_seq);
  EXPECT_EQ(*empty_seq, Palette{});

  // Position keys (here in MessagePack: {"palette": {0: "#010203", 24: "#040506", 25: ..}}).
  using namespace std::string_literals;
  const std::string msgpack =
      "\x81\xA7palette\x83"s + "\x00\xA7#010203"s + "\x18\xA7#040506"s + "\x19\xA7#070809"s;
  auto doc = read_theme_document(core::storage::StorageFormat::MsgPack, msgpack);
  ASSERT_TRUE(doc) << doc.error().to_string();
  const Palette& by_pos = std::get<ThemeSourceRepr>(*doc).palette;
  EXPECT_EQ(by_pos.surface_base, rgba8(1, 2, 3));
  EXPECT_EQ(by_pos.neutral, rgba8(4, 5, 6));
  auto seq = palette_of("['#010101', '#020202', '#030303']");
  ASSERT_TRUE(seq) << seq.error().to_string();
  EXPECT_EQ(seq->surface_raised, rgba8(3, 3, 3));
  EXPECT_EQ(seq->surface_input, Palette{}.surface_input);
}

TEST(PaletteRecord, ReadErrors) {
  struct Case {
    std::string_view yaml;
    std::string_view message;
  };
  const Case cases[] = {
      {"accent: '#FF0000'\naccent: '#00FF00'\n", "duplicate field `accent`"},
      {"accent: 5\n", "invalid type: integer `5`, expected a string"},
      {"accent: #FF0000\n", "expected a string"},  // a comment: the value is empty
      {"'#FF0000'", "invalid type: string \"#FF0000\", expected struct Palette"},
  };
  for (const auto& c : cases) {
    auto p = from_bytes<Palette>(Format::Yaml, c.yaml);
    ASSERT_FALSE(p) << c.yaml;
    EXPECT_NE(p.error().message().find(c.message), std::string::npos)
        << c.yaml << " -> " << p.error().to_string();
  }
  // On the theme road every failure of the current form gives the one fixed text.
  std::string long_seq = "[";
  for (int i = 0; i < 26; ++i) long_seq += (i ? ", '#000'" : "'#000'");
  long_seq += "]";
  for (std::string_view body :
       {std::string_view(long_seq), std::string_view("{accent: 5}"), std::string_view("~")}) {
    auto p = palette_of(body);
    ASSERT_FALSE(p) << body;
    EXPECT_EQ(p.error().message(), "data did not match any variant of untagged enum ThemeFile");
  }
}

TEST(ThemeColorMix, MixesInLinearLight) {
  // The pressed primary button of "Dark": accent mixed 15% towards black.
  EXPECT_EQ(hex_color_to_string(mix(rgba8(0x36, 0x79, 0x48), kBlack, 0.15f)), "#327042");
  // t outside 0..1 acts as its bound.
  EXPECT_EQ(mix(rgba8(10, 20, 30), kWhite, -2.0f), mix(rgba8(10, 20, 30), kWhite, 0.0f));
  EXPECT_EQ(hex_color_to_string(mix(rgba8(10, 20, 30), kWhite, 7.0f)), "#FFFFFF");
  // Alpha is mixed directly.
  EXPECT_FLOAT_EQ(mix(Color{0, 0, 0, 0}, Color{0, 0, 0, 1}, 0.25f).a, 0.25f);
}

TEST(ThemeColorMix, ReadableTextIsBlackOnlyAboveLuminanceOfPoint55) {
  EXPECT_EQ(readable_on(rgba8(0xCC, 0x4C, 0x33)), kWhite);
  EXPECT_EQ(readable_on(rgba8(0x75, 0xFB, 0xF4)), kBlack);
  EXPECT_EQ(readable_on(rgba8(0xE0, 0x6C, 0x75)), kWhite);  // 0.523
  EXPECT_EQ(readable_on(Color{0.55f, 0.55f, 0.55f, 1.0f}), kWhite);
}

}  // namespace
}  // namespace vantrell::storage::theme

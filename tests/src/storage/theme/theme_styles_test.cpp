#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "base/serde/serde.h"
#include "src/storage/theme/theme_styles.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace vantrell::storage::theme;
using records_test::Mp;
using vantrell::Format;
using vantrell::HexColor;

// Theme sections are read from a buffered value tree, as the theme loader reads them.
struct ThemeDoc {
  ChartIndicators indicators;
  PositionStyle position;
};
BOOST_DESCRIBE_STRUCT(ThemeDoc, (), (indicators, position))
inline void serde_record(vantrell::serde::RecordBuilder<ThemeDoc>& r) {
  r.name("ThemeDoc").all_defaulted();
}
struct ThemeFile : std::variant<ThemeDoc> {
  using variant::variant;
};
inline void serde_record(vantrell::serde::VariantBuilder<ThemeFile>& v) {
  v.name("ThemeFile").untagged();
}

TEST(ThemeStyles, PositionAndIndicators) {
  auto doc = vantrell::from_bytes<ThemeFile>(Format::Yaml, R"(
indicators: {volume: {growing: "#00FF00", falling: "#FF000080"}, later: [bad]}
position:
  empty_text: "#FFFFFF"
  positive_text: red
  negative_text: "#f00"
  neutral_text: "#000"
  highlight: {any: thing}
)");
  ASSERT_TRUE(doc) << doc.error().to_string();
  const auto& d = std::get<ThemeDoc>(*doc);
  EXPECT_EQ(d.indicators.volume.falling, (HexColor{1, 0, 0, 128 / 255.0f}));
  EXPECT_EQ(d.position.positive_text, HexColor{}) << "a word is no colour";
  EXPECT_EQ(d.position.positive_background, HexColor{});
  EXPECT_EQ(d.position.negative_text, (HexColor{1, 0, 0, 1}));

  using records_test::msgpack_error;
  auto six = Mp().arr(6).str("#111").str("#222").str("#333").str("#444").str("#555").str("#666");
  EXPECT_EQ(msgpack_error<PositionStyle>(six), "ok");
  EXPECT_EQ(msgpack_error<PositionStyle>(Mp().arr(2).str("#1").str("#2")),
            "invalid length 3, expected struct Position with 7 elements");
  EXPECT_EQ(msgpack_error<PositionStyle>(Mp().map(0)), "missing field `empty_text`");
  EXPECT_EQ(msgpack_error<PositionStyle>(Mp().map(2).str("Empty_Text").str("#fff").uint(9).nil()),
            "missing field `empty_text`");
  EXPECT_EQ(msgpack_error<PositionStyle>(Mp().map(2).uint(0).str("#fff").uint(0).str("#fff")),
            "duplicate field `empty_text`");
  EXPECT_EQ(msgpack_error<PositionStyle>(Mp().map(1).uint(0).uint(5)),
            "invalid type: integer `5`, expected a string");
  EXPECT_EQ(msgpack_error<PositionStyle>(Mp().str("x")),
            "invalid type: string \"x\", expected struct Position");
  EXPECT_EQ(msgpack_error<ChartIndicators>(Mp().arr(0)),
            "invalid length 0, expected struct ChartIndicators with 1 element");
  EXPECT_EQ(msgpack_error<ChartIndicators>(Mp().map(1).uint(1).nil()), "missing field `volume`");

  // On the value tree, a uint 16 key is no field identifier, and a long sequence names its size.
  auto tree = [](std::string_view bytes) {
    auto r = vantrell::from_msgpack<ThemeFile>(bytes);
    return r ? std::string("ok") : r.error().message();
  };
  auto position_only = [](Mp value) {
    return Mp().map(1).str("position").raw(value.bytes()).bytes();
  };
  auto four_by_index = [](Mp key0) {
    return Mp()
        .map(4)
        .raw(key0.bytes())
        .str("#fff")
        .uint(1)
        .str("#fff")
        .uint(3)
        .str("#fff")
        .uint(5)
        .str("#fff");
  };
  EXPECT_EQ(tree(position_only(four_by_index(Mp().uint(0)))), "ok");
  EXPECT_EQ(tree(position_only(four_by_index(Mp().u16(0)))),
            "data did not match any variant of untagged enum ThemeFile");
  EXPECT_EQ(msgpack_error<PositionStyle>(four_by_index(Mp().u16(0))), "ok")
      << "straight from MessagePack every unsigned key width names a field";
}

}  // namespace

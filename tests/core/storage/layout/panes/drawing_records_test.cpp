// Chart drawings as the chart panes of older layouts and the drawings store read them from
// MessagePack: the kind by name or index, the fields by name, position or array, the style in
// its older form, and the colour's three shapes of a custom colour.
#include <gtest/gtest.h>

#include <string>

#include "base/decimal/decimal.h"
#include "base/time/parse.h"
#include "core/storage/layout/panes/drawing.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;
using vantrell::Decimal;

// A point as a map, a themed style as a map.
Mp& point(Mp& m, const char* time, const char* price) {
  return m.map(2).str("time").str(time).str("price").str(price);
}
Mp& style(Mp& m) {
  return m.map(2).str("color").map(1).str("Themed").str("Text").str("width").uint(1);
}

std::string msgpack_error(const Mp& m) {
  return read_error<Drawing>(Format::MessagePack, m);
}

TEST(DrawingRecords, KindsByNameOrIndexAndFieldsByNameOrPosition) {
  // A cross map with an extra key: the key is skipped.
  Mp cross;
  cross.map(1).str("Cross").map(3).str("at");
  point(cross, "2024-05-01T15:00:00+03:00", "65000").str("note").arr(1).nil().str("style");
  style(cross);
  auto c = read_ok<Drawing>(Format::MessagePack, cross);
  ASSERT_TRUE(std::holds_alternative<Cross>(c));
  EXPECT_EQ(std::get<Cross>(c).at.time, *vantrell::parse_rfc3339("2024-05-01T12:00:00Z"));

  // A rect map keyed by positions 0, 1 and 2; key 3 is skipped.
  Mp rect;
  rect.map(1).str("Rect").map(4).uint(0);
  point(rect, "2024-05-01T12:00:00Z", "1").uint(1);
  point(rect, "2024-05-01T12:00:00Z", "2").uint(2);
  style(rect).uint(3).boolean(true);
  EXPECT_TRUE(std::holds_alternative<Rect>(read_ok<Drawing>(Format::MessagePack, rect)));

  // Kind 7 is the horizontal ray; HLine and HorizontalLine stay apart.
  Mp ray;
  ray.map(1).uint(7).arr(2);
  point(ray, "2024-05-01T12:00:00Z", "1");
  style(ray);
  EXPECT_TRUE(std::holds_alternative<HorizontalRay>(read_ok<Drawing>(Format::MessagePack, ray)));
  Mp hline;
  hline.map(1).str("HorizontalLine").arr(2).uint(65000);
  style(hline);
  const Drawing h = read_ok<Drawing>(Format::MessagePack, hline);
  ASSERT_TRUE(std::holds_alternative<HorizontalLine>(h));
  EXPECT_EQ(std::get<HorizontalLine>(h).price, *Decimal::from_str("65000"));
  const std::string written = write(Format::MessagePack, h);
  EXPECT_EQ(written.substr(0, 16), std::string("\x81\xaeHorizontalLine", 16));
  EXPECT_NE(written.find("\xa5price\xa5"
                         "65000"),
            std::string::npos);
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(round_trip(f, h), h);
    const Drawing other =
        HLine{std::get<HorizontalLine>(h).price, std::get<HorizontalLine>(h).style};
    EXPECT_TRUE(std::holds_alternative<HLine>(round_trip(f, other)));
  }
}

TEST(DrawingRecords, MessagePackFailures) {
  struct Case {
    const char* what;
    Mp in;
    std::string error;
  };
  auto trend_two = [] {
    Mp m;
    m.map(1).str("TrendLine").arr(2);
    point(m, "2024-05-01T12:00:00Z", "1");
    point(m, "2024-05-01T12:00:00Z", "2");
    return m;
  };
  auto trend_four = [] {
    Mp m;
    m.map(1).str("TrendLine").arr(4);
    point(m, "2024-05-01T12:00:00Z", "1");
    point(m, "2024-05-01T12:00:00Z", "2");
    style(m).nil();
    return m;
  };
  auto vline_no_style = [] {
    Mp m;
    m.map(1).str("VLine").map(1).str("time").str("2024-05-01T12:00:00Z");
    return m;
  };
  auto price_twice = [] {
    Mp m;
    m.map(1).str("HLine").map(3).str("price").str("1").str("price").str("1").str("style");
    style(m);
    return m;
  };
  Case cases[] = {
      {"two points, no style", trend_two(),
       "invalid length 2, expected struct variant Drawing::TrendLine with 3 elements"},
      {"four elements", trend_four(), "array had incorrect length, expected 3"},
      {"no style", vline_no_style(), "missing field `style`"},
      {"neither point", Mp().map(1).str("TrendLine").map(0), "missing field `a`"},
      {"price twice", price_twice(), "duplicate field `price`"},
      {"lower-case kind", Mp().map(1).str("trendline").map(0),
       "unknown variant `trendline`, expected one of `TrendLine`, `Ray`, `HLine`, `VLine`, "
       "`Cross`, `Rect`, `HorizontalLine`, `HorizontalRay`"},
      {"kind 8", Mp().map(1).uint(8).map(0),
       "invalid value: integer `8`, expected variant index 0 <= i < 8"},
      {"bare kind", Mp().str("Cross"), "invalid type: unit variant, expected struct variant"},
      {"two entries", Mp().map(2).str("Cross").map(0).str("Rect").map(0),
       "invalid length 2, expected map with a single key"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(msgpack_error(c.in), c.error);
  }
  // A trend line is never read from bytes.
  EXPECT_EQ(msgpack_error(Mp().map(1).str("TrendLine").bin("")),
            "invalid length 0, expected struct variant Drawing::TrendLine with 3 elements");
  EXPECT_FALSE(msgpack_error(Mp().map(1).str("TrendLine").bin("\x01")).empty());
}

TEST(DrawingRecords, StylesInTheirOlderForm) {
  auto read_style = [](const Mp& m) {
    return to_drawing_style(read_ok<RawStyle>(Format::MessagePack, m));
  };
  Mp dashed;
  dashed.map(3)
      .str("color")
      .map(1)
      .str("Themed")
      .str("Axis")
      .str("width")
      .uint(2)
      .str("dashed")
      .boolean(true);
  EXPECT_EQ(read_style(dashed).style, LineStyle::Dashed);
  Mp dotted;
  dotted.map(4)
      .str("color")
      .map(1)
      .str("Themed")
      .str("Axis")
      .str("width")
      .uint(2)
      .str("dashed")
      .boolean(true)
      .str("style")
      .str("Dotted");
  EXPECT_EQ(read_style(dotted).style, LineStyle::Dotted);
  Mp two;
  two.arr(2).map(1).str("Themed").str("Axis").uint(2);
  EXPECT_EQ(read_style(two).style, LineStyle::Solid);
  EXPECT_EQ(read_error<RawStyle>(Format::MessagePack, Mp().arr(1).map(1).str("Themed").str("Axis")),
            "invalid length 1, expected struct RawStyle with 4 elements");
  EXPECT_EQ(read_error<RawStyle>(Format::MessagePack,
                                 Mp().map(1).str("color").map(1).str("Themed").str("Axis")),
            "missing field `width`");
  // Written back: color, width and style; never dashed.
  const std::string ron = write(Format::Ron, read_style(dashed));
  EXPECT_EQ(ron, "(\n    color: Themed(Axis),\n    width: 2.0,\n    style: Dashed,\n)");
}

TEST(DrawingRecords, CustomColoursInEachShape) {
  auto colour = [](const Mp& data) {
    Mp m;
    m.map(1).str("Custom").raw(data.bytes());
    return m;
  };
  auto ok = [](const Mp& m) { return read_ok<DrawingColor>(Format::MessagePack, m); };
  EXPECT_EQ(ok(colour(Mp().arr(4).f64(1.0).f64(0.5).f64(0).f64(1.0))),
            DrawingColor(Custom{1, 0.5F, 0, 1}));
  EXPECT_EQ(ok(Mp().map(1).uint(1).arr(4).f64(1.0).f64(0.5).f64(0).f64(1.0)),
            DrawingColor(Custom{1, 0.5F, 0, 1}));
  EXPECT_EQ(ok(colour(Mp().map(5)
                          .str("r")
                          .uint(1)
                          .str("g")
                          .uint(0)
                          .str("b")
                          .uint(0)
                          .str("a")
                          .uint(1)
                          .str("w")
                          .uint(9))),
            DrawingColor(Custom{1, 0, 0, 1}));
  EXPECT_EQ(ok(Mp().map(1).str("Themed").str("CrosshairLine")),
            DrawingColor(Themed{ThemedColor::CrosshairLine}));

  struct Case {
    const char* what;
    Mp in;
    std::string error;
  };
  Case cases[] = {
      {"no alpha", colour(Mp().map(3).str("r").uint(1).str("g").uint(0).str("b").uint(0)),
       "missing field `a`"},
      {"three components", colour(Mp().arr(3).uint(1).uint(1).uint(1)),
       "invalid length 3, expected struct variant DrawingColor::Custom with 4 elements"},
      {"five components", colour(Mp().arr(5).uint(1).uint(1).uint(1).uint(1).uint(1)),
       "array had incorrect length, expected 4"},
      {"three bytes", colour(Mp().bin("\x01\x02\x03")),
       "invalid length 3, expected struct variant DrawingColor::Custom with 4 elements"},
      {"no bytes", colour(Mp().bin("")),
       "invalid length 0, expected struct variant DrawingColor::Custom with 4 elements"},
      {"themed 6", Mp().map(1).str("Themed").uint(6),
       "invalid value: integer `6`, expected variant index 0 <= i < 6"},
      {"bare Themed", Mp().str("Themed"), "invalid type: unit variant, expected newtype variant"},
      {"other name", Mp().map(1).str("Rgb").nil(),
       "unknown variant `Rgb`, expected `Themed` or `Custom`"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_error<DrawingColor>(Format::MessagePack, c.in), c.error);
  }
  EXPECT_FALSE(read_error<DrawingColor>(Format::MessagePack, colour(Mp().str("x"))).empty());
  EXPECT_FALSE(read_error<DrawingColor>(Format::MessagePack, colour(Mp().uint(1))).empty());
}

TEST(DrawingRecords, CustomColourFromBytesTakesTheFirstFour) {
  // 255, 128, 0, 255 unscaled; bytes past the fourth are passed over and reading goes on.
  Mp style_map;
  style_map.map(2).str("color").map(1).str("Custom").bin(
      std::string("\xff\x80\x00\xff\x07\x07", 6));
  style_map.str("width").uint(3);
  const RawStyle s = read_ok<RawStyle>(Format::MessagePack, style_map);
  EXPECT_EQ(s.color, DrawingColor(Custom{255, 128, 0, 255}));
  EXPECT_EQ(s.width, 3.0F);
}

}  // namespace

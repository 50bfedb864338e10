#include <gtest/gtest.h>

#include "base/decimal/decimal.h"
#include "base/serde/serde.h"
#include "base/time/parse.h"
#include "core/storage/ui_state/drawings.h"
#include "tests/core/storage/fixture.h"
#include "tests/core/storage/hex.h"

namespace {

using namespace storage_test;
using namespace vantrell::core::storage::ui_state;
using vantrell::DateTime;
using vantrell::Decimal;
using vantrell::Format;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;

Decimal dec(const char* text) {
  return Decimal::from_str(text).value();
}
DateTime at(const char* text) {
  return vantrell::parse_rfc3339(text).value();
}

DrawingsState sample_set() {
  DrawingsState s;
  const DrawingStyle solid{Themed{ThemedColor::Text}, 1.0F, LineStyle::Solid};
  add_drawing(s, TrendLine{{at("2024-05-01T12:00:00Z"), dec("100.00")},
                           {at("2024-05-01T12:00:00.5Z"), dec("101")},
                           solid});
  add_drawing(s, HLine{dec("42000.50"), DrawingStyle{Custom{1, 0.5F, 0, 1}, 2, LineStyle::Dashed}});
  add_drawing(s, HorizontalLine{dec("42000.50"), solid});
  add_drawing(s, VLine{at("2024-05-01T12:00:00.000001Z"), solid});
  add_drawing(s, HorizontalRay{{at("2024-05-01T12:00:00Z"), dec("-1.5")}, solid});
  s.locked = {DrawingId{9}, DrawingId{2}, DrawingId{5}};
  return s;
}

const DrawingsKey kKey{{ExchangeName::Binance, MarketType::Futures}, {"BTC", "USDT"}};

class DrawingsFile : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(Format::Ron) == nullptr ||
        vantrell::serde::format_engine(Format::Yaml) == nullptr) {
      GTEST_SKIP();
    }
  }
};

TEST_F(DrawingsFile, EmptyStoreIsThreeLinesAndRootWithoutItemsReadsEmpty) {
  ASSERT_TRUE(save_drawings_state(Drawings{}));
  EXPECT_EQ(read_text(path("state/drawings.ron")), "(\n    items: {},\n)");
  EXPECT_EQ(load_drawings_state().value(), Drawings{});
  write_text(path("state/drawings.ron"), "Drawings()");
  EXPECT_EQ(load_drawings_state().value(), Drawings{});
}

TEST_F(DrawingsFile, RonFormOfOneSet) {
  Drawings d;
  DrawingsState& s = d.items[kKey];
  add_drawing(
      s, HLine{dec("64250.50"), DrawingStyle{Themed{ThemedColor::Positive}, 2, LineStyle::Dashed}});
  s.locked = {DrawingId{0}};
  ASSERT_TRUE(save_drawings_state(d));
  EXPECT_EQ(read_text(path("state/drawings.ron")),
            "(\n"
            "    items: {\n"
            "        (\n"
            "            exchange: (\n"
            "                name: Binance,\n"
            "                market_type: Futures,\n"
            "            ),\n"
            "            pair: (\n"
            "                base: \"BTC\",\n"
            "                quote: \"USDT\",\n"
            "            ),\n"
            "        ): (\n"
            "            items: [\n"
            "                ((0), HLine(\n"
            "                    price: \"64250.50\",\n"
            "                    style: (\n"
            "                        color: Themed(Positive),\n"
            "                        width: 2.0,\n"
            "                        style: Dashed,\n"
            "                    ),\n"
            "                )),\n"
            "            ],\n"
            "            next_id: 1,\n"
            "            locked: [\n"
            "                (0),\n"
            "            ],\n"
            "        ),\n"
            "    },\n"
            ")");
  EXPECT_EQ(load_drawings_state().value(), d);
}

TEST_F(DrawingsFile, RoundTripInEveryFormatKeepsOrderIdsAndScales) {
  Drawings d;
  d.items[kKey] = sample_set();
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    auto bytes = vantrell::to_bytes(f, d);
    ASSERT_TRUE(bytes) << static_cast<int>(f);
    auto back = vantrell::from_bytes<Drawings>(f, *bytes);
    ASSERT_TRUE(back) << static_cast<int>(f) << ": " << back.error().to_string() << "\n" << *bytes;
    EXPECT_EQ(*back, d) << static_cast<int>(f);
    const auto& items = back->items.at(kKey).items;
    EXPECT_TRUE(std::holds_alternative<HLine>(items[1].second));
    EXPECT_TRUE(std::holds_alternative<HorizontalLine>(items[2].second));
    EXPECT_EQ(std::get<HLine>(items[1].second).price.to_string(), "42000.50");
  }
  const std::string ron = vantrell::to_bytes(Format::Ron, d).value();
  EXPECT_NE(ron.find("(2),\n"), std::string::npos) << ron;  // locked ascending: 2, 5, 9
  EXPECT_LT(ron.find("(2),"), ron.find("(5),"));
  EXPECT_LT(ron.find("(5),"), ron.find("(9),"));
  EXPECT_NE(ron.find("\"2024-05-01T12:00:00.500Z\""), std::string::npos) << ron;
  EXPECT_NE(ron.find("\"2024-05-01T12:00:00.000001Z\""), std::string::npos) << ron;
  EXPECT_NE(ron.find("time: \"2024-05-01T12:00:00Z\""), std::string::npos) << ron;
  const std::string yaml = vantrell::to_bytes(Format::Yaml, d).value();
  EXPECT_NE(yaml.find("!TrendLine"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("color: !Themed Text"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("'42000.50'"), std::string::npos) << yaml;
}

// Each case is the drawing set of one key; the whole file fails or loads.
TEST_F(DrawingsFile, ReadingRules) {
  const std::string key =
      "(exchange: (name: Okx, market_type: Spot), pair: (base: \"A\", quote: \"B\"))";
  const std::string style = "style: (color: Themed(Text), width: 1)";
  struct Case {
    std::string set;
    bool loads;
  } cases[] = {
      {"(items: [], next_id: 0)", true},  // no `locked`
      {"(items: [])", false},             // no `next_id`
      {"(next_id: 0)", false},
      {"DrawingsState(items: [(DrawingId(1), HLine(price: 5, " + style + "))], next_id: 2)", true},
      {"(items: [(1, HLine(price: \"5\", " + style + "))], next_id: 2)", false},  // bare id
      {"(items: [((1), Circle(price: \"5\", " + style + "))], next_id: 2)", false},
      {"(items: [((1))], next_id: 2)", false},  // a pair of one
      {"(items: [((1), HLine(price: \"5\", " + style + "), 3)], next_id: 2)", false},
      {"(items: [((1), HLine(price: \"5\", style: (color: Themed(Text))))], next_id: 2)",
       false},  // no width
      {"(items: [((1), VLine(time: \"yesterday\", " + style + "))], next_id: 2)", false},
      {"(items: [((1), VLine(time: 5, " + style + "))], next_id: 2)", false},
      {"(items: [((1), Cross(at: (time: \"2024-05-01T12:00:00Z\"), " + style + "))], next_id: 2)",
       false},  // point without price
      {"(items: [((1), Cross(at: DrawingPoint(time: \"2024-05-01T12:00:00Z\", price: \"1\", "
       "zoom: [1, (a: 2)]), " +
           style + ", extra: Some(1)))], next_id: 2, later: ())",
       true},
      {"(items: [((1), Cross(at: Point(time: \"2024-05-01T12:00:00Z\", price: \"1\"), " + style +
           "))], next_id: 2)",
       false},  // another record's name
      {"(items: [], next_id: 0, next_id: 1)", false},
      {"(items: [], next_id: 18446744073709551616)", false},
  };
  for (const auto& c : cases) {
    write_text(path("state/drawings.ron"), "(items: {" + key + ": " + c.set + "})");
    auto loaded = load_drawings_state();
    EXPECT_EQ(loaded.has_value(), c.loads) << c.set << "\n"
                                           << (loaded ? "" : loaded.error().to_string());
  }
}

TEST_F(DrawingsFile, OlderStyleFormAndOffsetsAreNormalisedOnTheNextSave) {
  const std::string head =
      "(items: {(exchange: (name: Okx, market_type: Spot), pair: (base: \"A\", quote: \"B\")): "
      "(items: [";
  struct Case {
    const char* style;
    LineStyle expected;
  } cases[] = {
      {"(color: Themed(Text), width: 1, dashed: true)", LineStyle::Dashed},
      {"(color: Themed(Text), width: 1, dashed: false)", LineStyle::Solid},
      {"(color: Themed(Text), width: 1)", LineStyle::Solid},
      {"RawStyle(color: Themed(Text), width: 1, dashed: true, style: Dotted)", LineStyle::Dotted},
  };
  for (const auto& c : cases) {
    write_text(path("state/drawings.ron"),
               head + "((4), HLine(price: 12.5, style: " + c.style + "))], next_id: 5)})");
    auto loaded = load_drawings_state();
    ASSERT_TRUE(loaded) << c.style << ": " << loaded.error().to_string();
    const auto& line = std::get<HLine>(loaded->items.begin()->second.items.at(0).second);
    EXPECT_EQ(line.style.style, c.expected) << c.style;
    EXPECT_EQ(line.price, dec("12.5"));
  }
  write_text(path("state/drawings.ron"),
             head +
                 "((0), VLine(time: \"2024-05-01T15:00:00+03:00\", style: (color: Custom(r: 1, "
                 "g: 0, b: 0, a: 1), width: 1, dashed: true)))], next_id: 1)})");
  auto loaded = load_drawings_state();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  ASSERT_TRUE(save_drawings_state(*loaded));
  const std::string text = read_text(path("state/drawings.ron"));
  EXPECT_NE(text.find("time: \"2024-05-01T12:00:00Z\""), std::string::npos) << text;
  EXPECT_EQ(text.find("dashed"), std::string::npos) << text;
  EXPECT_NE(text.find("style: Dashed"), std::string::npos) << text;
  EXPECT_NE(text.find("color: Custom("), std::string::npos) << text;
}

TEST(DrawingsMsgPack, BytesOfAnItemAndTheLockedSet) {
  DrawingsState s;
  s.items.emplace_back(DrawingId{5}, HLine{dec("1.50"), DrawingStyle{Themed{ThemedColor::Axis}, 1,
                                                                     LineStyle::Solid}});
  s.next_id = 300;
  s.locked = {DrawingId{40}, DrawingId{7}, DrawingId{2}};
  const std::string bytes = vantrell::to_msgpack(s);
  // {"items": [[5, {"HLine": {"price": "1.50", "style": {...}}}]], "next_id": 300, ...}
  EXPECT_TRUE(bytes.starts_with(from_hex("83a56974656d7391920581a5484c696e6582")));
  EXPECT_NE(bytes.find(from_hex("a76e6578745f6964cd012c")), std::string::npos);
  EXPECT_NE(bytes.find(from_hex("a66c6f636b656493020728")), std::string::npos);
  EXPECT_NE(bytes.find(from_hex("a5636f6c6f7281a65468656d6564a441786973")), std::string::npos);
  EXPECT_NE(bytes.find(from_hex("a57769647468ca3f800000")), std::string::npos);
  EXPECT_EQ(vantrell::from_msgpack<DrawingsState>(bytes).value(), s);
}

TEST(DrawingsMsgPack, PositionalDrawingAndItsLengthError) {
  // {"Ray": [a, b, style]} reads like the map form; two values fail with the variant's text.
  const std::string point =
      from_hex("82a474696d65b4") + "2024-05-01T12:00:00Z" + from_hex("a57072696365a131");
  const std::string style =
      from_hex("83a5636f6c6f7281a65468656d6564a454657874a57769647468ca3f800000a57374796c65a5") +
      "Solid";
  const std::string three = from_hex("81a352617993") + point + point + style;
  auto ray = vantrell::from_msgpack<Drawing>(three);
  ASSERT_TRUE(ray) << ray.error().to_string();
  EXPECT_TRUE(std::holds_alternative<Ray>(*ray));
  const std::string two = from_hex("81a352617992") + point + point;
  auto bad = vantrell::from_msgpack<Drawing>(two);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().to_string().find("struct variant Drawing::Ray with 3 elements"),
            std::string::npos)
      << bad.error().to_string();
}

TEST(DrawingsYaml, ColourNeedsItsTag) {
  if (vantrell::serde::format_engine(Format::Yaml) == nullptr) GTEST_SKIP();
  EXPECT_TRUE(vantrell::from_bytes<DrawingStyle>(
      Format::Yaml, "color: !Themed Text\nwidth: 1.0\nstyle: Solid\n"));
  EXPECT_FALSE(vantrell::from_bytes<DrawingStyle>(Format::Yaml,
                                                  "color: Themed\nwidth: 1.0\nstyle: Solid\n"));
}

TEST(DrawingsState, NextIdSaturates) {
  DrawingsState s;
  s.next_id = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(add_drawing(s, HLine{}).value, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(s.next_id, std::numeric_limits<std::uint64_t>::max());
}

}  // namespace

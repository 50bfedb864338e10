// The order-book pane record: required keys, defaults, the two left-out keys, positional
// form, enum names and the overrides record inside it.
#include <gtest/gtest.h>

#include "core/storage/layout/panes/order_book.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;
using vantrell::Decimal;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;

constexpr std::string_view kRequired =
    "(exchange: (name: Bybit, market_type: Futures), symbol_pair: (base: \"BTC\", quote: "
    "\"USDT\"), scale: 10, volumes_base: (values: [Single(\"0.01\"), Range(\"1\", \"2\")], "
    "active: 1), volumes_quote: (values: [], active: 0))";

OrderBookPane required_pane() {
  OrderBookPane p;
  p.exchange = {ExchangeName::Bybit, MarketType::Futures};
  p.symbol_pair = {"BTC", "USDT"};
  p.scale = 10;
  p.volumes_base.values = {Single{"0.01"}, Range{"1", "2"}};
  p.volumes_base.active = 1;
  return p;
}

TEST(OrderBookPaneRecord, RequiredKeysAloneTakeTheDefaults) {
  auto p = read_ok<OrderBookPane>(Format::Ron, kRequired);
  EXPECT_EQ(p, required_pane());
  EXPECT_FALSE(p.api_key || p.cluster_volume_fill || p.arbitrage_group || p.arbitrage_direction ||
               p.sml_threshold_pct || p.sml_sl_pct || p.volume_fill || p.field_overrides);
  EXPECT_FALSE(p.cluster_enabled);
  EXPECT_EQ(p.cluster_render_mode, RenderMode::BidPlusAsk);
  EXPECT_EQ(p.sml_volume, ValueOrRange(Single{""}));
  EXPECT_TRUE(p.overridden_fields.empty());
}

TEST(OrderBookPaneRecord, WritesFifteenKeysWithoutOverrides) {
  OrderBookPane p = required_pane();
  p.volume_fill = *Decimal::from_str("0.50");
  p.arbitrage_group = 3;
  EXPECT_EQ(write(Format::Ron, p),
            "(\n"
            "    exchange: (\n"
            "        name: Bybit,\n"
            "        market_type: Futures,\n"
            "    ),\n"
            "    api_key: None,\n"
            "    symbol_pair: (\n"
            "        base: \"BTC\",\n"
            "        quote: \"USDT\",\n"
            "    ),\n"
            "    scale: 10,\n"
            "    volumes_base: (\n"
            "        values: [\n"
            "            Single(\"0.01\"),\n"
            "            Range(\"1\", \"2\"),\n"
            "        ],\n"
            "        active: 1,\n"
            "    ),\n"
            "    volumes_quote: (\n"
            "        values: [],\n"
            "        active: 0,\n"
            "    ),\n"
            "    cluster_enabled: false,\n"
            "    cluster_render_mode: BidPlusAsk,\n"
            "    cluster_volume_fill: None,\n"
            "    arbitrage_group: Some(3),\n"
            "    arbitrage_direction: None,\n"
            "    sml_volume: Single(\"\"),\n"
            "    sml_threshold_pct: None,\n"
            "    sml_sl_pct: None,\n"
            "    volume_fill: Some(\"0.50\"),\n"
            ")");
  // MessagePack: a map of 15 entries.
  EXPECT_EQ(static_cast<unsigned char>(write(Format::MessagePack, p)[0]), 0x8f);
}

TEST(OrderBookPaneRecord, OverridesAreWrittenAndReadBack) {
  OrderBookPane p = required_pane();
  p.overridden_fields = {"TradesVisible", "NoSuchSetting"};
  p.field_overrides.emplace();
  p.field_overrides->max_depth = 5'000'000'000;
  p.field_overrides->trades.visible = 7;
  p.cluster_render_mode = RenderMode::Delta;
  p.arbitrage_direction = ArbitrageDirection::Sell;
  p.sml_volume = Range{"abc", ""};
  for (Format f : {Format::Ron, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(round_trip(f, p), p);
  }
  const std::string bytes = write(Format::MessagePack, p);
  EXPECT_EQ(hex(bytes.substr(0, 3)), "de 00 11");  // 17 entries
  // A max depth beyond 32 bits takes the eight-byte form.
  EXPECT_NE(bytes.find(std::string("\xa9max_depth\xcf", 11)), std::string::npos);
}

TEST(OrderBookPaneRecord, ReadFailures) {
  struct Case {
    const char* what;
    Format format;
    std::string in;
    std::string error;
  };
  const std::string ex = "exchange: (name: Bybit, market_type: Futures)";
  const std::string pair = "symbol_pair: (base: \"BTC\", quote: \"USDT\")";
  const std::string vols = "(values: [], active: 0)";
  const Case cases[] = {
      {"no volumes_quote", Format::Ron,
       "(" + ex + ", " + pair + ", scale: 1, volumes_base: " + vols + ")",
       "1:139: Unexpected missing field named `volumes_quote` in `OrderBookPane`"},
      {"scale reported before volumes_base", Format::Ron,
       "(" + ex + ", " + pair + ", volumes_quote: " + vols + ")",
       "1:130: Unexpected missing field named `scale` in `OrderBookPane`"},
      {"a required key given as none", Format::Yaml,
       "exchange: {name: Bybit, market_type: Futures}\nsymbol_pair: ~\n", ""},
      {"the same key twice", Format::Yaml, "api_key: a\napi_key: a\n", ""},
      {"render mode in lower case", Format::Ron,
       "(" + ex + ", " + pair + ", scale: 1, volumes_base: " + vols + ", volumes_quote: " + vols +
           ", cluster_render_mode: bidplusask)",
       ""},
      {"direction in lower case", Format::Ron,
       "(" + ex + ", " + pair + ", scale: 1, volumes_base: " + vols + ", volumes_quote: " + vols +
           ", arbitrage_direction: Some(buy))",
       ""},
      {"group beyond a byte", Format::Yaml, "arbitrage_group: 256\n", ""},
      {"a negative group", Format::Yaml, "arbitrage_group: -1\n", ""},
      {"yes is no boolean", Format::Yaml, "cluster_enabled: yes\n", ""},
      {"an empty record", Format::Yaml, "{}", "missing field `exchange`"},
      {"overrides under another name", Format::Ron,
       "(" + ex + ", " + pair + ", scale: 1, volumes_base: " + vols + ", volumes_quote: " + vols +
           ", field_overrides: Some(Overrides()))",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = read_error<OrderBookPane>(c.format, c.in);
    ASSERT_FALSE(error.empty());
    if (!c.error.empty()) {
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(OrderBookPaneRecord, LenientReads) {
  const std::string base(kRequired.substr(0, kRequired.size() - 1));
  // An unknown key of any shape is skipped; the record's own names for nested records pass.
  auto p = read_ok<OrderBookPane>(
      Format::Ron, base +
                       ", obsolete: [(a: 1)], api_key: None, arbitrage_direction: Some(Sell), "
                       "field_overrides: Some(OrderBookFieldOverrides(max_depth: 9)))");
  EXPECT_FALSE(p.api_key);
  EXPECT_EQ(p.arbitrage_direction, ArbitrageDirection::Sell);
  ASSERT_TRUE(p.field_overrides);
  EXPECT_EQ(p.field_overrides->max_depth, 9u);

  const std::string yaml =
      "exchange: {name: Bybit, market_type: Futures}\n"
      "symbol_pair: {base: BTC, quote: USDT}\n"
      "scale: 0x10\n"
      "volumes_base: {values: [], active: 0}\n"
      "volumes_quote: {values: [], active: 0}\n"
      "arbitrage_group: 255\n";
  auto y = read_ok<OrderBookPane>(Format::Yaml, yaml + "api_key: ~\n");
  EXPECT_EQ(y.scale, 16u);
  EXPECT_EQ(y.arbitrage_group, 255);
  EXPECT_FALSE(y.api_key);
  EXPECT_EQ(read_ok<OrderBookPane>(Format::Yaml, yaml + "api_key: 'null'\n").api_key, "null");
}

TEST(OrderBookPaneRecord, PositionalForm) {
  auto six = [](std::size_t extra) {
    Mp m;
    m.arr(6 + extra);
    m.map(2).str("name").str("Okx").str("market_type").str("Spot");
    m.nil();
    m.map(2).str("base").str("ETH").str("quote").str("USDT");
    m.uint(2);
    for (int i = 0; i < 2; ++i) m.map(2).str("values").arr(0).str("active").uint(0);
    for (std::size_t i = 0; i < extra; ++i) m.boolean(true);
    return std::string(m.bytes());
  };
  auto p = read_ok<OrderBookPane>(Format::MessagePack, six(0));
  EXPECT_EQ(p.exchange.name, ExchangeName::Okx);
  EXPECT_EQ(p.scale, 2u);
  EXPECT_EQ(p.sml_volume, ValueOrRange(Single{""}));
  EXPECT_TRUE(read_ok<OrderBookPane>(Format::MessagePack, six(1)).cluster_enabled);

  Mp five;
  five.arr(5);
  five.map(2).str("name").str("Okx").str("market_type").str("Spot");
  five.nil();
  five.map(2).str("base").str("ETH").str("quote").str("USDT");
  five.uint(2);
  five.map(2).str("values").arr(0).str("active").uint(0);
  EXPECT_EQ(read_error<OrderBookPane>(Format::MessagePack, five),
            "invalid length 5, expected struct OrderBookPane with 17 elements");
  // Bytes in the record's place are small integers: none is an exchange.
  EXPECT_EQ(read_error<OrderBookPane>(Format::MessagePack, Mp().bin("")),
            "invalid length 0, expected struct OrderBookPane with 17 elements");
  EXPECT_FALSE(read_error<OrderBookPane>(Format::MessagePack, Mp().bin("\x01")).empty());

  // Eighteen elements: the seventeen fields, then one too many.
  Mp m;
  m.arr(18);
  m.map(2).str("name").str("Okx").str("market_type").str("Spot");
  m.nil();
  m.map(2).str("base").str("ETH").str("quote").str("USDT");
  m.uint(2);
  for (int i = 0; i < 2; ++i) m.map(2).str("values").arr(0).str("active").uint(0);
  m.boolean(false).str("Delta").nil().nil().nil().map(1).str("Single").str("").nil().nil().nil();
  m.arr(0).nil().nil();
  EXPECT_EQ(read_error<OrderBookPane>(Format::MessagePack, m),
            "array had incorrect length, expected 17");
}

TEST(OrderBookPaneRecord, VolumesNeedBothKeys) {
  EXPECT_EQ(read_ok<Volumes>(Format::Ron, "(values: [], active: 0)"), Volumes{});
  EXPECT_EQ(read_error<Volumes>(Format::MessagePack, Mp().arr(1).arr(0)),
            "invalid length 1, expected struct Volumes with 2 elements");
  EXPECT_EQ(read_error<Volumes>(Format::MessagePack, Mp().arr(3).arr(0).uint(0).uint(0)),
            "array had incorrect length, expected 2");
  EXPECT_EQ(
      read_error<Volumes>(
          Format::MessagePack,
          Mp().map(2).str("values").arr(1).map(1).str("Range").arr(1).str("1").str("active").uint(
              0)),
      "invalid length 1, expected tuple variant ValueOrRange::Range with 2 elements");
}

}  // namespace

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;

TEST(OrderBookPaneRecord, OverridesInMessagePack) {
  OrderBookFieldOverrides o;
  o.trades.grouping_interval = vantrell::TimeDelta::milliseconds(1500);
  std::string bytes = write(Format::MessagePack, o);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x89);
  for (const std::string& part : {std::string("\xa7trading\x83"), std::string("\xa6trades\x88"),
                                  std::string("\xa7"
                                              "display\xde\x00\x19",
                                              11),
                                  std::string("\xadnumber_format\x81"),
                                  std::string("\xa7"
                                              "cluster\x86\xaatime_frame\x82"),
                                  std::string("\xb1grouping_interval\xcd\x05\xdc")}) {
    EXPECT_NE(bytes.find(part), std::string::npos) << hex(part);
  }
  o.trades.grouping_interval = vantrell::TimeDelta::milliseconds(-1500);
  EXPECT_NE(write(Format::MessagePack, o).find("\xb1grouping_interval\xd1\xfa\x24"),
            std::string::npos);
  o.trades.grouping_interval = vantrell::TimeDelta::milliseconds(0);
  EXPECT_NE(write(Format::MessagePack, o).find(std::string("\xb1grouping_interval\x00", 19)),
            std::string::npos);
  EXPECT_EQ(round_trip(Format::MessagePack, o), o);
}

TEST(OrderBookPaneRecord, YamlValueForms) {
  const std::string head =
      "exchange: {name: Bybit, market_type: Futures}\n"
      "symbol_pair: {base: BTC, quote: USDT}\n"
      "volumes_base: {values: [], active: 0}\n"
      "volumes_quote: {values: [], active: 0}\n";
  struct Case {
    const char* what;
    std::string tail;
    bool ok;
  };
  const Case cases[] = {
      {"scale with a plus", "scale: +5\n", true},
      {"scale in octal", "scale: 0o17\n", true},
      {"scale in binary", "scale: 0b11\n", true},
      {"scale negative", "scale: -5\n", false},
      {"enabled in capitals", "scale: 1\ncluster_enabled: TRUE\n", true},
      {"enabled title case", "scale: 1\ncluster_enabled: False\n", true},
      {"decimal as a number", "scale: 1\nvolume_fill: 0.5\n", true},
      {"decimal as a word", "scale: 1\nvolume_fill: half\n", false},
      {"no overridden fields", "scale: 1\noverridden_fields:\n", true},
      {"overridden fields as a map", "scale: 1\noverridden_fields: {a: 1}\n", false},
      {"direction Sell", "scale: 1\narbitrage_direction: Sell\n", true},
      {"direction sell", "scale: 1\narbitrage_direction: sell\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_error<OrderBookPane>(Format::Yaml, head + c.tail).empty(), c.ok)
        << read_error<OrderBookPane>(Format::Yaml, head + c.tail);
  }
  EXPECT_EQ(read_ok<OrderBookPane>(Format::Yaml, head + "scale: 0o17\n").scale, 15u);
  EXPECT_EQ(read_ok<OrderBookPane>(Format::Yaml, head + "scale: 1\nvolume_fill: 0.5\n").volume_fill,
            *vantrell::Decimal::from_str("0.5"));
  EXPECT_EQ(read_error<OrderBookPane>(Format::Yaml, "- 1\n"),
            "invalid type: sequence, expected struct OrderBookPane");
  EXPECT_EQ(read_error<OrderBookPane>(Format::Yaml, ""), "missing field `exchange`");
  EXPECT_EQ(read_error<OrderBookPane>(Format::Yaml, "scale: 1\nscale: 1\n")
                .find("duplicate field `scale`"),
            0u);
}

}  // namespace

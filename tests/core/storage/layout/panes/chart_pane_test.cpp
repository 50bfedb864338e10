// The chart pane state as the layout stores it: the full pane with its drawings and its
// left-out secondary instrument, the reduced linked pane, and their MessagePack forms.
#include <gtest/gtest.h>

#include <string>

#include "core/storage/layout/panes/chart.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
using vantrell::core::market::TimeFrame;
using vantrell::core::market::TimeUnit;

// The four required fields as array elements.
Mp& head(Mp& m) {
  m.map(2).str("name").str("Okx").str("market_type").str("Spot");
  m.map(2).str("base").str("ETH").str("quote").str("USDT");
  m.map(2).str("unit").str("Minute").str("interval").uint(5);
  return m.boolean(true);
}

TEST(ChartPaneRecord, PositionalFormAndKeysByPosition) {
  Mp four;
  four.arr(4);
  const ChartPane p = read_ok<ChartPane>(Format::MessagePack, head(four));
  EXPECT_EQ(p.time_frame, (TimeFrame{TimeUnit::Minute, 5}));
  EXPECT_TRUE(p.volume);
  EXPECT_FALSE(p.drawings_panel || p.drawings_panel_pinned || p.secondary_exchange ||
               p.secondary_symbol_pair || p.secondary_symbol);
  EXPECT_EQ(p.drawings, DrawingsState{});

  Mp three;
  three.arr(3);
  three.map(2).str("name").str("Okx").str("market_type").str("Spot");
  three.map(2).str("base").str("ETH").str("quote").str("USDT");
  three.map(2).str("unit").str("Minute").str("interval").uint(5);
  EXPECT_EQ(read_error<ChartPane>(Format::MessagePack, three),
            "invalid length 3, expected struct ChartPane with 10 elements");
  EXPECT_EQ(read_error<ChartPane>(Format::MessagePack, Mp().bin("")),
            "invalid length 0, expected struct ChartPane with 10 elements");
  EXPECT_FALSE(read_error<ChartPane>(Format::MessagePack, Mp().bin("\x01")).empty());
  Mp eleven;
  eleven.arr(11);
  head(eleven).boolean(false).boolean(false);
  eleven.map(2).str("items").arr(0).str("next_id").uint(0);
  eleven.nil().nil().nil().nil();
  EXPECT_FALSE(read_error<ChartPane>(Format::MessagePack, eleven).empty());

  // Key 9 is `secondary_symbol`; key 10 is no field and skipped.
  Mp keyed;
  keyed.map(6).uint(0).map(2).str("name").str("Okx").str("market_type").str("Spot");
  keyed.uint(1).map(2).str("base").str("ETH").str("quote").str("USDT");
  keyed.uint(2).map(2).str("unit").str("Minute").str("interval").uint(5);
  keyed.uint(3).boolean(false).uint(9).str("ETHUSDT").uint(10).arr(0);
  EXPECT_EQ(read_ok<ChartPane>(Format::MessagePack, keyed).secondary_symbol, "ETHUSDT");
}

TEST(ChartPaneRecord, EachRecordTakesOnlyItsOwnInstrumentName) {
  const std::string common =
      "exchange: (name: Okx, market_type: Spot), time_frame: (unit: Day, interval: 1)";
  EXPECT_EQ(read_error<ChartPane>(Format::MessagePack, Mp().map(3)
                                                           .str("exchange")
                                                           .map(2)
                                                           .str("name")
                                                           .str("Okx")
                                                           .str("market_type")
                                                           .str("Spot")
                                                           .str("symbol")
                                                           .map(2)
                                                           .str("base")
                                                           .str("A")
                                                           .str("quote")
                                                           .str("B")
                                                           .str("volume")
                                                           .boolean(true)),
            "missing field `symbol_pair`");
  EXPECT_EQ(read_error<ChartEmptyLinkedPane>(
                Format::Ron, "(" + common + ", symbol_pair: (base: \"A\", quote: \"B\"))"),
            "1:118: Unexpected missing field named `symbol` in `ChartEmptyLinkedPane`");
  const auto linked =
      read_ok<ChartEmptyLinkedPane>(Format::Ron, "(" + common +
                                                     ", symbol: (base: \"A\", quote: "
                                                     "\"B\"))");
  EXPECT_EQ(linked.symbol.base, "A");
  EXPECT_EQ(read_error<ChartPane>(Format::Yaml,
                                  "exchange: {name: Okx, market_type: Spot}\nexchange: {name: Okx, "
                                  "market_type: Spot}\n")
                .find("duplicate field `exchange`"),
            0u);
}

TEST(ChartPaneRecord, MessagePackBytes) {
  // The reduced pane of Bybit futures, ALLO/USDT, five minutes.
  const ChartPaneState linked = ChartEmptyLinkedCase{ChartEmptyLinkedPane{
      {ExchangeName::Bybit, MarketType::Futures}, {"ALLO", "USDT"}, {TimeUnit::Minute, 5}}};
  Mp expected;
  expected.map(1).str("EmptyLinked").map(3);
  expected.str("exchange").map(2).str("name").str("Bybit").str("market_type").str("Futures");
  expected.str("symbol").map(2).str("base").str("ALLO").str("quote").str("USDT");
  expected.str("time_frame").map(2).str("unit").str("Minute").str("interval").uint(5);
  EXPECT_EQ(hex(write(Format::MessagePack, linked)), hex(expected));

  // Seven entries, one more per secondary value present; the empty drawings as empty arrays.
  ChartPane p;
  p.exchange = {ExchangeName::Okx, MarketType::Spot};
  p.symbol_pair = {"ETH", "USDT"};
  p.time_frame = {TimeUnit::Hour, 1};
  p.drawings.next_id = 3;
  std::string bytes = write(Format::MessagePack, ChartPaneState{ChartPaneCase{p}});
  EXPECT_EQ(hex(bytes.substr(0, 8)), hex(std::string("\x81\xa5"
                                                     "Chart\x87",
                                                     8)));
  EXPECT_NE(bytes.find("\xa8"
                       "drawings\x83\xa5items\x90\xa7next_id\x03\xa6locked\x90"),
            std::string::npos);
  p.secondary_symbol = "X";
  bytes = write(Format::MessagePack, p);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x88);
  EXPECT_EQ(bytes.substr(bytes.size() - 19), "\xb0secondary_symbol\xa1X");
  for (Format f : {Format::Ron, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    const ChartPaneState s = ChartPaneCase{p};
    EXPECT_EQ(round_trip(f, s), s);
    EXPECT_EQ(round_trip(f, linked), linked);
  }
}

}  // namespace

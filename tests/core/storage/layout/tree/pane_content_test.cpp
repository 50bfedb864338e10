#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/serde/serde.h"
#include "core/storage/layout/tree/configuration.h"
#include "core/storage/layout/tree/pane_content.h"
#include "tests/core/storage/layout/tree/layout_test_util.h"

namespace {

using namespace layout_test;
using vantrell::Format;
using vantrell::from_bytes;
using vantrell::from_msgpack;
using vantrell::to_bytes;
using vantrell::to_msgpack;
namespace market = vantrell::core::market;

bool contains(const std::string& s, std::string_view part) {
  return s.find(part) != std::string::npos;
}

template <class T>
std::string error_of(Format f, std::string_view text) {
  auto r = from_bytes<T>(f, text);
  return r ? std::string("<read>") : r.error().to_string();
}

market::Exchange bybit_futures() {
  return {market::ExchangeName::Bybit, market::MarketType::Futures};
}

PaneContent reduced_chart() {
  vantrell::core::storage::layout::panes::ChartEmptyLinkedPane p;
  p.exchange = bybit_futures();
  p.symbol = {"ALLO", "USDT"};
  p.time_frame = {market::TimeUnit::Minute, 5};
  return ChartContent{vantrell::core::storage::layout::panes::ChartEmptyLinkedCase{p}};
}

PaneContent reduced_order_book(std::optional<std::string> api_key = std::nullopt) {
  OrderBookEmptyLinkedPane p;
  p.exchange = bybit_futures();
  p.symbol = {"BTC", "USDT"};
  p.api_key = std::move(api_key);
  return OrderBookContent{OrderBookEmptyLinked{p}};
}

PaneContent reduced_recurring() {
  RecurringOrdersEmptyLinkedPane p;
  p.exchange = bybit_futures();
  p.pair = {"ETH", "USDT"};
  p.api_key = "k";
  return RecurringOrdersContent{RecurringOrdersEmptyLinked{p}};
}

// The RON forms of the reduced records' shared parts.
constexpr std::string_view kEx = "exchange: (name: Bybit, market_type: Futures)";
constexpr std::string_view kPair = "(base: \"BTC\", quote: \"USDT\")";

std::string ron(std::string_view a, std::string_view b = "", std::string_view c = "",
                std::string_view d = "") {
  return std::string(a) + std::string(b) + std::string(c) + std::string(d);
}

TEST(PaneContentRon, ReducedLeavesRoundTripInTheirNestedForm) {
  const PaneContent contents[] = {
      PaneContent{},        reduced_chart(),
      reduced_order_book(), reduced_order_book("key"),
      reduced_recurring(),  FinResContent{{vantrell::core::storage::settings::panes::FinResTab::Trades}}};
  for (const PaneContent& c : contents) {
    Configuration leaf = Configuration::leaf(c, "g");
    for (Format f : {Format::Ron, Format::MessagePack}) {
      auto text = to_bytes(f, leaf);
      ASSERT_TRUE(text) << text.error().to_string();
      auto back = from_bytes<Configuration>(f, *text);
      ASSERT_TRUE(back) << pane_kind_name(c.kind()) << ": " << back.error().to_string();
      EXPECT_EQ(*back, leaf);
    }
  }
  auto chart = to_bytes(Format::Ron, reduced_chart());
  ASSERT_TRUE(chart);
  EXPECT_TRUE(chart->starts_with("Chart(EmptyLinked((")) << *chart;
  auto book = to_bytes(Format::Ron, reduced_order_book());
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->starts_with("OrderBook(EmptyLinked((")) << *book;
  EXPECT_TRUE(contains(*book, "api_key: None,")) << *book;  // written even when empty
  EXPECT_EQ(to_bytes(Format::Ron, PaneContent{}).value(), "Empty");
}

TEST(PaneContentRon, ReadRules) {
  // A reduced order book without an account reads; its own record name may stand first.
  auto book = from_bytes<PaneContent>(
      Format::Ron,
      ron("OrderBook(EmptyLinked(OrderBookEmptyLinkedPane(", kEx, ", symbol: ", kPair) +
          ", note: [1, (x: 2)])))");
  ASSERT_TRUE(book) << book.error().to_string();
  EXPECT_EQ(*book, reduced_order_book());

  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"Finres",
       "Unexpected variant named `Finres` in enum `PaneContent`, expected one of "
       "`Empty`, `OrderBook`, `Chart`, `Table`, `RecurringOrders`, `DeviationCapture`, "
       "`Watchlist`, `Analysis`, `Screener`, or `FinRes` instead"},
      {"Density", "Unexpected variant named `Density` in enum `PaneContent`"},
      {"EmptyLinked((x: 1))", "Unexpected variant named `EmptyLinked` in enum `PaneContent`"},
      {"OrderBook(Full(()))",
       "Unexpected variant named `Full` in enum `OrderBookPaneState`, "
       "expected either `OrderBook` or `EmptyLinked` instead"},
      {ron("RecurringOrders(EmptyLinked((", kEx, ", pair: ", kPair) + ")))",
       "Unexpected missing field named `api_key` in `RecurringOrdersEmptyLinkedPane`"},
      {ron("Chart(EmptyLinked((", kEx, ", symbol: ", kPair) + ")))",
       "Unexpected missing field named `time_frame` in `ChartEmptyLinkedPane`"},
      {ron("OrderBook(EmptyLinked((", kEx, ", symbol: ", kPair) +
           ", symbol: " + std::string(kPair) + ")))",
       "Unexpected duplicate field named `symbol` in `OrderBookEmptyLinkedPane`"},
      {ron("OrderBook(EmptyLinked(ChartEmptyLinkedPane(", kEx, ", symbol: ", kPair) + ")))", ""},
      {"Watchlist", ""},
  };
  for (const Case& c : cases) {
    std::string e = error_of<PaneContent>(Format::Ron, c.text);
    EXPECT_NE(e, "<read>") << c.text;
    EXPECT_TRUE(contains(e, c.message)) << c.text << " -> " << e;
  }
  // `Empty` takes no parentheses: the leaf around it fails.
  EXPECT_NE(error_of<Configuration>(Format::Ron, "Pane((content: Empty(), link: None))"), "<read>");
}

TEST(PaneContentMsgPack, WritesTheNestedMaps) {
  // A reduced chart leaf, byte for byte.
  Mp chart;
  chart.map(1).str("Chart").map(1).str("EmptyLinked").map(3);
  chart.str("exchange").map(2).str("name").str("Bybit").str("market_type").str("Futures");
  chart.str("symbol").map(2).str("base").str("ALLO").str("quote").str("USDT");
  chart.str("time_frame").map(2).str("unit").str("Minute").str("interval").uint(5);
  EXPECT_EQ(to_msgpack(reduced_chart()), chart.bytes());
  EXPECT_EQ(to_msgpack(PaneContent{}), Mp().str("Empty").bytes());
  // An absent account is nil and counted.
  Mp book;
  book.map(1).str("OrderBook").map(1).str("EmptyLinked").map(3);
  book.str("exchange").map(2).str("name").str("Bybit").str("market_type").str("Futures");
  book.str("symbol").map(2).str("base").str("BTC").str("quote").str("USDT");
  book.str("api_key").nil();
  EXPECT_EQ(to_msgpack(reduced_order_book()), book.bytes());
}

TEST(PaneContentMsgPack, FullPanesCountOnlyTheKeysTheyWrite) {
  OrderBookPane book;
  book.exchange = bybit_futures();
  book.symbol_pair = {"BTC", "USDT"};
  book.arbitrage_group = 200;
  book.overridden_fields = {"MaxDepth"};
  const PaneContent book_leaf = OrderBookContent{OrderBookFull{book}};
  const std::string head = Mp().map(1).str("OrderBook").map(1).str("OrderBook").bytes();
  std::string bytes = to_msgpack(book_leaf);
  ASSERT_TRUE(bytes.starts_with(head));
  EXPECT_EQ(bytes.substr(head.size(), 3), std::string("\xde\x00\x10", 3));  // 15 + 1 entries
  EXPECT_TRUE(contains(bytes, std::string("arbitrage_group\xcc\xc8")));
  auto back = from_msgpack<PaneContent>(bytes);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, book_leaf);

  vantrell::core::storage::layout::panes::ChartPane chart;
  chart.exchange = bybit_futures();
  chart.symbol_pair = {"ALLO", "USDT"};
  chart.secondary_symbol = "ALLOUSDT";
  const PaneContent chart_leaf = ChartContent{vantrell::core::storage::layout::panes::ChartPaneCase{chart}};
  bytes = to_msgpack(chart_leaf);
  const std::string chart_head = Mp().map(1).str("Chart").map(1).str("Chart").map(8).bytes();
  EXPECT_TRUE(bytes.starts_with(chart_head));  // 7 keys and the one secondary present
  EXPECT_TRUE(contains(bytes, std::string("\xa5items\x90")));
  EXPECT_TRUE(contains(bytes, std::string("\xa6locked\x90")));
  EXPECT_FALSE(contains(bytes, "secondary_exchange"));
  back = from_msgpack<PaneContent>(bytes);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, chart_leaf);
}

TEST(PaneContentMsgPack, ReadRules) {
  Mp ex;
  ex.map(2).str("name").str("Bybit").str("market_type").str("Futures");
  Mp pair;
  pair.map(2).str("base").str("ALLO").str("quote").str("USDT");
  Mp tf;
  tf.map(2).str("unit").str("Minute").str("interval").uint(5);

  // Variant by position, reduced record as an array of its three fields.
  Mp by_index;
  by_index.map(1).uint(2).map(1).uint(1).arr(3).raw(ex.bytes()).raw(pair.bytes()).raw(tf.bytes());
  auto chart = from_msgpack<PaneContent>(by_index.bytes());
  ASSERT_TRUE(chart) << chart.error().to_string();
  EXPECT_EQ(*chart, reduced_chart());
  for (const Mp& empty : {Mp().str("Empty"), Mp().map(1).str("Empty").nil(), Mp().uint(0)}) {
    auto e = from_msgpack<PaneContent>(empty.bytes());
    ASSERT_TRUE(e) << e.error().to_string();
    EXPECT_TRUE(e->is_empty());
  }
  // Keyed by 3: a table pane (its content decides the rest).
  auto table = from_msgpack<PaneContent>(Mp().map(1).uint(3).map(1).str("Bogus").nil().bytes());
  ASSERT_FALSE(table);
  EXPECT_TRUE(contains(table.error().to_string(),
                       "unknown variant `Bogus`, expected one of "
                       "`Trades`, `Positions`, `Balances`"))
      << table.error().to_string();

  // The table kind by number: 2 is `Balances`.
  const std::string balances = to_msgpack(vantrell::core::records::BalancesConfig{});
  auto by_number =
      from_msgpack<PaneContent>(Mp().map(1).str("Table").map(1).uint(2).raw(balances).bytes());
  ASSERT_TRUE(by_number) << by_number.error().to_string();
  EXPECT_EQ(*by_number, PaneContent(TableContent{vantrell::core::records::BalancesTable{
                            vantrell::core::records::BalancesConfig{}}}));

  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {Mp().map(1).str("Table").map(1).uint(3).raw(balances).bytes(),
       "invalid value: integer `3`, expected variant index 0 <= i < 3"},
      {Mp().map(1).str("Table").map(1).i8(2).raw(balances).bytes(), "invalid type"},
      {Mp().map(1).uint(10).nil().bytes(),
       "invalid value: integer `10`, expected variant index 0 <= i < 10"},
      {Mp().str("Chart").bytes(), "invalid type: unit variant, expected newtype variant"},
      {Mp().map(1).str("Finres").map(0).bytes(),
       "unknown variant `Finres`, expected one of `Empty`, `OrderBook`, `Chart`, `Table`, "
       "`RecurringOrders`, `DeviationCapture`, `Watchlist`, `Analysis`, `Screener`, `FinRes`"},
      {Mp().map(1).str("OrderBook").map(1).str("Full").map(0).bytes(),
       "unknown variant `Full`, expected `OrderBook` or `EmptyLinked`"},
      {Mp().map(1)
           .str("Chart")
           .map(1)
           .str("EmptyLinked")
           .arr(2)
           .raw(ex.bytes())
           .raw(pair.bytes())
           .bytes(),
       "invalid length 2, expected struct ChartEmptyLinkedPane with 3 elements"},
      {Mp().map(1)
           .str("Chart")
           .map(1)
           .str("EmptyLinked")
           .arr(4)
           .raw(ex.bytes())
           .raw(pair.bytes())
           .raw(tf.bytes())
           .nil()
           .bytes(),
       "array had incorrect length, expected 3"},
      {Mp().map(1)
           .str("RecurringOrders")
           .map(1)
           .str("EmptyLinked")
           .map(2)
           .str("exchange")
           .raw(ex.bytes())
           .str("pair")
           .raw(pair.bytes())
           .bytes(),
       "missing field `api_key`"},
      {Mp().map(1).str("Empty").str("x").bytes(), ""},
      {Mp().map(2).str("Empty").nil().str("Empty").nil().bytes(), ""},
      {Mp().i8(0).bytes(), ""},
  };
  for (const Case& c : cases) {
    auto r = from_msgpack<PaneContent>(c.bytes);
    ASSERT_FALSE(r) << c.message;
    EXPECT_TRUE(contains(r.error().to_string(), c.message)) << r.error().to_string();
  }
}

TEST(PaneContentYaml, ReducedRecordsReadFromMappings) {
  auto book = from_bytes<OrderBookEmptyLinkedPane>(
      Format::Yaml,
      "exchange: {name: Bybit, market_type: Futures}\nsymbol: {base: BTC, quote: USDT}\n"
      "note: [1, 2]\n");
  ASSERT_TRUE(book) << book.error().to_string();
  EXPECT_FALSE(book->api_key.has_value());
  auto tilde = from_bytes<OrderBookEmptyLinkedPane>(
      Format::Yaml,
      "exchange: {name: Bybit, market_type: Futures}\nsymbol: {base: BTC, quote: USDT}\n"
      "api_key: ~\n");
  ASSERT_TRUE(tilde) << tilde.error().to_string();
  EXPECT_FALSE(tilde->api_key.has_value());

  const std::string ex = "exchange: {name: Bybit, market_type: Futures}\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {ex + "pair: {base: BTC, quote: USDT}\n", "missing field `api_key`"},
      {"pair: {base: BTC, quote: USDT}\napi_key: k\n", "missing field `exchange`"},
      {"", "missing field `exchange`"},
      {ex + "pair: {base: A, quote: B}\npair: {base: A, quote: B}\napi_key: k\n",
       "duplicate field `pair`"},
      {"- 1\n", "invalid type: sequence"},
  };
  for (const Case& c : cases) {
    std::string e = error_of<RecurringOrdersEmptyLinkedPane>(Format::Yaml, c.text);
    EXPECT_TRUE(contains(e, c.message)) << c.text << " -> " << e;
  }
}

TEST(PaneContentYaml, TaggedRecordsAndTheNestedChoiceLimit) {
  struct Read {
    std::string text;
    std::string message;  // empty: reads
  };
  const Read reads[] = {
      {"Empty", ""},
      {"!Empty", ""},
      {"!Empty ~", ""},
      {"!FinRes\nactive_tab: Positions\n", ""},
      {"!FinRes", ""},
      {"!Empty x", "invalid value: string \"x\", expected null"},
      {"Watchlist", "invalid type: unit variant, expected newtype variant"},
      {"Watchlist:\n  favorites: []\n", "invalid type: map, expected a YAML tag starting with '!'"},
      {"- Empty", "invalid type: sequence, expected a YAML tag starting with '!'"},
      {"!OrderBook\nexchange: x\n",
       "deserializing nested enum in PaneContent::OrderBook from YAML is not supported yet"},
      {"!Table Trades", "invalid type: unit variant, expected newtype variant"},
      {"!Table Bogus",
       "unknown variant `Bogus`, expected one of `Trades`, `Positions`, `Balances`"},
      {"Finres", "unknown variant `Finres`, expected one of `Empty`, `OrderBook`"},
      {"!FinRes\nactive_tab: FinRes\n",
       "unknown variant `FinRes`, expected one of `Finres`, "
       "`Positions`, `Orders`, `Trades`, `Statistics`"},
  };
  for (const Read& r : reads) {
    std::string e = error_of<PaneContent>(Format::Yaml, r.text);
    if (r.message.empty()) {
      EXPECT_EQ(e, "<read>") << r.text;
    } else {
      EXPECT_TRUE(contains(e, r.message)) << r.text << " -> " << e;
    }
  }
  auto fin = from_bytes<PaneContent>(Format::Yaml, "!FinRes\n");
  ASSERT_TRUE(fin);
  EXPECT_EQ(std::get<FinResContent>(*fin).pane.active_tab,
            vantrell::core::storage::settings::panes::FinResTab::Finres);

  // Writing: the plain kinds write and read back; one chart leaf fails the whole write.
  Configuration plain = Configuration::split(
      Axis::Vertical, 0.5F,
      Configuration::split(Axis::Vertical, 0.5F, Configuration::leaf(PaneContent{}),
                           Configuration::leaf(WatchlistContent{})),
      Configuration::split(Axis::Horizontal, 0.25F, Configuration::leaf(FinResContent{}),
                           Configuration::leaf(DeviationCaptureContent{})));
  auto text = to_bytes(Format::Yaml, plain);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_TRUE(contains(*text, "b: !Split")) << *text;
  EXPECT_TRUE(contains(*text, "content: !Watchlist")) << *text;
  EXPECT_TRUE(contains(*text, "symbol: 130.0")) << *text;
  EXPECT_TRUE(contains(*text, "content: !DeviationCapture")) << *text;
  EXPECT_TRUE(contains(*text, "!Single")) << *text;
  auto back = from_bytes<Configuration>(Format::Yaml, *text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, plain);
  Configuration with_chart =
      Configuration::split(Axis::Vertical, 0.5F, plain, Configuration::leaf(reduced_chart()));
  auto refused = to_bytes(Format::Yaml, with_chart);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(contains(refused.error().to_string(),
                       "serializing nested enums in YAML is not supported yet"));
}

}  // namespace

#include "core/trading/book_order.h"

#include <gtest/gtest.h>

namespace vantrell::core::trading {
namespace {

using market::MarketType;
using enum OrderType;

Decimal d(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

BookSnapshot book(std::string_view bid, std::string_view ask,
                  std::optional<std::string_view> position = std::nullopt) {
  BookSnapshot b;
  b.best_bid = d(bid);
  b.best_ask = d(ask);
  if (position) b.position_size = d(*position);
  return b;
}

OrderBuilderInput input(OrderIntent intent, std::optional<BookSnapshot> b,
                        ClickMode mode = ClickMode::Scaling) {
  OrderBuilderInput in;
  in.pair = {"BTC", "USDT"};
  in.new_client_id = [] { return std::string("ID"); };
  in.price_precision = d("0.1");
  in.qty_step = d("0.001");
  in.active_preset = d("2");
  in.volumes_currency = CurrencyType::Base;
  in.book = std::move(b);
  in.intent = std::move(intent);
  in.click_mode = static_cast<std::uint8_t>(mode);
  return in;
}

intent::AtPrice click(Side side, std::string_view price) {
  return {side, d(price)};
}

TEST(PresetQty, QuoteIsConvertedAndFlooredBaseIsTakenAsTyped) {
  struct Case {
    std::optional<std::string_view> preset;
    std::string_view step, price;
    CurrencyType currency;
    std::optional<std::string_view> qty;
  };
  const Case cases[] = {
      {"100", "0.001", "25000", CurrencyType::Quote, "0.004"},
      {"100", "0.01", "25000", CurrencyType::Quote, "0"},
      {"2.5", "1", "25000", CurrencyType::Base, "2.5"},
      {"3.7", "1", "25000", CurrencyType::Lots, "3.7"},
      {"100", "0.001", "0", CurrencyType::Quote, std::nullopt},
      {"100", "0", "100", CurrencyType::Base, std::nullopt},
      {std::nullopt, "0.001", "100", CurrencyType::Base, std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<Decimal> preset;
    if (c.preset) preset = d(*c.preset);
    const auto got = preset_order_qty(preset, d(c.step), d(c.price), c.currency);
    SCOPED_TRACE(std::string(c.preset.value_or("none")) + " @ " + std::string(c.price));
    ASSERT_EQ(got.has_value(), c.qty.has_value());
    if (c.qty) { EXPECT_EQ(*got, d(*c.qty)); }
  }
}

// One row of the builder table: what came out, in the fields that matter for trading.
struct Expect {
  OrderType type;
  Side side;
  std::string_view qty;
  std::optional<std::string_view> price;
  std::optional<std::string_view> trigger;
  bool reduce_only;
  bool trigger_above;
  std::string_view client_id;
};

void expect_order(const BuiltOrder& got, const Expect& e) {
  ASSERT_TRUE(got.has_value()) << (got.error().text ? *got.error().text : "refused");
  const PlaceOrder& o = *got;
  EXPECT_EQ(o.order_type, e.type);
  EXPECT_EQ(o.side, e.side);
  EXPECT_EQ(o.qty, d(e.qty));
  EXPECT_EQ(o.price.has_value(), e.price.has_value());
  if (e.price && o.price) { EXPECT_EQ(*o.price, d(*e.price)); }
  EXPECT_EQ(o.trigger_price.has_value(), e.trigger.has_value());
  if (e.trigger && o.trigger_price) { EXPECT_EQ(*o.trigger_price, d(*e.trigger)); }
  EXPECT_EQ(o.reduce_only, e.reduce_only);
  EXPECT_EQ(o.trigger_above, e.trigger_above);
  EXPECT_EQ(o.client_id, std::string(e.client_id));
  EXPECT_EQ(o.pair.base, "BTC");
}

TEST(BookOrderBuilder, ClicksAndIntentsTable) {
  const auto long2 = book("99.5", "100.5", "2");  // mid 100
  const auto short2 = book("99.5", "100.5", "-2");
  const auto flat = book("99.5", "100.5");
  struct Case {
    const char* name;
    OrderBuilderInput in;
    Expect e;
  };
  using CM = ClickMode;
  auto spot = [](OrderBuilderInput in) {
    in.market_type = MarketType::Spot;
    return in;
  };
  auto spot_book = flat;
  spot_book.available_base = d("1.23456");
  spot_book.spot_base_qty = d("1.5");
  const Case cases[] = {
      {"plain click is a limit with the preset", input(click(Side::Buy, "99"), flat),
       {Limit, Side::Buy, "2", "99", std::nullopt, false, false, "ID"}},
      {"long, click above mid in stop-loss mode takes profit",
       input(click(Side::Buy, "101"), long2, CM::PlaceStopLossMarket),
       {StopMarket, Side::Sell, "2", std::nullopt, "101", true, true, "tp-ID"}},
      {"long, click below mid stops the loss",
       input(click(Side::Buy, "99"), long2, CM::PlaceTakeProfitMarket),
       {StopMarket, Side::Sell, "2", std::nullopt, "99", true, false, "sl-ID"}},
      {"long, click at the mid price: a sell stop that fires on a fall",
       input(click(Side::Buy, "100"), long2, CM::PlaceStopLossMarket),
       {StopMarket, Side::Sell, "2", std::nullopt, "100", true, false, "sl-ID"}},
      {"short, click below mid takes profit",
       input(click(Side::Sell, "99"), short2, CM::PlaceStopLossMarket),
       {StopMarket, Side::Buy, "2", std::nullopt, "99", true, false, "tp-ID"}},
      {"short, click above mid stops the loss",
       input(click(Side::Sell, "101"), short2, CM::PlaceStopLossMarket),
       {StopMarket, Side::Buy, "2", std::nullopt, "101", true, true, "sl-ID"}},
      {"spot holding is protected like a long",
       spot(input(click(Side::Sell, "98"), spot_book, CM::PlaceStopLossMarket)),
       {StopMarket, Side::Sell, "1.234", std::nullopt, "98", true, false, "sl-ID"}},
      {"trailing stop on a long below mid",
       input(click(Side::Sell, "98"), long2, CM::PlaceTrailingStop),
       {TrailingStop, Side::Sell, "2", std::nullopt, std::nullopt, true, false, "tr-ID"}},
      {"closing mode, long, sell click closes the whole position",
       input(click(Side::Sell, "102"), long2, CM::PlaceClosingPositionOrder),
       {Limit, Side::Sell, "2", "102", std::nullopt, true, false, "ID"}},
      {"closing mode, long, buy click is an ordinary limit",
       input(click(Side::Buy, "98"), long2, CM::PlaceClosingPositionOrder),
       {Limit, Side::Buy, "2", "98", std::nullopt, false, false, "ID"}},
      {"closing mode on spot sells the floored holding",
       spot(input(click(Side::Sell, "102"), spot_book, CM::PlaceClosingPositionOrder)),
       {Limit, Side::Sell, "1.5", "102", std::nullopt, false, false, "ID"}},
      {"stop-limit buy above mid",
       input(click(Side::Buy, "105"), flat, CM::PlaceStopLimit),
       {StopLimit, Side::Buy, "2", "105", "105", false, true, "lb-ID"}},
      {"stop-limit buy below mid", input(click(Side::Buy, "95"), flat, CM::PlaceStopLimit),
       {StopLimit, Side::Buy, "2", "95", "95", false, false, "lb-ID"}},
      {"stop-market buy closing a short is reduce-only",
       input(click(Side::Buy, "105"), short2, CM::PlaceStopMarket),
       {StopMarket, Side::Buy, "2", std::nullopt, "105", true, true, "lb-ID"}},
      {"stop-market sell", input(click(Side::Sell, "90"), flat, CM::PlaceStopMarket),
       {StopMarket, Side::Sell, "2", std::nullopt, "90", false, false, "ls-ID"}},
      {"close long at market", input(intent::CloseAtMarket{}, long2),
       {Market, Side::Sell, "2", std::nullopt, std::nullopt, true, false, "ID"}},
      {"close short at market", input(intent::CloseAtMarket{}, short2),
       {Market, Side::Buy, "2", std::nullopt, std::nullopt, true, false, "ID"}},
      {"market buy with the preset", input(intent::Market{Side::Buy}, flat),
       {Market, Side::Buy, "2", std::nullopt, std::nullopt, false, false, "ID"}},
      {"market with a quantity", input(intent::MarketQty{Side::Sell, d("0.3")}, std::nullopt),
       {Market, Side::Sell, "0.3", std::nullopt, std::nullopt, false, false, "ID"}},
      {"limit with a quantity", input(intent::LimitQty{Side::Buy, d("97"), d("0.3")}, std::nullopt),
       {Limit, Side::Buy, "0.3", "97", std::nullopt, false, false, "ID"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_order(build_book_order(c.in), c.e);
  }
}

TEST(BookOrderBuilder, SpotCloseSellsTheFlooredHoldingWithoutReduceOnly) {
  auto b = book("99", "101", "1.5");
  b.spot_base_qty = d("1.23456");
  auto in = input(intent::CloseAtMarket{}, b);
  in.market_type = MarketType::Spot;
  expect_order(build_book_order(in),
               {Market, Side::Sell, "1.234", std::nullopt, std::nullopt, false, false, "ID"});
}

TEST(BookOrderBuilder, TrailingStopOffsetIsThePercentFromTheMid) {
  const auto got = build_book_order(
      input(click(Side::Sell, "98"), book("99.5", "100.5", "2"), ClickMode::PlaceTrailingStop));
  ASSERT_TRUE(got.has_value());
  ASSERT_TRUE(got->trail_offset.has_value());
  EXPECT_EQ(got->trail_offset->kind, TrailOffset::Kind::Percent);
  EXPECT_EQ(got->trail_offset->value, d("2"));
}

TEST(BookOrderBuilder, RefusalsAndTheirTexts) {
  using CM = ClickMode;
  struct Case {
    const char* name;
    OrderBuilderInput in;
    std::optional<std::string_view> text;
  };
  auto no_preset = input(click(Side::Buy, "99"), book("99", "101"));
  no_preset.active_preset.reset();
  auto zero_mid = book("0", "0", "2");
  const Case cases[] = {
      {"no preset (range, unparsable, index beyond)", no_preset, std::nullopt},
      {"market without a view", input(intent::Market{Side::Buy}, std::nullopt), std::nullopt},
      {"market on an empty side", input(intent::Market{Side::Buy}, book("99", "0")),
       std::nullopt},
      {"close without position", input(intent::CloseAtMarket{}, book("99", "101")), std::nullopt},
      {"close of a zero position", input(intent::CloseAtMarket{}, book("99", "101", "0")),
       std::nullopt},
      {"stop-loss without anything to close",
       input(click(Side::Sell, "90"), book("99", "101"), CM::PlaceStopLossMarket), std::nullopt},
      {"stop-loss on an empty book",
       input(click(Side::Sell, "90"), book("0", "101", "2"), CM::PlaceStopLossMarket),
       std::nullopt},
      {"stop-limit on an empty book",
       input(click(Side::Buy, "90"), book("99", "0"), CM::PlaceStopLimit), std::nullopt},
      {"trailing without position",
       input(click(Side::Sell, "90"), book("99", "101"), CM::PlaceTrailingStop),
       "Нет открытой позиции"},
      {"trailing with a zero position",
       input(click(Side::Sell, "90"), book("99", "101", "0"), CM::PlaceTrailingStop),
       "Объём позиции нулевой"},
      {"trailing on an empty book", input(click(Side::Sell, "90"), zero_mid, CM::PlaceTrailingStop),
       "Нет текущей цены — стакан пуст"},
      {"trailing long at the mid",
       input(click(Side::Sell, "100"), book("99.5", "100.5", "2"), CM::PlaceTrailingStop),
       "Для лонга кликните ниже средней цены"},
      {"trailing short below the mid",
       input(click(Side::Buy, "99"), book("99.5", "100.5", "-2"), CM::PlaceTrailingStop),
       "Для шорта кликните выше средней цены"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = build_book_order(c.in);
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error().text, c.text ? std::optional<std::string>(*c.text) : std::nullopt);
  }
}

TEST(BookOrderBuilder, SmartLevelStopRoundsToTheTickWithTiesToEven) {
  struct Case {
    Side entry;
    std::string_view tick, stop;
    Side stop_side;
    bool above;
  };
  const Case cases[] = {
      {Side::Buy, "0.5", "98.5", Side::Sell, false},
      {Side::Buy, "0.2", "98.4", Side::Sell, false},  // 492.5 ticks round to 492
      {Side::Sell, "0.5", "101.5", Side::Buy, true},
      {Side::Buy, "0", "98.5", Side::Sell, false},
  };
  for (const auto& c : cases) {
    auto in = input(intent::SmlStopLoss{c.entry, d("100"), d("1.5"), d("0.7")}, std::nullopt);
    in.price_precision = d(c.tick);
    SCOPED_TRACE(std::string(c.tick));
    expect_order(build_book_order(in), {StopMarket, c.stop_side, "0.7", std::nullopt, c.stop,
                                        true, c.above, "sl-ID"});
  }
  auto in = input(intent::SmlStopLoss{Side::Buy, d("100"), d("100"), d("1")}, std::nullopt);
  EXPECT_FALSE(build_book_order(in).has_value());
}

// ---- moving stops ---------------------------------------------------------------------------

AccountOrder stop(std::string_view client_id, Side side, OrderType type,
                  std::optional<std::string_view> trigger, std::string_view price = "0") {
  AccountOrder o;
  o.client_id = std::string(client_id);
  o.order_id = "42";
  o.side = side;
  o.order_type = type;
  o.price = d(price);
  o.qty = d("1.5");
  o.reduce_only = true;
  if (trigger) o.trigger_price = d(*trigger);
  return o;
}

MoveRequest drop(std::string_view target, std::string_view bid = "100",
                 std::string_view ask = "100.5") {
  MoveRequest r;
  r.pair = {"BTC", "USDT"};
  r.new_client_id = [] { return std::string("NEW"); };
  r.target = d(target);
  r.source = d("95");
  r.best_bid = d(bid);
  r.best_ask = d(ask);
  return r;
}

TEST(ConditionalMove, TableOfDrops) {
  struct Case {
    const char* name;
    MoveRequest req;
    AccountOrder order;
    bool moves;
    bool above = false;
    std::optional<std::string_view> limit = std::nullopt;
  };
  const Case cases[] = {
      {"sell stop-loss below the bid moves", drop("98"), stop("sl-a", Side::Sell, StopMarket, "95"),
       true, false},
      {"sell stop-loss at the bid would fire", drop("100"),
       stop("sl-a", Side::Sell, StopMarket, "95"), false},
      {"sell stop-loss above the bid would fire", drop("101"),
       stop("sl-a", Side::Sell, StopMarket, "95"), false},
      {"buy take-profit follows the sell stop rule", drop("98"),
       stop("tp-a", Side::Buy, StopMarket, "95"), true, false},
      {"buy take-profit at the bid would fire", drop("100"),
       stop("tp-a", Side::Buy, StopMarket, "95"), false},
      {"buy stop-loss above the ask moves", drop("101"), stop("sl-a", Side::Buy, StopMarket, "95"),
       true, true},
      {"buy stop-loss at the ask would fire", drop("100.5"),
       stop("sl-a", Side::Buy, StopMarket, "95"), false},
      {"sell take-profit at the ask would fire", drop("100"),
       stop("tp-a", Side::Sell, StopMarket, "95"), false},
      {"empty book side: anything moves", drop("101", "0", "100.5"),
       stop("sl-a", Side::Sell, StopMarket, "95"), true, false},
      {"stop-limit keeps its distance", drop("98"),
       stop("sl-a", Side::Sell, StopLimit, "95", "94.5"), true, false, "97.5"},
      {"stop-limit whose limit would go negative", drop("0.3", "0", "0"),
       stop("sl-a", Side::Sell, StopLimit, "95", "94.5"), false},
      {"trailing never moves", drop("98"), stop("tr-a", Side::Sell, StopMarket, "95"), false},
      {"click-mode entries never move", drop("98"), stop("lb-a", Side::Buy, StopMarket, "95"),
       false},
      {"foreign order never moves", drop("98"), stop("web-1", Side::Sell, StopMarket, "95"), false},
      {"trailing type never moves", drop("98"), stop("sl-a", Side::Sell, TrailingStop, "95"),
       false},
      {"no trigger", drop("98"), stop("tp-a", Side::Sell, Limit, std::nullopt), false},
      {"limit is not movable", drop("98"), stop("tp-a", Side::Sell, Limit, "95"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = conditional_order_move(c.req, c.order);
    ASSERT_EQ(got.has_value(), c.moves);
    if (!got) continue;
    EXPECT_EQ(got->old_order_id, "42");
    EXPECT_EQ(got->order.client_id, c.order.client_id->substr(0, 3) + "NEW");
    EXPECT_EQ(got->order.trigger_price, c.req.target);
    EXPECT_EQ(got->order.trigger_above, c.above);
    EXPECT_EQ(got->order.side, c.order.side);
    EXPECT_EQ(got->order.order_type, c.order.order_type);
    EXPECT_EQ(got->order.market_type, market::MarketType::Futures);
    EXPECT_TRUE(got->order.reduce_only);
    EXPECT_EQ(got->order.qty, d("1.5"));
    EXPECT_EQ(got->order.price.has_value(), c.limit.has_value());
    if (c.limit && got->order.price) { EXPECT_EQ(*got->order.price, d(*c.limit)); }
  }
}

TEST(ConditionalMove, OnlyStopLossAndTakeProfitStopsStartADrag) {
  EXPECT_TRUE(is_movable_conditional(stop("sl-a", Side::Sell, StopMarket, "95")));
  EXPECT_TRUE(is_movable_conditional(stop("tp-a", Side::Sell, StopLimit, "95")));
  EXPECT_FALSE(is_movable_conditional(stop("tr-a", Side::Sell, TrailingStop, "95")));
  EXPECT_FALSE(is_movable_conditional(stop("ls-a", Side::Sell, StopMarket, "95")));
  EXPECT_FALSE(is_movable_conditional(stop("tp-a", Side::Sell, Limit, "95")));
}

}  // namespace
}  // namespace vantrell::core::trading

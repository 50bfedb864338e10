#include <gtest/gtest.h>

#include "base/time/clock.h"
#include "book_fixture.h"
#include "core/order_book/view.h"

namespace vantrell::core::order_book {
namespace {

using namespace testing;

// Tick 1, step 1, 20 rows centred on 100: rows 90..109.
OrderBookState ladder_book() {
  OrderBookSettings settings;
  settings.max_depth = 20;
  auto s = make_book("1", settings);
  order_book_apply_snapshot(
      s, snapshot(seq::None{}, levels({{"99", "2"}, {"98", "3"}, {"80", "7"}, {"70", "1"}}),
                  levels({{"101", "1"}, {"102", "4"}, {"120", "5"}})));
  s.center_price = D("100");
  return s;
}

const ViewRow& row_at(const OrderBookView& v, const char* price) {
  for (const auto& r : v.rows) {
    if (r.price == D(price)) return r;
  }
  static ViewRow none;
  ADD_FAILURE() << "no row at " << price;
  return none;
}

TEST(OrderBookView, RowsSidesAndCumulativeDepth) {
  auto s = ladder_book();
  auto v = order_book_take_view(s);
  ASSERT_TRUE(v.has_value());
  EXPECT_FALSE(s.changed);
  EXPECT_FALSE(order_book_take_view(s).has_value());  // nothing changed since
  ASSERT_EQ(v->rows.size(), 20u);
  EXPECT_EQ(v->rows.front().price, D("90"));
  EXPECT_EQ(v->rows[10].price, D("100"));
  EXPECT_EQ(row_at(*v, "99").side, RowSide::BestBid);
  EXPECT_EQ(row_at(*v, "98").side, RowSide::Bid);
  EXPECT_EQ(row_at(*v, "101").side, RowSide::BestAsk);
  EXPECT_EQ(row_at(*v, "100").side, RowSide::Empty);
  EXPECT_EQ(row_at(*v, "98").cumulative, D("5"));
  EXPECT_EQ(row_at(*v, "102").cumulative, D("5"));
  EXPECT_EQ(row_at(*v, "90").cumulative, D("5"));  // the bid at 80 is below the window
}

TEST(OrderBookView, CumulativeStartsFromABestPriceOutsideTheWindow) {
  auto s = ladder_book();
  s.center_price = D("130");  // rows 120..139, the best ask far below
  auto v = *order_book_take_view(s);
  EXPECT_EQ(row_at(v, "120").cumulative, D("10"));
}

TEST(OrderBookView, QuoteValuesAndVolumeScale) {
  auto s = ladder_book();
  s.settings.values_in = CurrencyType::Quote;
  s.settings.max_volume_percentile = 0.95;
  auto v = *order_book_take_view(s);
  EXPECT_EQ(row_at(v, "98").notional, D("294"));
  EXPECT_EQ(row_at(v, "98").cumulative, D("492"));
  EXPECT_EQ(v.volume_scale, D("408"));  // k = ceil(4 × 0.95) = 4: the largest
  s.settings.display.auto_volume_fill = false;
  s.settings.display.manual_volume_fill = D("7");
  s.changed = true;
  EXPECT_EQ(order_book_take_view(s)->volume_scale, D("7"));
}

TEST(OrderBookView, DistanceVolumeFromTheReferencePrice) {
  auto s = ladder_book();
  s.reference_price = D("100.5");  // inside the spread
  auto v = *order_book_take_view(s);
  EXPECT_EQ(*row_at(v, "102").distance_volume, D("5"));
  EXPECT_EQ(*row_at(v, "98").distance_volume, D("5"));
  s.reference_price = D("102");
  s.changed = true;
  v = *order_book_take_view(s);
  EXPECT_EQ(*row_at(v, "101").distance_volume, D("5"));  // 101 and 102
  EXPECT_EQ(*row_at(v, "99").distance_volume, D("7"));   // 99, the spread, 101, 102
}

TEST(OrderBookView, OrdersTotalsAndPositionZones) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  auto s = ladder_book();
  AccountOrder buy;
  buy.order_id = "1";
  buy.side = Side::Buy;
  buy.price = D("97.4");
  buy.qty = D("2");
  s.orders.push_back(buy);
  AccountOrder sell = buy;
  sell.order_id = "2";
  sell.side = Side::Sell;
  sell.price = D("103.2");
  s.unconfirmed.push_back({sell, utc_now(), UnconfirmedKind::Place, false, AckStage::New});
  AccountOrder hidden = buy;
  hidden.order_id = "3";
  s.orders.push_back(hidden);
  s.unconfirmed.push_back({hidden, utc_now(), UnconfirmedKind::Cancel, false, AckStage::New});
  s.position = Position{"BTCUSDT", {}, D("95"), D("1"), {}, {}};

  auto v = *order_book_take_view(s);
  EXPECT_EQ(row_at(v, "97").orders.size(), 1u);   // snapped down below the best bid
  EXPECT_EQ(row_at(v, "104").orders.size(), 1u);  // snapped up above the best ask
  EXPECT_EQ(v.buy_orders_total, D("2"));
  EXPECT_EQ(v.sell_orders_total, D("2"));
  EXPECT_EQ(row_at(v, "97").pnl_zone, PnlZone::Profit);
  EXPECT_EQ(row_at(v, "93").pnl_zone, PnlZone::Outside);

  clock.advance(TimeDelta::seconds(2));  // both records expire
  s.changed = true;
  v = *order_book_take_view(s);
  EXPECT_TRUE(s.unconfirmed.empty());
  EXPECT_EQ(row_at(v, "104").orders.size(), 0u);
  EXPECT_EQ(v.buy_orders_total, D("4"));  // the cancelled order shows again
}

TEST(OrderBookView, TradeRowsAndTheirIndex) {
  auto s = ladder_book();
  s.tape.push_back(TapePrint{{}, D("99.6"), D("101.4"), D("1500"), true});
  s.tape.push_back(TapePrint{{}, D("100.8"), D("100.8"), D("3"), false});
  s.tape.push_back(TapePrint{{}, D("150"), D("150"), D("3"), false});
  s.tape_changed = true;
  auto v = *order_book_take_view(s);
  ASSERT_EQ(v.trade_rows->size(), 3u);
  const TradeRow& first = (*v.trade_rows)[0];
  EXPECT_EQ(first.price, D("101"));
  EXPECT_EQ(first.span, 2u);
  EXPECT_EQ(first.text, "1.5K");
  EXPECT_EQ(first.is_sell, 1);
  EXPECT_EQ(s.trade_row_index.at(D("101")), 2u);  // the older print wins the price
  EXPECT_EQ(row_at(v, "101").trade_row, 2u);
  ASSERT_EQ(v.trades_above.size(), 1u);
  EXPECT_EQ(v.trades_above[0].first, D("150"));
}

TEST(OrderBookView, CompactVolumeText) {
  const std::pair<const char*, const char*> cases[] = {
      {"999.6", "1.0K"},   {"0", ""},           {"12345", "12K"},
      {"1500000", "1.5M"}, {"25000000", "25M"}, {"3000000000", "3B"},
      {"12.345", "12.35"}, {"-2500", "-2.5K"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(format_compact_volume(D(in), 2), out) << in;
}

TEST(OrderBookView, SymbolFlags) {
  auto s = ladder_book();
  s.settings.values_in = CurrencyType::Quote;
  s.symbol.symbol = "_xp";
  auto v = *order_book_take_view(s);
  EXPECT_TRUE(v.counts_contracts);
  EXPECT_EQ(v.values_in, CurrencyType::Lots);
  s.symbol.symbol = "MOEX";
  s.changed = true;
  v = *order_book_take_view(s);
  EXPECT_FALSE(v.counts_contracts);
  EXPECT_EQ(v.values_in, CurrencyType::Quote);
}

}  // namespace
}  // namespace vantrell::core::order_book

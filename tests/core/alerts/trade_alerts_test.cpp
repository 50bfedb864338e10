#include "core/alerts/trade_alerts.h"

#include <gtest/gtest.h>

#include "book_support.h"
#include "core/alerts/order_sounds.h"
#include "core/alerts/price_alerts.h"
#include "core/order_book/cluster.h"
#include "core/sound/library.h"

namespace vantrell::core::alerts {
namespace {

using order_book::AlertPriceTradedEvent;
using order_book::BookEvent;
using order_book::LargeTradeEvent;
using order_book::MarketTrade;
using order_book::PriceAlertCrossedEvent;
using testing::dec;
using testing::events_of;
using testing::make_book;

MarketTrade trade(const char* price, const char* qty, bool sell = false) {
  return MarketTrade{utc_now(), dec(price), dec(qty), sell};
}

class TradeAlerts : public ::testing::Test {
 protected:
  void SetUp() override {
    sound::SoundsConfig c;
    c.large_trade_alert.enabled = true;
    sound::replace_sound_settings(c);
    publish_price_alerts({});
  }
  void TearDown() override {
    sound::replace_sound_settings(sound::SoundsConfig{});
    publish_price_alerts({});
  }

  order_book::OrderBookState large_print_book() {
    order_book::OrderBookSettings s;
    s.display.large_print_alert = true;
    s.display.large_print_min_size = Decimal(50000);
    return make_book(s);
  }
};

TEST_F(TradeAlerts, ALargePrintIsRaisedOnlyWhileItsSoundCouldPlay) {
  auto b = large_print_book();
  check_trade_alerts(b, trade("50000", "1", true));
  check_trade_alerts(b, trade("50000", "0.99999"));
  auto large = events_of<LargeTradeEvent>(b);
  ASSERT_EQ(large.size(), 1u);
  EXPECT_TRUE(large[0].is_buyer_maker);
  EXPECT_EQ(large[0].qty, dec("1"));
  EXPECT_EQ(large[0].price, dec("50000"));

  for (int variant = 0; variant < 2; ++variant) {
    sound::SoundsConfig c;
    c.large_trade_alert.enabled = variant == 0;
    c.enabled = variant == 1;
    sound::replace_sound_settings(c);
    auto quiet = large_print_book();
    check_trade_alerts(quiet, trade("50000", "2"));
    EXPECT_TRUE(quiet.book_events.empty()) << variant;
  }
  sound::replace_sound_settings(sound::SoundsConfig{});
  EXPECT_FALSE(large_trade_gate(Decimal(10), Decimal(0)));
}

TEST_F(TradeAlerts, APrintPastTheDecimalRangeCountsAsLarge) {
  auto b = large_print_book();
  check_trade_alerts(b, trade("79228162514264337593543950335", "2"));
  EXPECT_EQ(events_of<LargeTradeEvent>(b).size(), 1u);
}

TEST_F(TradeAlerts, PriceAlertsCrossedBetweenConsecutiveTrades) {
  PriceAlertMap alerts;
  alerts["BTCUSDT"] = {PriceLevel{Decimal(100), CrossDirection::Above, std::nullopt, false}};
  publish_price_alerts(alerts);
  auto b = make_book();
  check_trade_alerts(b, trade("99.5", "1"));  // the first trade has no previous price
  check_trade_alerts(b, trade("100.2", "1"));
  auto crossed = events_of<PriceAlertCrossedEvent>(b);
  ASSERT_EQ(crossed.size(), 1u);
  EXPECT_EQ(crossed[0].previous, dec("99.5"));
  EXPECT_EQ(crossed[0].current, dec("100.2"));

  auto c = make_book();
  check_trade_alerts(c, trade("100.0", "1"));
  check_trade_alerts(c, trade("100.2", "1"));  // the previous price is not below the level
  check_trade_alerts(c, trade("99", "1"));
  check_trade_alerts(c, trade("99", "1"));  // the same price twice
  EXPECT_TRUE(c.book_events.empty());
  EXPECT_EQ(c.last_trade_price, dec("99"));
}

TEST_F(TradeAlerts, EventsOfOneTradeInTheirOrder) {
  PriceAlertMap alerts;
  alerts["BTCUSDT"] = {PriceLevel{Decimal(60000), CrossDirection::Above, std::nullopt, true}};
  publish_price_alerts(alerts);
  auto b = large_print_book();
  b.alert_prices = {dec("60000.0")};
  check_trade_alerts(b, trade("59000", "0.1"));
  ASSERT_TRUE(b.book_events.empty());
  check_trade_alerts(b, trade("60000", "1"));
  ASSERT_EQ(b.book_events.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<AlertPriceTradedEvent>(b.book_events[0]));
  EXPECT_TRUE(std::holds_alternative<LargeTradeEvent>(b.book_events[1]));
  EXPECT_TRUE(std::holds_alternative<PriceAlertCrossedEvent>(b.book_events[2]));
  EXPECT_EQ(std::get<AlertPriceTradedEvent>(b.book_events[0]).price, dec("60000"));
}

TEST_F(TradeAlerts, TheEventListKeepsTheNewestSixtyFour) {
  auto b = large_print_book();
  for (int i = 1; i <= 65; ++i) {
    check_trade_alerts(b, MarketTrade{utc_now(), Decimal(50000), Decimal(i), false});
  }
  auto large = events_of<LargeTradeEvent>(b);
  ASSERT_EQ(large.size(), 64u);
  EXPECT_EQ(large.front().qty, Decimal(2));
  EXPECT_EQ(large.back().qty, Decimal(65));
}

TEST_F(TradeAlerts, FeedsTheTapeAndTheClusterRing) {
  auto b = make_book();
  b.cluster = order_book::cluster_new(b.symbol, 1, order_book::ClusterSettings{}).value();
  b.changed = false;
  const auto t = trade("101.5", "2");
  check_trade_alerts(b, t);
  EXPECT_TRUE(b.changed);
  EXPECT_TRUE(b.tape_changed);
  ASSERT_FALSE(b.tape.empty());
  EXPECT_EQ(b.tape.front().volume, dec("2"));
  ASSERT_EQ(b.cluster->trades.size(), 1u);
  EXPECT_EQ(b.cluster->trades.back(), t);
  EXPECT_EQ(b.last_trade_price, dec("101.5"));
}

// ---- order-placed sounds ----------------------------------------------------------------

TEST(OrderPlacedSounds, EachOrderTypeHasItsKind) {
  using order_book::OrderType;
  using sound::SoundKind;
  EXPECT_EQ(order_placed_kind(OrderType::Limit), SoundKind::OrderPlacedLimit);
  EXPECT_EQ(order_placed_kind(OrderType::Market), SoundKind::OrderPlacedMarket);
  EXPECT_EQ(order_placed_kind(OrderType::StopMarket), SoundKind::OrderPlacedStop);
  EXPECT_EQ(order_placed_kind(OrderType::StopLimit), SoundKind::OrderPlacedPending);
  EXPECT_EQ(order_placed_kind(OrderType::TrailingStop), SoundKind::OrderPlacedTrailing);
}

TEST(OrderPlacedSounds, TheTypesSoundThenTheGeneralOneThenNothing) {
  testing::RecordedSounds sounds;
  const auto& lib = sound::load_sound_library();
  const auto format = sounds.output().format();
  auto clip_of = [&](sound::SoundKind k) { return lib.clip(k)->pcm(format).value(); };

  play_sound_event(order_book::OrderType::Market);
  play_sound_event(std::nullopt);
  ASSERT_EQ(sounds.plays(), 2u);
  EXPECT_EQ(sounds.output().plays()[0], clip_of(sound::SoundKind::OrderPlacedMarket));
  EXPECT_EQ(sounds.output().plays()[1], clip_of(sound::SoundKind::OrderPlaced));

  auto c = sound::SoundsConfig{};
  c.order_placed_market.enabled = false;
  sound::replace_sound_settings(c);
  play_sound_event(order_book::OrderType::Market);
  ASSERT_EQ(sounds.plays(), 3u);
  EXPECT_EQ(sounds.output().plays()[2], clip_of(sound::SoundKind::OrderPlaced));

  c.order_placed.enabled = false;
  sound::replace_sound_settings(c);
  play_sound_event(order_book::OrderType::Market);
  c = sound::SoundsConfig{};
  c.enabled = false;
  sound::replace_sound_settings(c);
  play_sound_event(order_book::OrderType::Limit);
  play_sound_event(std::nullopt);
  EXPECT_EQ(sounds.plays(), 3u);
}

}  // namespace
}  // namespace vantrell::core::alerts

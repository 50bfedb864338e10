#include "core/alerts/book_change.h"

#include <gtest/gtest.h>

#include "book_support.h"

namespace vantrell::core::alerts {
namespace {

using order_book::CurrencyType;
using order_book::LargeVolumeEvent;
using order_book::OrderBookState;
using order_book::SpreadJumpEvent;
using testing::dec;
using testing::events_of;
using testing::make_book;
using testing::set_book;

class BookChangeAlerts : public ::testing::Test {
 protected:
  void SetUp() override {
    sound::SoundsConfig c;
    c.spread_jump_alert.enabled = true;
    sound::replace_sound_settings(c);
  }
  void TearDown() override { sound::replace_sound_settings(sound::SoundsConfig{}); }

  void quote(OrderBookState& b, const char* bid, const char* ask) {
    set_book(b, {{bid, "1"}}, {{ask, "1"}});
    book_change_alerts(b);
  }
};

TEST_F(BookChangeAlerts, SpreadJumpsAgainstThePreviousSpread) {
  auto b = make_book();
  quote(b, "100", "100.5");
  EXPECT_TRUE(b.book_events.empty());
  EXPECT_EQ(b.last_spread, dec("0.5"));
  set_book(b, {{"100", "1"}}, {{"100.8", "1"}});
  book_change_alerts(b);
  ASSERT_EQ(events_of<SpreadJumpEvent>(b).size(), 1u);
  EXPECT_EQ(events_of<SpreadJumpEvent>(b)[0].from, dec("0.5"));
  EXPECT_EQ(events_of<SpreadJumpEvent>(b)[0].to, dec("0.8"));
  b.book_events.clear();
  quote(b, "100", "100.9");  // 12.5 percent
  EXPECT_TRUE(b.book_events.empty());
  EXPECT_TRUE(b.changed);
}

TEST_F(BookChangeAlerts, NoSpreadEventsWhileTheSoundOrTheThresholdIsOff) {
  for (int variant = 0; variant < 3; ++variant) {
    sound::SoundsConfig c;
    c.spread_jump_alert.enabled = variant != 0;
    c.enabled = variant != 1;
    c.spread_jump_percent = variant == 2 ? Decimal(0) : Decimal(50);
    sound::replace_sound_settings(c);
    auto b = make_book();
    quote(b, "100", "100.5");
    quote(b, "100", "101.5");
    EXPECT_TRUE(b.book_events.empty()) << variant;
    EXPECT_EQ(b.last_spread, dec("1.5")) << variant;  // still follows the spread
  }
}

TEST_F(BookChangeAlerts, AOneSidedBookHasNoSpreadNoMidAndMovesNothing) {
  auto settings = order_book::OrderBookSettings{};
  settings.display.large_volume_1 = Decimal(100);
  settings.display.large_volume_1_alert = true;
  settings.display.large_volume_alert_max_distance = Decimal(1);
  auto b = make_book(settings);
  b.trailing_stops["tr-1"] = {Decimal(1), Decimal(100), 1};
  b.trailing_stops["tr-2"] = {Decimal(1), Decimal(0), 0};
  quote(b, "100", "100.5");
  ASSERT_EQ(b.last_spread, dec("0.5"));
  EXPECT_EQ(b.trailing_stops["tr-1"].extreme, dec("100.25"));
  EXPECT_EQ(b.trailing_stops["tr-2"].extreme, dec("100.25"));

  // The bids are gone: best_bid is 0 and best_ask 120. The mid is not 60.
  set_book(b, {}, {{"120", "500"}});
  ASSERT_TRUE(b.best_bid.is_zero());
  book_change_alerts(b);
  EXPECT_FALSE(b.last_spread);
  EXPECT_EQ(b.trailing_stops["tr-1"].extreme, dec("100.25"));
  EXPECT_EQ(b.trailing_stops["tr-2"].extreme, dec("100.25"));
  EXPECT_TRUE(b.book_events.empty());  // no range can be measured yet

  // Both sides again: the next spread is only a new reference.
  quote(b, "119", "120");
  EXPECT_TRUE(events_of<SpreadJumpEvent>(b).empty());
  EXPECT_EQ(b.last_spread, dec("1"));
}

TEST_F(BookChangeAlerts, AnEmptyBookClearsTheSpread) {
  auto b = make_book();
  quote(b, "100", "100.5");
  set_book(b, {}, {});
  book_change_alerts(b);
  EXPECT_FALSE(b.last_spread);
  quote(b, "100", "101");
  EXPECT_TRUE(b.book_events.empty());
}

TEST_F(BookChangeAlerts, ALevelRaisesOneEventEachTimeItBecomesLarge) {
  auto settings = order_book::OrderBookSettings{};
  settings.display.large_volume_1 = Decimal(100);
  settings.display.large_volume_1_alert = true;
  auto b = make_book(settings);
  auto step = [&](const char* qty) {
    set_book(b, {{"99", qty}}, {{"101", "1"}});
    book_change_alerts(b);
    const auto n = events_of<LargeVolumeEvent>(b).size();
    b.book_events.clear();
    return n;
  };
  EXPECT_EQ(step("150"), 1u);
  EXPECT_EQ(step("150"), 0u);
  EXPECT_EQ(step("50"), 0u);
  EXPECT_EQ(step("150"), 1u);
}

TEST_F(BookChangeAlerts, BothThresholdsAndTheUnitOfVolume) {
  auto settings = order_book::OrderBookSettings{};
  settings.display.large_volume_1 = Decimal(100);
  settings.display.large_volume_1_alert = true;
  settings.display.large_volume_2 = Decimal(110);
  settings.display.large_volume_2_alert = true;
  settings.values_in = CurrencyType::Quote;
  auto b = make_book(settings);
  set_book(b, {{"60", "2"}}, {{"61", "1"}});  // 120 in the quote asset
  book_change_alerts(b);
  auto ev = events_of<LargeVolumeEvent>(b);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_FALSE(ev[0].second);
  EXPECT_TRUE(ev[1].second);

  settings.values_in = CurrencyType::Base;
  auto base = make_book(settings);
  set_book(base, {{"60", "2"}}, {{"61", "1"}});
  book_change_alerts(base);
  EXPECT_TRUE(base.book_events.empty());
  // A threshold whose alert is off is not used and its sets stay.
  base.settings.display.large_volume_1_alert = false;
  base.large_volume_1_bids = {Decimal(7)};
  set_book(base, {{"60", "500"}}, {{"61", "1"}});
  book_change_alerts(base);
  EXPECT_EQ(events_of<LargeVolumeEvent>(base).size(), 1u);  // the second threshold only
  EXPECT_EQ(base.large_volume_1_bids, (std::unordered_set<Decimal>{Decimal(7)}));
}

TEST_F(BookChangeAlerts, OnlyLevelsWithinTheDistanceOfTheMidCount) {
  auto settings = order_book::OrderBookSettings{};
  settings.display.large_volume_1 = Decimal(10);
  settings.display.large_volume_1_alert = true;
  settings.display.large_volume_alert_max_distance = Decimal(1);
  auto b = make_book(settings);
  set_book(b, {{"99.9", "1"}, {"99", "20"}, {"98.9", "20"}}, {{"100.1", "1"}, {"101", "20"}});
  book_change_alerts(b);  // mid 100: 99 to 101
  EXPECT_EQ(events_of<LargeVolumeEvent>(b).size(), 2u);
  EXPECT_EQ(b.large_volume_1_bids, (std::unordered_set<Decimal>{dec("99")}));
  EXPECT_EQ(b.large_volume_1_asks, (std::unordered_set<Decimal>{dec("101")}));
}

TEST_F(BookChangeAlerts, SeventyNewLevelsLeaveTheNewestSixtyFourEvents) {
  auto settings = order_book::OrderBookSettings{};
  settings.display.large_volume_1 = Decimal(1);
  settings.display.large_volume_1_alert = true;
  auto b = make_book(settings);
  testing::Levels bids;
  std::vector<std::string> prices;
  for (int i = 0; i < 70; ++i) prices.push_back(std::to_string(100 + i) + ".5");
  for (const auto& p : prices) bids.push_back({p.c_str(), "5"});
  set_book(b, bids, {{"200", "0.5"}});
  b.book_events.push_back(SpreadJumpEvent{Decimal(1), Decimal(2)});
  book_change_alerts(b);
  EXPECT_EQ(b.book_events.size(), order_book::kMaxBookEvents);
  EXPECT_EQ(events_of<LargeVolumeEvent>(b).size(), 64u);  // the older event gave way
}

// Between snapshots the large-volume sets are brought up to date from the levels each update
// changed (and the part of the distance range the mid moved): they, and the events, must be
// what reading the whole book gives. Two books take the same updates; the second is made to
// read its whole book at every check.
TEST_F(BookChangeAlerts, LargeVolumeFromTheChangedLevelsMatchesAWholeBookRead) {
  const auto previous_hook = order_book::set_after_change_hook(nullptr);
  struct Case {
    const char* distance;
    CurrencyType unit;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"0", CurrencyType::Base, "3", "6"},
      {"0.5", CurrencyType::Base, "3", "0"},
      {"1", CurrencyType::Quote, "300", "550"},
  };
  for (const auto& c : cases) {
    auto settings = order_book::OrderBookSettings{};
    settings.display.large_volume_1 = dec(c.first);
    settings.display.large_volume_1_alert = true;
    settings.display.large_volume_2 = dec(c.second);
    settings.display.large_volume_2_alert = true;
    settings.display.large_volume_alert_max_distance = dec(c.distance);
    settings.values_in = c.unit;
    auto fast = make_book(settings);
    auto whole = make_book(settings);
    for (auto* b : {&fast, &whole}) {
      set_book(*b, {{"99.5", "5"}, {"99", "1"}, {"98", "7"}}, {{"100.5", "4"}, {"101", "8"}});
      book_change_alerts(*b);
    }
    std::uint64_t rng = 12345;
    auto next = [&](std::uint64_t n) {
      rng = rng * 6364136223846793005ull + 1442695040888963407ull;
      return (rng >> 33) % n;
    };
    std::int64_t mid_ticks = 1000;  // 100.0
    for (int step = 0; step < 400; ++step) {
      mid_ticks += static_cast<std::int64_t>(next(5)) - 2;
      order_book::DepthMessage m;
      m.sequence = order_book::seq::None{};
      const auto levels = 1 + next(8);
      for (std::uint64_t i = 0; i < levels; ++i) {
        // Mostly near the mid, sometimes across it (crossing out the other side's levels).
        const auto offset = static_cast<std::int64_t>(next(40)) - (next(10) == 0 ? 6 : -1);
        const bool bid = next(2) == 0;
        const auto ticks = bid ? mid_ticks - offset : mid_ticks + offset;
        const auto qty = next(4) == 0 ? Decimal() : Decimal(static_cast<int>(next(9)));
        (bid ? m.bids : m.asks).push_back({*Decimal::from_i128_with_scale(ticks, 1), qty});
      }
      if (step == 200) {
        // A threshold changed in between: both rebuild.
        fast.settings.display.large_volume_1 = whole.settings.display.large_volume_1 =
            dec(c.first) + Decimal(1);
      }
      for (auto* b : {&fast, &whole}) {
        ASSERT_TRUE(order_book::order_book_apply_update(*b, m));
        b->book_events.clear();
      }
      book_change_alerts(fast);
      whole.levels_rescan = true;
      book_change_alerts(whole);
      ASSERT_EQ(fast.large_volume_1_bids, whole.large_volume_1_bids) << c.distance << " " << step;
      ASSERT_EQ(fast.large_volume_1_asks, whole.large_volume_1_asks) << c.distance << " " << step;
      ASSERT_EQ(fast.large_volume_2_bids, whole.large_volume_2_bids) << c.distance << " " << step;
      ASSERT_EQ(fast.large_volume_2_asks, whole.large_volume_2_asks) << c.distance << " " << step;
      auto kinds = [](const OrderBookState& b) {
        std::vector<bool> out;
        for (const auto& e : events_of<LargeVolumeEvent>(b)) out.push_back(e.second);
        return out;
      };
      ASSERT_EQ(kinds(fast), kinds(whole)) << c.distance << " " << step;
    }
  }
  order_book::set_after_change_hook(previous_hook);
}

TEST_F(BookChangeAlerts, TrailingExtremesFollowTheMidInTheirDirection) {
  auto b = make_book();
  b.trailing_stops["up"] = {Decimal(1), Decimal(100), 1};
  b.trailing_stops["down"] = {Decimal(1), Decimal(100), 0};
  quote(b, "100.9", "101.1");  // mid 101
  EXPECT_EQ(b.trailing_stops["up"].extreme, dec("101"));
  EXPECT_EQ(b.trailing_stops["down"].extreme, dec("100"));
  quote(b, "99.9", "100.1");  // mid 100
  EXPECT_EQ(b.trailing_stops["up"].extreme, dec("101"));
  quote(b, "98.9", "99.1");  // mid 99
  EXPECT_EQ(b.trailing_stops["down"].extreme, dec("99"));
}

TEST_F(BookChangeAlerts, ExpiresInFlightRecordsPastTheirTimeToLive) {
  auto b = make_book();
  const DateTime now = utc_now();
  order_book::UnconfirmedOrder old_plain;
  old_plain.added_at = now - TimeDelta::seconds(2);
  order_book::UnconfirmedOrder in_flight;
  in_flight.added_at = now - TimeDelta::seconds(10);
  in_flight.in_flight = true;
  order_book::UnconfirmedOrder fresh;
  fresh.added_at = now - TimeDelta::seconds(1);
  fresh.order.order_id = "fresh";
  b.unconfirmed = {old_plain, in_flight, fresh};
  book_change_alerts(b, now);
  ASSERT_EQ(b.unconfirmed.size(), 2u);
  EXPECT_TRUE(b.unconfirmed[0].in_flight);
  EXPECT_EQ(b.unconfirmed[1].order.order_id, "fresh");
}

}  // namespace
}  // namespace vantrell::core::alerts

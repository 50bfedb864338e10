#include <gtest/gtest.h>

#include <random>

#include "book_fixture.h"
#include "core/order_book/state.h"

namespace vantrell::core::order_book {
namespace {

using namespace testing;

TEST(OrderBookState, NewRefusesNonPositiveTick) {
  auto r = order_book_new(symbol_with_tick("0"), {});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "Precision must be positive");
  OrderBookSettings small;
  small.max_depth = 4;
  auto s = make_book("0.01", small);
  EXPECT_EQ(s.ladder_rows, 10u);
  EXPECT_EQ(s.visible_rows, 10u);
  EXPECT_EQ(s.sync_state, 255);
}

TEST(OrderBookState, GroupRules) {
  const Decimal unit = D("0.10");  // tick 0.01, step 10
  EXPECT_EQ(*floor_group(D("100.37"), unit), D("100.30"));
  EXPECT_EQ(*ceil_group(D("100.37"), unit), D("100.40"));
  EXPECT_EQ(*floor_group(D("100.30"), unit), D("100.30"));
  EXPECT_EQ(*ceil_group(D("100.30"), unit), D("100.30"));
  EXPECT_EQ(*floor_group(D("-0.3"), D("0.25")), D("-0.5"));
  EXPECT_EQ(*ceil_group(D("7"), D("0.25")), D("7"));
}

TEST(OrderBookState, SetStepClampsAndRegroups) {
  auto s = make_book();
  order_book_apply_snapshot(s, snapshot(seq::None{}, levels({{"100.37", "1"}, {"100.31", "2"}}),
                                        levels({{"100.41", "1"}, {"100.48", "4"}})));
  const auto before_bids = s.grouped_bids;
  s.changed = false;
  order_book_set_step(s, 1);  // unchanged: nothing, not even `changed`
  EXPECT_FALSE(s.changed);
  order_book_set_step(s, 10);
  EXPECT_TRUE(s.changed);
  EXPECT_TRUE(s.tape_changed);
  ASSERT_NE(s.grouped_bids.find(D("100.30")), nullptr);
  EXPECT_EQ(s.grouped_bids.find(D("100.30"))->total, D("3"));
  EXPECT_EQ(s.grouped_asks.find(D("100.50"))->total, D("5"));
  EXPECT_EQ(s.grouped_best_bid, D("100.30"));
  EXPECT_EQ(s.grouped_best_ask, D("100.50"));
  order_book_set_step(s, 1);
  EXPECT_EQ(s.grouped_bids, before_bids);
  order_book_set_step(s, 0);
  EXPECT_EQ(s.step, 1u);
  order_book_set_step(s, 5'000'000'000);
  EXPECT_EQ(s.step, 1'000'000'000u);
}

TEST(OrderBookState, GroupedLevelSetAndRemove) {
  GroupedSide g;
  grouped_level_set(g, D("1.1"), D("1"), Decimal(), D("2"));
  grouped_level_set(g, D("1.2"), D("1"), Decimal(), D("3"));
  EXPECT_EQ(g.find(D("1"))->total, D("5"));
  EXPECT_EQ(g.find(D("1"))->notional, D("5.8"));
  grouped_level_set(g, D("1.1"), D("1"), D("2"), D("1"));
  EXPECT_EQ(g.find(D("1"))->total, D("4"));
  grouped_level_remove(g, D("1.9"), D("5"), D("1"));  // missing group: no error
  grouped_level_remove(g, D("1.1"), D("1"), D("1"));
  grouped_level_remove(g, D("1.2"), D("1"), D("3"));
  EXPECT_TRUE(g.empty());
}

TEST(OrderBookState, TopLevelsExportsAHundredPerSide) {
  auto s = make_book();
  DepthMessage m;
  for (int i = 1; i <= 150; ++i) m.bids.push_back({Decimal(i), D("1")});
  for (int i = 0; i < 30; ++i) m.asks.push_back({Decimal(1000 + i), D("2")});
  order_book_apply_snapshot(s, m);
  const auto [bids, asks] = order_book_top_levels(s);
  ASSERT_EQ(bids.size(), 100u);
  ASSERT_EQ(asks.size(), 30u);
  EXPECT_EQ(bids.front().price, D("150"));
  EXPECT_EQ(bids.back().price, D("51"));
  EXPECT_EQ(asks.front().price, D("1000"));
}

TEST(OrderBookState, ResetKeepsUserDataAndClearsTheBook) {
  auto s = make_book();
  order_book_set_step(s, 5);
  order_book_apply_snapshot(s,
                            snapshot(seq::Single{9}, levels({{"1", "1"}}), levels({{"2", "1"}})));
  s.tape.push_back(TapePrint{});
  s.orders.push_back(AccountOrder{});
  s.center_price = D("1.5");
  order_book_reset(s);
  EXPECT_EQ(s.step, 5u);
  EXPECT_EQ(s.tape.size(), 1u);
  EXPECT_EQ(s.orders.size(), 1u);
  EXPECT_FALSE(s.last_update_id.has_value());
  EXPECT_EQ(s.sync_state, 255);
  EXPECT_TRUE(s.bids.empty() && s.asks.empty() && s.grouped_bids.empty());
  EXPECT_FALSE(s.center_price.has_value());
}

TEST(OrderBookLadder, RowsBetween) {
  EXPECT_EQ(rows_between(D("0.5"), D("10"), D("8.9")), 2u);
  EXPECT_EQ(rows_between(D("0.5"), D("8"), D("10")), 0u);
  EXPECT_EQ(rows_between(D("0.000001"), D("100000"), D("0")), 0u);  // past 32 bits
}

TEST(OrderBookLadder, WindowAnchorsTheMiddleRow) {
  for (std::uint64_t rows : {20u, 21u}) {
    OrderBookSettings settings;
    settings.max_depth = rows;
    auto s = make_book("0.01", settings);
    s.center_price = D("100.07");
    const ViewWindow w = compute_view_window(s);
    EXPECT_EQ(w.anchor, D("100.07"));
    EXPECT_EQ(w.start, D("99.97"));  // 10 rows below
    EXPECT_EQ(w.group, D("0.01"));
  }
}

TEST(OrderBookLadder, DynamicRescaleKeepsExactValues) {
  OrderBookSettings settings;
  settings.dynamic_price_rescale = true;
  auto s = make_book("0.01", settings);
  order_book_set_step(s, 100);
  s.center_price = D("100.00");
  auto w = compute_view_window(s);
  EXPECT_EQ(w.group.to_string(), "1");
  EXPECT_EQ(w.start.scale(), 0u);
  // A step that is no power of ten keeps its real size (0.25, not 0.3).
  order_book_set_step(s, 25);
  w = compute_view_window(s);
  EXPECT_EQ(w.group, D("0.25"));
  EXPECT_EQ(w.start, D("92.5"));  // 30 rows of 0.25 below 100
}

TEST(OrderBookLadder, AutoCentring) {
  OrderBookSettings settings;
  settings.max_depth = 60;
  settings.auto_center_threshold = 3;
  auto s = make_book("1", settings);
  s.visible_rows = 20;
  s.center_price = D("1000");  // bottom row 970, visible rows 990..1009
  auto with_mid = [&](const char* mid) {
    s.grouped_best_bid = s.grouped_best_ask = D(mid);
    s.center_price = D("1000");
    order_book_update_center(s);
    return *s.center_price;
  };
  EXPECT_EQ(with_mid("992"), D("992"));    // 2 rows above the window's lower edge
  EXPECT_EQ(with_mid("1000"), D("1000"));  // 10 rows inside
  EXPECT_EQ(with_mid("960"), D("960"));    // below the bottom row
  EXPECT_EQ(with_mid("1007"), D("1007"));  // 2 rows below the upper edge
  s.auto_center = false;
  EXPECT_EQ(with_mid("960"), D("1000"));
}

TEST(OrderBookLadder, MidNeedsBothSides) {
  auto s = make_book();
  EXPECT_FALSE(order_book_grouped_mid(s).has_value());
  order_book_apply_update(s, update(seq::None{}, {}, levels({{"120", "1"}})));
  // A one-sided book centres on its best price, never on half of it.
  EXPECT_EQ(*s.center_price, D("120"));
  order_book_apply_update(s, update(seq::None{}, levels({{"100", "1"}})));
  EXPECT_EQ(*order_book_grouped_mid(s), D("110"));
}

TEST(OrderBookLadder, ScrollStartsFromTheMid) {
  auto s = make_book();
  s.grouped_best_bid = D("100");
  s.grouped_best_ask = D("101");
  order_book_scroll_center(s, D("2"));
  EXPECT_EQ(*s.center_price, D("102.5"));
  order_book_scroll_center(s, D("-0.5"));
  EXPECT_EQ(*s.center_price, D("102"));
  EXPECT_TRUE(s.changed);
}

// Keys of one scale take the branch-free searches; a key of another scale or sign (equal
// values in another form included) sends every search back to the exact comparison until it
// leaves. Each mix must keep the order and find every key by value.
TEST(PriceMap, KeepsOrderThroughSplitsAndMerges) {
  struct Mix {
    const char* name;
    int odd_in_ten;  // keys written with a scale of 3 instead of 2
    bool negative;   // keys below zero too
  };
  for (const Mix mix : {Mix{"one scale", 0, false}, Mix{"two scales", 1, false},
                        Mix{"signs", 0, true}}) {
    PriceMap<int> m;
    std::map<Decimal, int> ref;
    std::mt19937 rng(3);
    auto key = [&] {
      std::int64_t cents = static_cast<std::int64_t>(rng() % 3000);
      if (mix.negative && rng() % 4 == 0) cents = -cents;
      if (static_cast<int>(rng() % 10) < mix.odd_in_ten) {
        return *Decimal::from_i128_with_scale(cents * 10, 3);
      }
      return *Decimal::from_i128_with_scale(cents, 2);
    };
    for (int i = 0; i < 20000; ++i) {
      const Decimal k = key();
      if (rng() % 3 == 0) {
        EXPECT_EQ(m.erase(k), ref.erase(k) == 1) << mix.name;
      } else {
        const int v = static_cast<int>(rng());
        m.insert_or_assign(k, v);
        ref[k] = v;
      }
      if (i % 97 == 0) {
        const Decimal probe = key();
        const auto found = ref.find(probe);
        const int* got = m.find(probe);
        ASSERT_EQ(got != nullptr, found != ref.end()) << mix.name << " " << probe;
        if (got) {
          EXPECT_EQ(*got, found->second) << mix.name;
        }
      }
    }
    ASSERT_EQ(m.size(), ref.size()) << mix.name;
    auto it = m.begin();
    for (const auto& [k, v] : ref) {
      ASSERT_EQ(it.key(), k) << mix.name;
      ASSERT_EQ(it.value(), v) << mix.name;
      ++it;
    }
    for (const char* probe : {"15", "15.000", "-3.5", "0", "29.99"}) {
      const Decimal p = Decimal::parse_or_panic(probe);
      const auto want = ref.lower_bound(p);
      const auto got = m.lower_bound(p);
      ASSERT_EQ(got == m.end(), want == ref.end()) << mix.name << " " << probe;
      if (want != ref.end()) {
        EXPECT_EQ(got.key(), want->first) << mix.name << " " << probe;
      }
    }
    const PriceMap<int> copy = m;
    EXPECT_EQ(copy, m);
  }
}

}  // namespace
}  // namespace vantrell::core::order_book

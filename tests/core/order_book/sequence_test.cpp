#include <gtest/gtest.h>

#include <random>

#include "base/log/capture.h"
#include "book_fixture.h"
#include "core/order_book/sequence.h"

namespace vantrell::core::order_book {
namespace {

using namespace testing;
using log::LogCapture;

// A book in sequence at last_update_id 100 with one bid and one ask.
OrderBookState book_at_100() {
  auto s = make_book();
  order_book_apply_snapshot(
      s, snapshot(seq::Single{100}, levels({{"100.00", "1"}}), levels({{"101.00", "1"}})));
  s.sync_state = 0;
  return s;
}

struct SequenceCase {
  const char* name;
  UpdateSequence sequence;
  ApplyOutcome outcome;
  std::uint64_t last_after;
  std::uint8_t sync_after;
};

TEST(OrderBookSequence, ClassifiesEveryNumbering) {
  const SequenceCase cases[] = {
      {"single next", seq::Single{101}, ApplyOutcome::Applied, 101, 0},
      {"single repeat", seq::Single{100}, ApplyOutcome::Outdated, 100, 0},
      {"single older", seq::Single{99}, ApplyOutcome::Outdated, 100, 0},
      {"single gap", seq::Single{103}, ApplyOutcome::Gap, 100, 2},
      {"range covered", seq::Range{95, 100}, ApplyOutcome::Outdated, 100, 0},
      {"range overlapping", seq::Range{95, 120}, ApplyOutcome::Applied, 120, 0},
      {"range adjacent", seq::Range{101, 120}, ApplyOutcome::Applied, 120, 0},
      {"range gap", seq::Range{102, 120}, ApplyOutcome::Gap, 100, 2},
      {"linked next", seq::Linked{105, 110, 100}, ApplyOutcome::Applied, 110, 0},
      {"linked gap", seq::Linked{105, 110, 99}, ApplyOutcome::Gap, 100, 2},
      {"linked outdated", seq::Linked{90, 100, 95}, ApplyOutcome::Outdated, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = book_at_100();
    auto r = order_book_apply_update(s, update(c.sequence, levels({{"99.00", "2"}})));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, c.outcome);
    EXPECT_EQ(s.last_update_id, c.last_after);
    EXPECT_EQ(s.sync_state, c.sync_after);
    // Only applied messages touch the levels: nothing after a gap reaches the book.
    EXPECT_EQ(s.bids.contains(D("99")), c.outcome == ApplyOutcome::Applied);
  }
}

TEST(OrderBookSequence, LogsOutdatedAndInvalidUpdates) {
  LogCapture logs;
  auto s = book_at_100();
  order_book_apply_update(s, update(seq::Single{100}, {}));
  order_book_apply_update(s, update(seq::Single{103}, {}));
  const auto warn = logs.find("Websocket update is outdated");
  ASSERT_TRUE(warn.has_value());
  EXPECT_EQ(warn->level, LogLevel::Warn);
  EXPECT_EQ(warn->target, "vantrell_core::order_book::sequence");
  const auto err = logs.find("Websocket update is invalid");
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->level, LogLevel::Error);
  EXPECT_EQ(err->field_text("last_id"), "100");
  EXPECT_EQ(err->field_text("event_id"), "103");
}

TEST(OrderBookSequence, AfterAGapUpdatesWaitForASnapshot) {
  auto s = book_at_100();
  EXPECT_EQ(*order_book_apply_update(s, update(seq::Single{103}, {})), ApplyOutcome::Gap);
  // Even the update that would have followed is held back now.
  EXPECT_EQ(*order_book_apply_update(s, update(seq::Single{101}, levels({{"99", "1"}}))),
            ApplyOutcome::Deferred);
  EXPECT_FALSE(s.bids.contains(D("99")));
  EXPECT_EQ(s.last_update_id, 100u);
}

TEST(OrderBookSequence, BaselineRules) {
  auto s = make_book();
  // No baseline yet: anything applies and sets it.
  EXPECT_EQ(*order_book_apply_update(s, update(seq::Single{500}, levels({{"1", "1"}}))),
            ApplyOutcome::Applied);
  EXPECT_EQ(s.last_update_id, 500u);
  s.last_update_id = 0;  // an id of 0 is no baseline
  EXPECT_EQ(*order_book_apply_update(s, update(seq::Single{7}, {})), ApplyOutcome::Applied);
  EXPECT_EQ(s.last_update_id, 7u);
  // An unnumbered update always applies and clears the id.
  EXPECT_EQ(*order_book_apply_update(s, update(seq::None{}, {})), ApplyOutcome::Applied);
  EXPECT_FALSE(s.last_update_id.has_value());
}

TEST(OrderBookSequence, FreshSnapshotAcceptsOneGap) {
  auto s = make_book();
  order_book_apply_snapshot(s, snapshot(seq::Single{100}, levels({{"1", "1"}}), {}));
  EXPECT_EQ(s.sync_state, 1);
  EXPECT_EQ(*order_book_apply_update(s, update(seq::Single{150}, {})), ApplyOutcome::Applied);
  EXPECT_EQ(s.sync_state, 0);
  EXPECT_EQ(*order_book_apply_update(s, update(seq::Single{160}, {})), ApplyOutcome::Gap);
  EXPECT_EQ(s.sync_state, 2);
}

TEST(OrderBookSnapshot, ReplaysLevelsNewerThanTheSnapshot) {
  auto s = make_book();
  // Levels with ids 480..520 from updates applied before the first snapshot.
  for (std::uint64_t id = 480; id <= 520; id += 10) {
    const std::string price = std::to_string(90 + (id - 480) / 10);
    order_book_apply_update(s, update(seq::Single{id}, {{D(price), D("1")}}));
  }
  auto kept = s;
  order_book_apply_snapshot(
      s, snapshot(seq::Single{500}, levels({{"80", "5"}}), levels({{"200", "5"}})));
  EXPECT_EQ(s.sync_state, 0);
  EXPECT_EQ(s.last_update_id, 520u);
  EXPECT_TRUE(s.bids.contains(D("80")));
  EXPECT_FALSE(s.bids.contains(D("92")));  // id 500: in the snapshot's past
  EXPECT_TRUE(s.bids.contains(D("93")));   // id 510
  EXPECT_TRUE(s.bids.contains(D("94")));   // id 520
  EXPECT_EQ(s.best_bid, D("94"));

  LogCapture logs;
  order_book_apply_snapshot(
      kept, snapshot(seq::Single{470}, levels({{"80", "5"}}), levels({{"200", "5"}})));
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Orderbook is outdated"));
  EXPECT_EQ(kept.sync_state, 2);
  EXPECT_EQ(kept.last_update_id, 470u);
  EXPECT_EQ(kept.bids.size(), 1u);
}

TEST(OrderBookSnapshot, BestPricesComeFromPresentLevels) {
  auto s = make_book();
  order_book_apply_snapshot(s, snapshot(seq::Single{1}, levels({{"105", "0"}, {"100", "2"}}),
                                        levels({{"99", "0"}, {"101", "1"}})));
  EXPECT_EQ(s.best_bid, D("100"));
  EXPECT_EQ(s.best_ask, D("101"));
  EXPECT_FALSE(s.bids.contains(D("105")));
}

TEST(OrderBookSnapshot, EmptySnapshotIsRefusedAndOneSidedAccepted) {
  auto s = book_at_100();
  auto r = order_book_apply_snapshot(s, snapshot(seq::Single{200}, {}, {}));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message, "Bids aren't found in orderbook snapshot");
  EXPECT_EQ(s.last_update_id, 100u);
  EXPECT_EQ(s.bids.size(), 1u);

  auto one = make_book();
  ASSERT_TRUE(order_book_apply_snapshot(one, snapshot(seq::Single{5}, levels({{"10", "1"}}), {})));
  EXPECT_EQ(one.best_bid, D("10"));
  EXPECT_TRUE(one.best_ask.is_zero());
}

TEST(OrderBookChange, CrossingRemovesTheCrossedLevels) {
  auto s = make_book();
  order_book_apply_snapshot(s, snapshot(seq::None{}, levels({{"99", "1"}}),
                                        levels({{"100", "1"}, {"100.5", "1"}, {"101", "1"}})));
  ASSERT_TRUE(apply_bid_change(s, {D("100.5"), D("3")}, std::nullopt));
  EXPECT_EQ(s.best_bid, D("100.5"));
  EXPECT_EQ(s.best_ask, D("101"));
  EXPECT_EQ(s.asks.size(), 1u);
  EXPECT_FALSE(s.grouped_asks.contains(D("100")));

  ASSERT_TRUE(apply_ask_change(s, {D("99"), D("1")}, std::nullopt));
  EXPECT_EQ(s.best_ask, D("99"));
  EXPECT_TRUE(s.bids.empty());
  EXPECT_TRUE(s.best_bid.is_zero());
  EXPECT_TRUE(s.grouped_bids.empty());
}

TEST(OrderBookChange, OneSidedBooks) {
  auto s = make_book();
  // Updates before any snapshot: bids alone never cross a missing ask side.
  order_book_apply_update(s, update(seq::None{}, levels({{"100", "1"}, {"101", "1"}})));
  EXPECT_EQ(s.bids.size(), 2u);
  EXPECT_EQ(s.best_bid, D("101"));
  EXPECT_TRUE(s.best_ask.is_zero());
  // Removing every level of a side leaves an empty side, no error.
  auto r = order_book_apply_update(s, update(seq::None{}, levels({{"101", "0"}, {"100", "0"}})));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(s.bids.empty());
  EXPECT_TRUE(s.best_bid.is_zero());
  EXPECT_TRUE(s.grouped_best_bid.is_zero());
  // A removal of a price that is not there changes nothing.
  EXPECT_TRUE(apply_ask_change(s, {D("5"), D("0")}, std::nullopt));
  EXPECT_TRUE(s.asks.empty());
}

TEST(OrderBookChange, RejectsLevelsOutOfRangeAndKeepsTheRest) {
  LogCapture logs;
  auto s = make_book();
  const Decimal huge = Decimal::max_value();
  auto msg = update(seq::None{}, {{D("100"), huge}, {D("99"), D("1")}, {D("98"), D("-1")}});
  ASSERT_TRUE(order_book_apply_update(s, msg).has_value());  // price × qty overflows
  EXPECT_FALSE(s.bids.contains(D("100")));
  EXPECT_TRUE(s.bids.contains(D("99")));
  EXPECT_FALSE(s.bids.contains(D("98")));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "Rejected order-book level"));
}

TEST(OrderBookChange, QuantitiesAreStoredNormalised) {
  auto s = make_book();
  apply_bid_change(s, {D("100.00"), D("1.50000")}, 7);
  const BookLevel* l = s.bids.find(D("100"));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->qty.to_string(), "1.5");
  EXPECT_EQ(l->update_id, 7u);
}

// Grouped sums always equal the sums recomputed from the raw levels, whatever the sequence
// of changes and step switches.
TEST(OrderBookGroupedProperty, GroupsMatchRawLevels) {
  std::mt19937_64 rng(12345);
  for (int round = 0; round < 20; ++round) {
    auto s = make_book("0.01");
    order_book_set_step(s, 1 + rng() % 50);
    for (int i = 0; i < 300; ++i) {
      DepthMessage m;
      m.sequence = seq::None{};
      const int n = 1 + static_cast<int>(rng() % 20);
      for (int k = 0; k < n; ++k) {
        const std::int64_t cents = 100000 + static_cast<std::int64_t>(rng() % 2000) - 1000;
        const bool bid = rng() % 2 == 0;
        const std::int64_t qty_units = rng() % 5 == 0 ? 0 : static_cast<std::int64_t>(rng() % 9999);
        PriceQty l{*Decimal::from_str(std::to_string(cents / 100) + "." +
                                      std::to_string(100 + cents % 100).substr(1)),
                   *Decimal::from_str("0." + std::to_string(10000 + qty_units).substr(1))};
        (bid ? m.bids : m.asks).push_back(l);
      }
      order_book_apply_update(s, m);
      if (i % 97 == 0) order_book_set_step(s, 1 + rng() % 50);
    }
    const auto [bids, asks] = regroup(s);
    ASSERT_EQ(s.grouped_bids, bids) << "round " << round;
    ASSERT_EQ(s.grouped_asks, asks) << "round " << round;
    if (!s.bids.empty() && !s.asks.empty()) {
      EXPECT_LT(s.best_bid, s.best_ask);
    }
    EXPECT_EQ(s.best_bid, s.bids.empty() ? Decimal() : s.bids.max_key());
    EXPECT_EQ(s.best_ask, s.asks.empty() ? Decimal() : s.asks.min_key());
  }
}

// ---- DepthSync --------------------------------------------------------------------------

TEST(DepthSync, BuffersUntilTheSnapshotThenReplaysNewerUpdates) {
  auto s = make_book();
  DepthSync sync;
  EXPECT_EQ(*sync.on_update(s, update(seq::Range{95, 98}, levels({{"50", "1"}}))),
            SyncAction::FetchSnapshot);
  EXPECT_EQ(*sync.on_update(s, update(seq::Range{99, 102}, levels({{"51", "1"}}))),
            SyncAction::None);  // already asked
  EXPECT_EQ(*sync.on_update(s, update(seq::Range{103, 104}, levels({{"52", "1"}}))),
            SyncAction::None);
  EXPECT_TRUE(s.bids.empty());
  EXPECT_EQ(sync.buffered(), 3u);

  EXPECT_EQ(*sync.on_snapshot(
                s, snapshot(seq::Single{100}, levels({{"40", "1"}}), levels({{"60", "1"}}))),
            SyncAction::None);
  EXPECT_FALSE(sync.awaiting_snapshot());
  EXPECT_FALSE(s.bids.contains(D("50")));  // covered by the snapshot
  EXPECT_TRUE(s.bids.contains(D("51")));   // straddles it
  EXPECT_TRUE(s.bids.contains(D("52")));
  EXPECT_EQ(s.last_update_id, 104u);
  EXPECT_EQ(s.sync_state, 0);
  EXPECT_EQ(*sync.on_update(s, update(seq::Range{105, 106}, levels({{"53", "1"}}))),
            SyncAction::None);
  EXPECT_TRUE(s.bids.contains(D("53")));
}

TEST(DepthSync, GapResyncsAndAppliesNothingUntilTheNewSnapshot) {
  auto s = make_book();
  DepthSync sync;
  sync.on_snapshot(s, snapshot(seq::Single{100}, levels({{"40", "1"}}), levels({{"60", "1"}})));
  EXPECT_EQ(*sync.on_update(s, update(seq::Single{101}, levels({{"41", "1"}}))), SyncAction::None);
  EXPECT_EQ(*sync.on_update(s, update(seq::Single{103}, levels({{"43", "1"}}))),
            SyncAction::FetchSnapshot);
  EXPECT_EQ(s.sync_state, 3);  // the owner is fetching
  EXPECT_EQ(*sync.on_update(s, update(seq::Single{104}, levels({{"44", "1"}}))), SyncAction::None);
  EXPECT_FALSE(s.bids.contains(D("43")));
  EXPECT_FALSE(s.bids.contains(D("44")));
  sync.on_snapshot(s, snapshot(seq::Single{103}, levels({{"39", "1"}}), levels({{"60", "1"}})));
  EXPECT_FALSE(s.bids.contains(D("41")));  // the book was rebuilt from the snapshot
  EXPECT_FALSE(s.bids.contains(D("43")));  // 103 is inside the snapshot
  EXPECT_TRUE(s.bids.contains(D("44")));
  EXPECT_EQ(s.last_update_id, 104u);
  EXPECT_EQ(s.sync_state, 0);
}

TEST(DepthSync, StrictPolicyCatchesAGapRightAfterTheSnapshot) {
  auto s = make_book();
  DepthSync strict;
  strict.on_update(s, update(seq::Range{110, 120}, levels({{"50", "1"}})));
  // The only buffered update starts past the snapshot's next id: a gap, so another snapshot.
  EXPECT_EQ(*strict.on_snapshot(s, snapshot(seq::Single{100}, levels({{"40", "1"}}), {})),
            SyncAction::FetchSnapshot);
  EXPECT_FALSE(s.bids.contains(D("50")));
  EXPECT_EQ(strict.buffered(), 1u);

  auto t = make_book();
  DepthSync loose(SyncPolicy{.snapshot_links_updates = false});
  loose.on_update(t, update(seq::Range{110, 120}, levels({{"50", "1"}})));
  EXPECT_EQ(*loose.on_snapshot(t, snapshot(seq::Single{100}, levels({{"40", "1"}}), {})),
            SyncAction::None);
  EXPECT_TRUE(t.bids.contains(D("50")));
}

TEST(DepthSync, FailedChecksumResyncs) {
  auto s = make_book();
  int calls = 0;
  DepthSync sync(SyncPolicy{
      .verify = [&](const OrderBookState&, const DepthMessage&) { return ++calls < 2; }});
  sync.on_snapshot(s, snapshot(seq::Single{1}, levels({{"40", "1"}}), levels({{"60", "1"}})));
  EXPECT_EQ(*sync.on_update(s, update(seq::Single{2}, {})), SyncAction::None);
  EXPECT_EQ(*sync.on_update(s, update(seq::Single{3}, {})), SyncAction::FetchSnapshot);
  EXPECT_TRUE(sync.awaiting_snapshot());
}

TEST(DepthSync, BufferKeepsTheNewestUpdates) {
  auto s = make_book();
  DepthSync sync(SyncPolicy{.max_buffered = 2});
  for (std::uint64_t id = 1; id <= 5; ++id) sync.on_update(s, update(seq::Single{id}, {}));
  EXPECT_EQ(sync.buffered(), 2u);
  sync.snapshot_failed();
  EXPECT_EQ(*sync.on_update(s, update(seq::Single{6}, {})), SyncAction::FetchSnapshot);
}

}  // namespace
}  // namespace vantrell::core::order_book

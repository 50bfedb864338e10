#include "tests/tools/binance_sim/market.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace vantrell::test::sim {
namespace {

using Side = std::map<double, double>;

void apply(Side& side, const Levels& changes) {
  for (const auto& [p, q] : changes) {
    const double qty = std::atof(q.c_str());
    if (qty == 0) {
      side.erase(std::atof(p.c_str()));
    } else {
      side[std::atof(p.c_str())] = qty;
    }
  }
}

Side as_side(const Levels& levels) {
  Side s;
  apply(s, levels);
  return s;
}

// A client that takes the snapshot and then applies the updates must hold the same book as
// a later snapshot: the updates are the whole difference, with ids that chain.
TEST(SimulatedMarket, UpdatesCarryASnapshotToTheNextOne) {
  Market m({{"BTCUSDT", "USDT", 650'000}}, 7);
  std::uint64_t last = 0;
  Levels bids, asks;
  ASSERT_TRUE(m.snapshot("BTCUSDT", last, bids, asks));
  Side b = as_side(bids), a = as_side(asks);
  for (int i = 0; i < 200; ++i) {
    auto steps = m.step();
    ASSERT_EQ(steps.size(), 1u);
    const Step& s = steps[0].second;
    EXPECT_EQ(s.previous_final, last);
    EXPECT_EQ(s.first_id, last + 1);
    EXPECT_GE(s.final_id, s.first_id);
    last = s.final_id;
    apply(b, s.bids);
    apply(a, s.asks);
    ASSERT_LT(b.rbegin()->first, a.begin()->first) << "crossed book at step " << i;
    EXPECT_EQ(std::atof(s.best_bid.c_str()), b.rbegin()->first);
    EXPECT_EQ(std::atof(s.best_ask.c_str()), a.begin()->first);
  }
  std::uint64_t now = 0;
  ASSERT_TRUE(m.snapshot("BTCUSDT", now, bids, asks));
  EXPECT_EQ(now, last);
  EXPECT_EQ(as_side(bids), b);
  EXPECT_EQ(as_side(asks), a);
  EXPECT_FALSE(m.snapshot("NOPE", now, bids, asks));
}

TEST(SimulatedMarket, CandlesAreWellFormedAndRepeatable) {
  Market m({{"ETHUSDT", "USDT", 34'000}}, 1);
  const auto first = m.candles("ETHUSDT", 60'000, 1'700'000'030'000, 300);
  const auto again = m.candles("ETHUSDT", 60'000, 1'700'000'030'000, 300);
  ASSERT_EQ(first.size(), 300u);
  EXPECT_EQ(first.back().open_ms, 1'700'000'030'000 / 60'000 * 60'000);
  for (std::size_t i = 0; i < first.size(); ++i) {
    const auto& c = first[i];
    EXPECT_EQ(c.close, again[i].close);
    const double o = std::atof(c.open.c_str()), h = std::atof(c.high.c_str()),
                 l = std::atof(c.low.c_str()), cl = std::atof(c.close.c_str());
    EXPECT_GE(h, std::max(o, cl));
    EXPECT_LE(l, std::min(o, cl));
    EXPECT_GT(l, 0);
    if (i > 0) {
      EXPECT_EQ(c.open_ms - first[i - 1].open_ms, 60'000);
      EXPECT_EQ(first[i - 1].close, c.open);
    }
  }
  EXPECT_EQ(price_text(650'001), "65000.1");
  EXPECT_EQ(qty_text(1'005), "1.005");
}

}  // namespace
}  // namespace vantrell::test::sim

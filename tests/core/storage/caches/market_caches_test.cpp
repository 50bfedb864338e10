#include <gtest/gtest.h>

#include <limits>

#include "base/serde/serde.h"
#include "core/storage/caches/market_caches.h"
#include "tests/core/storage/fixture.h"
#include "tests/core/storage/hex.h"

namespace {

using namespace storage_test;
using namespace vantrell::core::storage::caches;
using vantrell::Decimal;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;

Decimal dec(const char* text) {
  return Decimal::from_str(text).value();
}
CacheKey key(int i) {
  return CacheKey{{ExchangeName::Binance, MarketType::Spot}, "S" + std::to_string(i)};
}

constexpr std::int64_t kNow = 1'700'000'000'000;

TEST(CachePruning, AgeLimitIsInclusiveAndFutureEntriesStay) {
  OrderBookCache c;
  c.items[key(1)].captured_at_ms = kNow - kCacheMaxAgeMs;      // exactly 7 days: stays
  c.items[key(2)].captured_at_ms = kNow - kCacheMaxAgeMs - 1;  // removed
  c.items[key(3)].captured_at_ms = kNow + 1'000'000'000;       // future: stays
  c.items[key(4)].captured_at_ms = std::numeric_limits<std::int64_t>::min();  // saturated age
  prune_stale_entries(c, kNow);
  EXPECT_TRUE(c.items.contains(key(1)));
  EXPECT_FALSE(c.items.contains(key(2)));
  EXPECT_TRUE(c.items.contains(key(3)));
  EXPECT_FALSE(c.items.contains(key(4)));
}

TEST(CachePruning, CountLimitEvictsOldestButNeverEntriesOfThisMillisecond) {
  struct Case {
    int total;
    int at_now;
    std::size_t left;
  } cases[] = {{64, 0, 64}, {65, 0, 64}, {100, 0, 64}, {70, 70, 70}, {70, 3, 64}};
  for (const auto& cs : cases) {
    ClusterRingCache c;
    for (int i = 0; i < cs.total; ++i) {
      c.items[key(i)].captured_at_ms = i < cs.at_now ? kNow : kNow - 1000 + i;
    }
    prune_stale_entries(c, kNow);
    EXPECT_EQ(c.items.size(), cs.left) << cs.total << "/" << cs.at_now;
    for (int i = 0; i < cs.at_now; ++i) EXPECT_TRUE(c.items.contains(key(i)));
    if (cs.total == 65 && cs.at_now == 0) {
      EXPECT_FALSE(c.items.contains(key(0)));  // the oldest
    }
  }
}

TEST(MarketCaches, MsgPackFormAndTolerantReading) {
  OrderBookCache c;
  c.items[CacheKey{{ExchangeName::Okx, MarketType::Futures}, "BTC"}] =
      CachedSnapshot{{{dec("1.50"), dec("2")}}, {}, 1};
  const std::string bytes = vantrell::to_msgpack(c);
  EXPECT_EQ(bytes, from_hex("81a56974656d7381"
                            "82a865786368616e676582a46e616d65a34f6b78ab6d61726b65745f74797065a7"
                            "46757475726573a673796d626f6ca3425443"
                            "83a46269647391"
                            "92a4312e3530a132"
                            "a461736b7390ae63617074757265645f61745f6d7301"));
  EXPECT_EQ(vantrell::from_msgpack<OrderBookCache>(bytes).value(), c);
  EXPECT_EQ(vantrell::to_msgpack(OrderBookCache{}), from_hex("81a56974656d7380"));
  // No items, unknown keys, an empty root array: an empty cache.
  EXPECT_EQ(vantrell::from_msgpack<OrderBookCache>(from_hex("80")).value(), OrderBookCache{});
  EXPECT_EQ(vantrell::from_msgpack<OrderBookCache>(from_hex("81a17801")).value(), OrderBookCache{});
  // A snapshot without captured_at_ms fails the whole cache.
  EXPECT_FALSE(vantrell::from_msgpack<CachedSnapshot>(from_hex("82a46269647390a461736b7390")));
  // A ring record given as an array of four values.
  auto rec = vantrell::from_msgpack<CachedRingRecord>(from_hex("9405a131a132c3"));
  ASSERT_TRUE(rec) << rec.error().to_string();
  EXPECT_EQ(*rec, (CachedRingRecord{5, dec("1"), dec("2"), true}));
  EXPECT_FALSE(vantrell::from_msgpack<CachedRingRecord>(from_hex("9305a131a132")));
}

class MarketCacheFiles : public DataFolder {};

TEST_F(MarketCacheFiles, RawLoadsReportNotFoundAndRoundTrip) {
  auto missing = load_order_book_cache();
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().is_not_found());
  ClusterRingCache rings;
  rings.items[key(1)] = CachedRing{{{1, dec("10.0"), dec("0.5"), false}}, 7};
  ASSERT_TRUE(save_cluster_ring_cache(rings));
  EXPECT_EQ(load_cluster_ring_cache().value(), rings);
  write_text(path("state/order_book_cache.msgpack"), "garbage");
  auto bad = load_order_book_cache();
  ASSERT_FALSE(bad);
  EXPECT_FALSE(bad.error().is_not_found());
}

}  // namespace

#include "core/exchanges/xpbee_api/candles.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "core/exchanges/xpbee_api/xpbee.h"

namespace vantrell::core::exchanges::xpbee_api {
namespace {

using market::TimeFrame;
using market::TimeUnit;

TEST(XpbeeTrendBars, PeriodsAndCaps) {
  struct Case {
    TimeFrame tf;
    std::optional<std::uint32_t> code;
    std::uint32_t cap;
  };
  const std::vector<Case> cases = {
      {{TimeUnit::Minute, 1}, 1, 1500},  {{TimeUnit::Minute, 5}, 5, 1500},
      {{TimeUnit::Minute, 10}, 6, 1500}, {{TimeUnit::Minute, 15}, 7, 1500},
      {{TimeUnit::Minute, 30}, 8, 1500}, {{TimeUnit::Hour, 1}, 9, 1500},
      {{TimeUnit::Hour, 4}, 10, 1500},   {{TimeUnit::Hour, 12}, 11, 1500},
      {{TimeUnit::Day, 1}, 12, 730},     {{TimeUnit::Week, 1}, 13, 260},
      {{TimeUnit::Hour, 2}, {}, 0},      {{TimeUnit::Month, 1}, {}, 0},
      {{TimeUnit::Second, 1}, {}, 0},    {{TimeUnit::Minute, 6}, {}, 0},
  };
  for (const auto& c : cases) {
    auto p = xpbee_trend_bar_period(c.tf);
    ASSERT_EQ(p.has_value(), c.code.has_value()) << c.tf.to_string();
    if (p) {
      EXPECT_EQ(p->code, *c.code) << c.tf.to_string();
      EXPECT_EQ(p->cap, c.cap) << c.tf.to_string();
    }
  }
}

TEST(XpbeeTrendBars, RequestWindow) {
  const DateTime end = *DateTime::from_timestamp_millis(1'700'000'000'000);
  auto r = xpbee_trend_bar_request({TimeUnit::Minute, 15}, end, 5000);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->period, 7u);
  EXPECT_EQ(r->count, 1500u);
  EXPECT_EQ(r->to_ms, 1'699'999'999'999);
  EXPECT_EQ(r->from_ms, 1'699'999'999'999 - 259'200'000 - 1500LL * 15 * 60 * 1000);

  auto d = xpbee_trend_bar_request({TimeUnit::Day, 1}, end, 10);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->count, 10u);
  EXPECT_EQ(d->margin_ms, 0);
  EXPECT_EQ(d->from_ms, d->to_ms - 10LL * 86'400'000);

  EXPECT_FALSE(xpbee_trend_bar_request({TimeUnit::Hour, 2}, end, 10));
}

TEST(XpbeeHistory, EmptyWithoutSessionSymbolOrPeriod) {
  const std::map<std::string, std::int64_t, std::less<>> ids{{"EURUSD", 1}};
  const DateTime end = *DateTime::from_timestamp_millis(1'700'000'000'000);
  const TimeFrame m15{TimeUnit::Minute, 15};
  EXPECT_FALSE(xpbee_history_request(false, ids, "EURUSD", m15, end, 5000));
  EXPECT_FALSE(xpbee_history_request(true, ids, "GBPUSD", m15, end, 5000));
  EXPECT_FALSE(xpbee_history_request(true, ids, "EURUSD", {TimeUnit::Hour, 2}, end, 5000));
  EXPECT_FALSE(xpbee_history_request(true, ids, "EURUSD", {TimeUnit::Month, 1}, end, 5000));
  EXPECT_FALSE(xpbee_history_request(true, ids, "EURUSD", {TimeUnit::Second, 1}, end, 5000));
  auto r = xpbee_history_request(true, ids, "EURUSD", m15, end, 5000);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->symbol_id, 1);
  EXPECT_EQ(r->bars.period, 7u);
  EXPECT_EQ(r->bars.count, 1500u);
}

}  // namespace
}  // namespace vantrell::core::exchanges::xpbee_api

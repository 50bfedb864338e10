#include "core/exchanges/common/percent.h"

#include <gtest/gtest.h>

namespace vantrell::core::exchanges::common {
namespace {

Decimal d(std::string_view s) {
  return *Decimal::parse(s);
}

TEST(PercentOf, ClampedWholePercent) {
  struct Case {
    std::string whole, part;
    std::optional<std::uint32_t> expected;
  };
  const std::vector<Case> cases = {
      {"200", "50", 25},
      {"200", "250", 100},
      {"200", "-5", 0},
      {"0", "5", {}},
      {"-1", "5", {}},
      {"3", "2", 66},
      {"3", "3", 100},
      {"1000", "0.001", 0},
      {"0.0000000000000000000000000001", "79228162514264337593543950335", 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(percent_of(d(c.whole), d(c.part)), c.expected) << c.whole << " " << c.part;
  }
}

TEST(AtOrBelowPercent, MultipliesFirst) {
  EXPECT_TRUE(at_or_below_percent(d("1000"), d("200"), d("20")));
  EXPECT_FALSE(at_or_below_percent(d("1000"), d("201"), d("20")));
  EXPECT_FALSE(at_or_below_percent(d("0"), d("-1"), d("20")));
  EXPECT_FALSE(at_or_below_percent(d("-5"), d("-10"), d("20")));
  EXPECT_TRUE(at_or_below_percent(d("3"), d("1"), d("33.3333333333333333333333333334")));
}

TEST(OkxMinOrderAmount, ProductNormalisedOrFallback) {
  EXPECT_EQ(okx_min_order_amount(d("0.010"), d("0"), d("0.10")).to_string(), "0.001");
  EXPECT_EQ(okx_min_order_amount(d("2"), d("0.50"), d("0")).to_string(), "1");
  EXPECT_EQ(okx_min_order_amount(d("0.5"), d("0"), d("0")).to_string(), "0.5");
  EXPECT_EQ(okx_min_order_amount(d("0"), d("0"), d("0")).to_string(), "1");
  EXPECT_EQ(okx_min_order_amount(d("0"), d("0.10"), d("0")).to_string(), "0.10");
  EXPECT_EQ(okx_min_order_amount(d("0"), d("5"), d("0.010")).to_string(), "0.010");
}

TEST(RecurringStopReasonText, TextsAndNotice) {
  using R = RecurringStopReason;
  EXPECT_EQ(to_string(R::QueueLimitOnEveryConnection), "queue limit reached on every connection");
  EXPECT_EQ(to_string(R::NoPrice), "no price to size orders with");
  EXPECT_EQ(to_string(R::VolumeRoundsToZero), "volume rounds to zero every round");
  EXPECT_EQ(to_string(R::BelowExchangeMinimum), "order value stays below the exchange minimum");
  EXPECT_EQ(to_string(R::LegDidNotStart), "leg did not start");
  EXPECT_EQ(recurring_stop_notice("BTCUSDT: ", R::NoPrice),
            "BTCUSDT: no price to size orders with — nothing left to trade, stopped");
  EXPECT_EQ(kAutoOrdersTitle, "Auto Orders");
}

}  // namespace
}  // namespace vantrell::core::exchanges::common

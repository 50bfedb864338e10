#include "src/gui/labels/header_summary.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrell::gui::labels {
namespace {

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

TEST(HeaderSummary, AmountToneAndCountersOverTheThreshold) {
  using core::format::ValueTone;
  auto s = header_summary(d("-12.345"), "", {}, {});
  EXPECT_EQ(s.amount, "-12.35$");
  EXPECT_EQ(s.tone, ValueTone::Negative);
  s = header_summary(d("0"), "", {}, {});
  EXPECT_EQ(s.amount, "0.00$");
  EXPECT_EQ(s.tone, ValueTone::Zero);
  s = header_summary(d("1234.5"), "", {}, {});
  EXPECT_EQ(s.amount, "+1 234.50$");
  EXPECT_EQ(s.tone, ValueTone::Positive);

  const std::vector<QtyPrice> positions = {
      {d("2"), d("60")}, {d("1"), d("99.99")}, {d("-2"), d("60")}, {d("0"), d("5")}};
  const std::vector<QtyPrice> orders = {{d("0.5"), d("200")}};
  struct Case {
    const char* hide_below;
    std::size_t positions, orders;
  };
  const Case cases[] = {{"", 4, 1},     {"abc", 4, 1}, {"100", 2, 1},
                        {" 100\t", 2, 1}, {"-1", 4, 1},  {"1e2", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hide_below);
    s = header_summary(d("0"), c.hide_below, positions, orders);
    EXPECT_EQ(s.positions, c.positions);
    EXPECT_EQ(s.orders, c.orders);
  }
}

}  // namespace
}  // namespace vantrell::gui::labels

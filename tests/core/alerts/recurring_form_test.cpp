#include "core/alerts/recurring_form.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace vantrell::core::alerts {
namespace {

using market::ExchangeName;
using testing::dec;
using Pair = std::pair<std::string, std::string>;

TEST(RecurringFormParse, Counts) {
  EXPECT_EQ(parse_count_or_range(std::string("+15")), CountOrRange(CountSingle{15}));
  EXPECT_EQ(parse_count_or_range(std::string("007")), CountOrRange(CountSingle{7}));
  EXPECT_EQ(parse_count_or_range(std::string("18446744073709551615")),
            CountOrRange(CountSingle{18446744073709551615ull}));
  for (const char* bad : {"0", "-5", "", "+", "-", "++1", "1.5", " 1", "1e3",
                          "18446744073709551616", "99999999999999999999"}) {
    EXPECT_FALSE(is_valid(parse_count_or_range(std::string(bad)))) << bad;
  }
  EXPECT_EQ(parse_count_or_range(Pair{"5", "5"}), CountOrRange(CountRange{5, 5}));
  EXPECT_EQ(parse_count_or_range(Pair{"1", "+20"}), CountOrRange(CountRange{1, 20}));
  EXPECT_FALSE(is_valid(parse_count_or_range(Pair{"10", "5"})));
  EXPECT_FALSE(is_valid(parse_count_or_range(Pair{"0", "5"})));
  EXPECT_FALSE(is_valid(parse_count_or_range(Pair{"1", ""})));
}

TEST(RecurringFormParse, DecimalsAndPercentages) {
  EXPECT_EQ(parse_decimal_or_range(std::string("0.5")), DecimalOrRange(DecimalSingle{dec("0.5")}));
  EXPECT_FALSE(is_valid(parse_decimal_or_range(std::string("0"))));
  EXPECT_FALSE(is_valid(parse_decimal_or_range(std::string("-1"))));
  EXPECT_FALSE(is_valid(parse_decimal_or_range(std::string("abc"))));
  EXPECT_EQ(parse_decimal_or_range(Pair{"0.5", "0.5"}),
            DecimalOrRange(DecimalRange{dec("0.5"), dec("0.5")}));
  EXPECT_FALSE(is_valid(parse_decimal_or_range(Pair{"0", "10"})));
  EXPECT_FALSE(is_valid(parse_decimal_or_range(Pair{"2", "1"})));

  EXPECT_EQ(parse_percent("100"), dec("100"));
  EXPECT_EQ(parse_percent("0.01"), dec("0.01"));
  for (const char* bad : {"100.01", "0", "-5", "", "x"}) EXPECT_FALSE(parse_percent(bad)) << bad;
}

RecurringForm smart_form() {
  RecurringForm f;
  f.interval = Pair{"5", "10"};
  f.volume = std::string("1");
  f.smart = true;
  f.smart_main = ExchangeName::Binance;
  f.smart_secondaries = {ExchangeName::Okx};
  f.smart_ratios = {{ExchangeName::Binance, "60"}, {ExchangeName::Okx, "40"}};
  return f;
}

TEST(RecurringFormCheck, SimpleModeNeedsAnIntervalAndAVolume) {
  RecurringForm f;
  f.interval = std::string("30");
  f.volume = Pair{"0.1", "0.2"};
  EXPECT_TRUE(recurring_form_is_valid(f));
  f.first_limit = {true, "0"};
  EXPECT_FALSE(recurring_form_is_valid(f));
  f.first_limit = {false, "0"};
  f.volume = std::string("");
  EXPECT_FALSE(recurring_form_is_valid(f));
  f.volume = std::string("1");
  f.interval = std::string("0");
  EXPECT_FALSE(recurring_form_is_valid(f));
  // Smart-only inputs are not looked at.
  f.interval = std::string("1");
  f.smart_ping = true;
  f.smart_ping_offset = "x";
  EXPECT_TRUE(recurring_form_is_valid(f));
}

TEST(RecurringFormCheck, SmartMode) {
  EXPECT_TRUE(recurring_form_is_valid(smart_form()));

  struct Case {
    const char* name;
    std::function<void(RecurringForm&)> change;
    bool valid;
  };
  const std::vector<Case> cases{
      {"no main exchange", [](auto& f) { f.smart_main.reset(); }, false},
      {"no ratios", [](auto& f) { f.smart_ratios.clear(); }, false},
      {"main ratio missing", [](auto& f) { f.smart_ratios.erase(ExchangeName::Binance); }, false},
      {"main ratio above 100", [](auto& f) { f.smart_ratios[ExchangeName::Binance] = "100.01"; },
       false},
      {"main ratio 100", [](auto& f) { f.smart_ratios[ExchangeName::Binance] = "100"; }, true},
      {"secondary ratio 0", [](auto& f) { f.smart_ratios[ExchangeName::Okx] = "0"; }, false},
      {"secondary without ratio", [](auto& f) { f.smart_secondaries.insert(ExchangeName::Bybit); },
       false},
      {"empty spread", [](auto& f) { f.spread = ""; }, true},
      {"negative spread", [](auto& f) { f.spread = "-1"; }, false},
      {"zero spread", [](auto& f) { f.spread = "0"; }, true},
      {"smart volume not checked", [](auto& f) { f.volume = std::string("0"); }, true},
      {"secondary volume needs a spread",
       [](auto& f) {
         f.secondary_volume = true;
         f.spread = "";
       },
       false},
      {"secondary volume needs a volume",
       [](auto& f) {
         f.secondary_volume = true;
         f.spread = "0.1";
         f.volume = std::string("0");
       },
       false},
      {"secondary volume",
       [](auto& f) {
         f.secondary_volume = true;
         f.spread = "0.1";
       },
       true},
      {"further limit 0",
       [](auto& f) {
         f.further_limits[2] = {true, "0"};
       },
       false},
      {"further limit off",
       [](auto& f) {
         f.further_limits[2] = {false, "0"};
       },
       true},
      {"ping -600000",
       [](auto& f) {
         f.smart_ping = true;
         f.smart_ping_offset = "-600000";
       },
       true},
      {"ping +250",
       [](auto& f) {
         f.smart_ping = true;
         f.smart_ping_offset = "+250";
       },
       true},
      {"ping 600001",
       [](auto& f) {
         f.smart_ping = true;
         f.smart_ping_offset = "600001";
       },
       false},
      {"ping 1.5",
       [](auto& f) {
         f.smart_ping = true;
         f.smart_ping_offset = "1.5";
       },
       false},
      {"ping empty",
       [](auto& f) {
         f.smart_ping = true;
         f.smart_ping_offset = "";
       },
       false},
      {"finish limit 0",
       [](auto& f) {
         f.smart_finish = true;
         f.smart_finish_limit = "0";
       },
       false},
      {"finish limit",
       [](auto& f) {
         f.smart_finish = true;
         f.smart_finish_limit = "2.5";
       },
       true},
      {"first limit checked in smart mode",
       [](auto& f) {
         f.first_limit = {true, "-3"};
       },
       false},
  };
  for (const auto& c : cases) {
    RecurringForm f = smart_form();
    c.change(f);
    EXPECT_EQ(recurring_form_is_valid(f), c.valid) << c.name;
  }
}

}  // namespace
}  // namespace vantrell::core::alerts

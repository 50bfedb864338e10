// The recurring-orders pane record as the layout stores it: the interval and volume kept as
// the typed texts, the positional MessagePack form with its six required elements, and the
// written MessagePack form of all 27 keys.
#include <gtest/gtest.h>

#include <string>

#include "core/storage/layout/panes/recurring_orders.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
using vantrell::core::storage::settings::shared::CurrencyType;
using vantrell::core::storage::ui_state::symbols_state::Range;
using vantrell::core::storage::ui_state::symbols_state::Single;

RecurringOrdersPane minimal_pane() {
  RecurringOrdersPane p;
  p.pair = {"ETH", "USDT"};
  p.exchange = {ExchangeName::Okx, MarketType::Spot};
  p.api_key = "k";
  p.interval = Range{"5", "10"};
  p.volume = Single{"5"};
  p.currency_type = CurrencyType::Base;
  return p;
}

// An array announced as `size` elements, holding the first `given` (at most six) of the
// required fields; the caller appends the rest.
Mp positional(std::size_t size, std::size_t given) {
  Mp m;
  m.arr(size);
  const std::size_t head = std::min<std::size_t>(given, 6);
  if (head > 0) m.map(2).str("base").str("ETH").str("quote").str("USDT");
  if (head > 1) m.map(2).str("name").str("Okx").str("market_type").str("Spot");
  if (head > 2) m.str("k");
  if (head > 3) m.map(1).str("Range").arr(2).str("5").str("10");
  if (head > 4) m.map(1).str("Single").str("5");
  if (head > 5) m.str("Base");
  return m;
}

TEST(RecurringOrdersPaneRecord, TextsAreKeptAsTyped) {
  RecurringOrdersPane p = minimal_pane();
  p.interval = Single{""};
  p.volume = Range{"abc", ""};
  p.smart_max_spread = "abc";
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(round_trip(f, p), p);
  }
  EXPECT_NE(write(Format::Ron, p)
                .find("    interval: Single(\"\"),\n    volume: Range(\"abc\", "
                      "\"\"),\n"),
            std::string::npos);
  // A number is no text.
  EXPECT_FALSE(read_error<RecurringOrdersPane>(
                   Format::Ron,
                   "(pair: (base: \"A\", quote: \"B\"), exchange: (name: Okx, market_type: Spot), "
                   "api_key: \"k\", interval: Single(5), volume: Single(\"1\"), currency_type: "
                   "Lots)")
                   .empty());
  EXPECT_EQ(
      read_error<RecurringOrdersPane>(
          Format::MessagePack, Mp().map(1).str("interval").map(1).str("Range").arr(1).str("1")),
      "invalid length 1, expected tuple variant ValueOrRange::Range with 2 elements");
}

TEST(RecurringOrdersPaneRecord, PositionalFormNeedsTheSixRequiredElements) {
  EXPECT_EQ(read_ok<RecurringOrdersPane>(Format::MessagePack, positional(6, 6)), minimal_pane());
  // Seven elements: `smart` given, `smart_main` onward at their defaults.
  Mp seven = positional(7, 6);
  seven.boolean(true);
  auto p = read_ok<RecurringOrdersPane>(Format::MessagePack, seven);
  EXPECT_TRUE(p.smart);
  EXPECT_FALSE(p.smart_main || p.cloud_id);
  EXPECT_EQ(p.smart_finish_limit, "1000");
  Mp nine = positional(9, 6);
  nine.boolean(false).str("Binance").arr(1).str("Okx");
  p = read_ok<RecurringOrdersPane>(Format::MessagePack, nine);
  EXPECT_EQ(p.smart_main, ExchangeName::Binance);
  EXPECT_EQ(p.smart_secondaries.size(), 1u);

  EXPECT_EQ(read_error<RecurringOrdersPane>(Format::MessagePack, positional(5, 5)),
            "invalid length 5, expected struct RecurringOrdersPane with 27 elements");
  Mp long_one = positional(28, 6);
  long_one.boolean(false).nil().arr(0).map(0).str("").boolean(false).str("Split").str("");
  long_one.boolean(false).boolean(false).str("").boolean(false).str("").boolean(false);
  long_one.boolean(false).str("1000").boolean(false).str("").boolean(false).str("").nil();
  long_one.nil();  // one past `cloud_id`
  EXPECT_EQ(read_error<RecurringOrdersPane>(Format::MessagePack, long_one),
            "array had incorrect length, expected 27");
}

TEST(RecurringOrdersPaneRecord, MessagePackBytes) {
  const std::string bytes = write(Format::MessagePack, minimal_pane());
  EXPECT_EQ(hex(bytes.substr(0, 3)), "de 00 1b");
  EXPECT_NE(bytes.find("\xa8interval\x81\xa5Range\x92\xa1"
                       "5\xa2"
                       "10"),
            std::string::npos);
  EXPECT_NE(bytes.find("\xa6volume\x81\xa6Single\xa1"
                       "5"),
            std::string::npos);
  EXPECT_NE(bytes.find("\xaasmart_main\xc0\xb1smart_secondaries\x90\xacsmart_ratios\x80"),
            std::string::npos);
  // The last key: no cloud id.
  EXPECT_EQ(bytes.substr(bytes.size() - 10), std::string("\xa8"
                                                         "cloud_id\xc0",
                                                         10));
}

}  // namespace

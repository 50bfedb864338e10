#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "base/time/date_time.h"
#include "core/storage/params/client_order_id.h"

namespace vantrell::core::storage::params {
namespace {

bool lower_hex(std::string_view s) {
  return s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

ExchangeParamsMap with_prefix(ExchangeName name, std::optional<std::string> prefix) {
  return {{name, ExchangeParams{std::move(prefix), std::nullopt}}};
}

// The random part keeps the v4 UUID marks: digit 13 is 4, digit 17 one of 8, 9, a, b.
void expect_uuid_digits(std::string_view r) {
  ASSERT_EQ(r.size(), 32u);
  EXPECT_TRUE(lower_hex(r)) << r;
  EXPECT_EQ(r[12], '4');
  EXPECT_NE(std::string_view("89ab").find(r[16]), std::string_view::npos);
}

TEST(ClientOrderId, PrefixFromTheBuiltInParameters) {
  const Params p = load_build_params();
  const std::string phemex = new_client_order_id(p.exchanges, ExchangeName::Phemex);
  ASSERT_EQ(phemex.size(), 32u);
  EXPECT_TRUE(phemex.starts_with("quembilorn_"));
  EXPECT_TRUE(lower_hex(phemex.substr(11)));

  const std::string binance = new_client_order_id(p.exchanges, ExchangeName::Binance);
  expect_uuid_digits(binance);
  EXPECT_NE(binance, new_client_order_id(p.exchanges, ExchangeName::Binance));
}

TEST(ClientOrderId, PrefixLengths) {
  struct Case {
    std::optional<std::string> prefix;
    std::string expected_head;
  };
  const std::string p31(31, 'p');
  const Case cases[] = {
      {std::nullopt, ""},          {std::string(), ""},  // an empty prefix counts as none
      {std::string("Ab-"), "Ab-"}, {p31, p31},           // one random digit left
      {std::string(32, 'q'), ""},                        // no room: the random digits alone
      {std::string(40, 'q'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix.value_or("<none>"));
    const std::string id =
        new_client_order_id(with_prefix(ExchangeName::Bybit, c.prefix), ExchangeName::Bybit);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_TRUE(id.starts_with(c.expected_head));
    EXPECT_TRUE(lower_hex(id.substr(c.expected_head.size())));
    if (c.expected_head.empty()) expect_uuid_digits(id);
  }
}

TEST(ClientOrderId, TooLongPrefixIsReported) {
  log::LogCapture logs;
  new_client_order_id(with_prefix(ExchangeName::Gate, std::string(33, 'g')), ExchangeName::Gate);
  const auto event = logs.find("Order prefix too long");
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->level, LogLevel::Warn);
  EXPECT_EQ(event->target, "vantrell_core::storage::params");
  EXPECT_EQ(event->field_text("exchange"), "Gate");
  EXPECT_EQ(event->field_text("prefix_len"), "33");
}

TEST(ClientOrderId, HyperliquidIsAlwaysHex) {
  struct Case {
    std::optional<std::string> prefix;
    std::string expected_head;
  };
  const Case cases[] = {
      {std::nullopt, "0x"},         {std::string("AB12"), "0xab12"},
      {std::string("xyz"), "0x"},   {std::string(31, 'F'), "0x" + std::string(31, 'f')},
      {std::string(32, 'a'), "0x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix.value_or("<none>"));
    const std::string id = new_client_order_id(with_prefix(ExchangeName::Hyperliquid, c.prefix),
                                               ExchangeName::Hyperliquid);
    ASSERT_EQ(id.size(), 34u);
    EXPECT_TRUE(id.starts_with(c.expected_head)) << id;
    EXPECT_TRUE(lower_hex(id.substr(2))) << id;
    if (c.expected_head == "0x") expect_uuid_digits(id.substr(2));
  }
}

TEST(ClientOrderId, LighterNumbersStrictlyIncrease) {
  // Far in the future so that earlier calls in this process leave the counter behind.
  ManualClock clock(*DateTime::from_timestamp_millis(4'000'000'000'000), MonotonicInstant{});
  ScopedManualClock installed(clock);
  const ExchangeParamsMap prefixed = with_prefix(ExchangeName::Lighter, "ignored_");
  auto next = [&] { return std::stoll(new_client_order_id(prefixed, ExchangeName::Lighter)); };

  EXPECT_EQ(next(), 4'000'000'000'000);
  EXPECT_EQ(next(), 4'000'000'000'001);  // the same millisecond
  clock.advance(std::chrono::milliseconds(10));
  EXPECT_EQ(next(), 4'000'000'000'010);
  clock.advance(std::chrono::milliseconds(-5000));  // the clock goes back
  EXPECT_EQ(next(), 4'000'000'000'011);
  EXPECT_EQ(next(), 4'000'000'000'012);
}

}  // namespace
}  // namespace vantrell::core::storage::params

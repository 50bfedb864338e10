#include "core/exchanges/binance_api/symbols.h"

#include <gtest/gtest.h>

#include "base/serde/serde.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

std::expected<std::vector<market::Symbol>, std::string> spot(std::string_view json) {
  auto info = from_json<ExchangeInfo>(json);
  if (!info) return std::unexpected(info.error().to_string());
  return spot_symbols_from_info(*info);
}

std::string entry(std::string_view symbol, std::string_view base, std::string_view status,
                  std::string_view filters) {
  return fmt::format(
      R"({{"symbol":"{}","baseAsset":"{}","quoteAsset":"usdt","status":"{}","ocoAllowed":true,"filters":[{}]}})",
      symbol, base, status, filters);
}

constexpr std::string_view kPrice = R"({"filterType":"PRICE_FILTER","tickSize":"0.01000000","minPrice":"0.01"})";
constexpr std::string_view kLot = R"({"filterType":"LOT_SIZE","stepSize":"0.00100000"})";

TEST(BinanceSymbolFilters, StepsAreNormalisedAndEntriesKept) {
  const std::string body = fmt::format(
      R"({{"timezone":"UTC","symbols":[{},{}]}})",
      entry("BTCUSDT", "btc", "TRADING", fmt::format("{},{}", kPrice, kLot)),
      entry("ETHUSDT", "ETH", "BREAK",
            fmt::format(R"({},{},{{"filterType":"ICEBERG_PARTS","limit":10}})", kPrice, kLot)));
  auto symbols = spot(body);
  ASSERT_TRUE(symbols.has_value()) << symbols.error();
  ASSERT_EQ(symbols->size(), 2u);
  const auto& btc = (*symbols)[0];
  EXPECT_EQ(btc.symbol, "BTCUSDT");
  EXPECT_EQ(btc.pair.base, "BTC");
  EXPECT_EQ(btc.pair.quote, "USDT");
  EXPECT_EQ(btc.price_precision.to_string(), "0.01");
  EXPECT_EQ(btc.size_precision.to_string(), "0.001");
  EXPECT_EQ(btc.contract_size, Decimal(1));
  EXPECT_FALSE(btc.min_notional.has_value());
  EXPECT_TRUE(btc.trading);
  EXPECT_FALSE((*symbols)[1].trading);  // not trading, still listed
}

TEST(BinanceSymbolFilters, MinimumNotionalTheLastFilterDecides) {
  struct Case {
    std::string filters;
    std::optional<std::string> expected;
  } cases[] = {
      {R"({"filterType":"MIN_NOTIONAL","minNotional":"10.00000000"})", "10.00000000"},
      {R"({"filterType":"MIN_NOTIONAL","minNotional":"10","notional":"5"})", "5"},
      {R"({"filterType":"NOTIONAL","minNotional":"7"})", "7"},
      {R"({"filterType":"MIN_NOTIONAL","minNotional":"10"},{"filterType":"NOTIONAL"})",
       std::nullopt},
  };
  for (const auto& c : cases) {
    auto symbols = spot(fmt::format(R"({{"symbols":[{}]}})",
                                    entry("BTCUSDT", "BTC", "TRADING",
                                          fmt::format("{},{},{}", kPrice, kLot, c.filters))));
    ASSERT_TRUE(symbols.has_value()) << c.filters;
    const auto& got = (*symbols)[0].min_notional;
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.filters;
    if (got) {
      EXPECT_EQ(got->to_string(), *c.expected) << c.filters;
    }
  }
}

TEST(BinanceSymbolFilters, MissingFiltersFailTheWholeList) {
  EXPECT_EQ(spot(fmt::format(R"({{"symbols":[{},{}]}})", entry("A", "A", "TRADING", kLot),
                             entry("B", "B", "TRADING", kPrice)))
                .error(),
            "No price filter found");
  EXPECT_EQ(spot(fmt::format(R"({{"symbols":[{}]}})", entry("B", "B", "TRADING", kPrice))).error(),
            "No size filter found");
  // Two price filters: the later one counts.
  auto two = spot(fmt::format(
      R"({{"symbols":[{}]}})",
      entry("B", "B", "TRADING",
            fmt::format(R"({},{},{{"filterType":"PRICE_FILTER","tickSize":"0.5"}})", kPrice, kLot))));
  EXPECT_EQ((*two)[0].price_precision, d("0.5"));
  // A filter without its type makes the reply unreadable.
  EXPECT_FALSE(spot(R"({"symbols":[{"symbol":"B","baseAsset":"B","quoteAsset":"U","status":"TRADING","filters":[{"tickSize":"1"}]}]})")
                   .has_value());
  EXPECT_TRUE(spot(R"({"symbols":[]})")->empty());
}

TEST(BinanceSymbolFilters, FuturesQuoteSuffixSkipAndSort) {
  auto info = from_json<ExchangeInfo>(fmt::format(
      R"({{"symbols":[{},{},{}]}})",
      entry("ETHUSDT", "ETH", "TRADING", fmt::format("{},{}", kPrice, kLot)),
      entry("BTCUSDT_250627", "BTC", "TRADING", fmt::format("{},{}", kPrice, kLot)),
      entry("1000PEPEUSDT", "PEPE", "TRADING", fmt::format("{},{}", kPrice, kLot))));
  ASSERT_TRUE(info.has_value());
  auto symbols = futures_symbols_from_info(*info);
  ASSERT_TRUE(symbols.has_value());
  sort_symbols(*symbols);
  ASSERT_EQ(symbols->size(), 2u);  // 1000PEPEUSDT is not base + quote
  EXPECT_EQ((*symbols)[0].pair.quote, "USDT_250627");
  EXPECT_EQ((*symbols)[1].symbol, "ETHUSDT");
  EXPECT_EQ(binance_symbol({"BTC", "USDT"}), "BTCUSDT");
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api

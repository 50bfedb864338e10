// Trade-log candidates from an account's fetched fills.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/serde/serde.h"
#include "core/storage/logs/trade_log_candidates.h"

namespace vantrell::core::storage::logs {
namespace {

using market::ExchangeName;
using market::MarketType;

Decimal dec(std::string_view s) {
  return Decimal::from_str(s).value();
}
DateTime at(std::string_view rfc3339) {
  return from_bytes<DateTime>(Format::Json, "\"" + std::string(rfc3339) + "\"").value();
}

const Exchange kBinanceFutures{ExchangeName::Binance, MarketType::Futures};

market::Symbol symbol(std::string name, std::string_view price_step, std::string_view size_step) {
  market::Symbol s;
  s.symbol = std::move(name);
  s.pair = {"BTC", "USDT"};
  s.price_precision = dec(price_step);
  s.size_precision = dec(size_step);
  return s;
}

FetchedFill fill(std::string_view price, std::string_view qty, std::string_view fee = "0",
                 std::string_view pnl = "0", std::string_view time = "2024-05-01T12:30:45.120Z") {
  return {"o1",     "BTCUSDT", dec(price), dec(qty),
          dec(pnl), dec(fee),  at(time),   order_book::Side::Buy};
}

std::vector<TradeLogEntry> run(std::vector<FetchedFill> fills,
                               const std::vector<market::Symbol>& symbols,
                               const std::vector<TradeLogEntry>& stored) {
  TradeLogKeySet keys;
  for (const auto& e : stored) keys.insert(fill_record_from_live(e));
  auto seq = trade_log_candidates(std::move(fills), symbols, kBinanceFutures, "key", keys, stored);
  std::vector<TradeLogEntry> out;
  while (auto next = seq.next()) {
    EXPECT_EQ(next->second, fill_record_from_live(next->first));
    out.push_back(std::move(next->first));
  }
  return out;
}

TEST(TradeLogCandidates, SnapsToTheSymbolSteps) {
  const std::vector<market::Symbol> symbols{symbol("ETHUSDT", "0.1", "1"),
                                            symbol("BTCUSDT", "0.01", "0.001")};
  auto out = run({fill("10.005", "0.123456"), fill("10.015", "1"),
                  FetchedFill{"o2", "XRPUSDT", dec("1"), dec("1"), {}, {}, {}, {}}},
                 symbols, {});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].price.to_string(), "10.00");
  EXPECT_EQ(out[0].qty.to_string(), "0.123");
  EXPECT_EQ(out[1].price.to_string(), "10.02");
  EXPECT_EQ(out[0].quote_asset, "USDT");
  EXPECT_EQ(out[0].exchange, kBinanceFutures);
  EXPECT_EQ(out[0].api_key, "key");
  EXPECT_EQ(out[0].side, TradeSide::Buy);

  const std::vector<market::Symbol> unstepped{symbol("BTCUSDT", "0", "0")};
  out = run({fill("10.00512345", "0.123456")}, unstepped, {});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].price.to_string(), "10.00512345");
  EXPECT_EQ(out[0].qty.to_string(), "0.123456");
}

TEST(TradeLogCandidates, KnownFillsOnlyWhenTheyComplete) {
  const std::vector<market::Symbol> symbols{symbol("BTCUSDT", "0.01", "0.001")};
  TradeLogEntry stored{kBinanceFutures,
                       "key",
                       "o1",
                       "BTCUSDT",
                       "USDT",
                       dec("10"),
                       dec("1.5"),
                       dec("0"),
                       dec("0.2"),
                       TradeSide::Buy,
                       at("2024-05-01T12:30:45.120Z")};
  struct Case {
    FetchedFill fill;
    bool yielded;
  };
  const Case cases[] = {
      {fill("10", "1.50"), false},          // nothing new
      {fill("10", "1.5", "0.3"), false},    // the stored fee is already set
      {fill("10", "1.5", "0", "4"), true},  // brings the missing pnl
      {fill("10", "1.5", "0", "4", "2024-05-01T12:30:45.120999Z"), true},  // same millisecond
      {fill("10", "1.5", "0", "4", "2024-05-01T12:30:45.121Z"), true},     // a new key
      {fill("10", "2", "0", "0"), true},  // another quantity: a new key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run({c.fill}, symbols, {stored}).size(), c.yielded ? 1u : 0u)
        << c.fill.qty.to_string() << " " << c.fill.fee.to_string() << " " << c.fill.pnl.to_string();
  }
  // Two identical new fills are both yielded.
  EXPECT_EQ(run({fill("10", "3"), fill("10", "3")}, symbols, {stored}).size(), 2u);
}

}  // namespace
}  // namespace vantrell::core::storage::logs

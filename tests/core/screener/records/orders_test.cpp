// The orders of the screener's exchange chips, a signal's exchanges and the coins with
// filters of their own.
#include "core/screener/records/orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrell::core::screener::records {
namespace {

using market::ExchangeName;
using E = ExchangeName;

Signal activity(std::vector<std::string> spot, std::vector<std::string> futures) {
  Signal s;
  s.kind = signal_kind::Activity{};
  s.exchanges_spot = std::move(spot);
  s.exchanges_futures = std::move(futures);
  return s;
}

TEST(ScreenerOrders, ExchangeRanking) {
  std::vector<E> all(market::all_exchange_names().begin(), market::all_exchange_names().end());
  std::vector<SignalExchangeEntry> entries;
  for (E e : all) entries.push_back({false, e, true});
  sort_signal_exchanges(entries);
  std::vector<E> got;
  for (const auto& e : entries) got.push_back(e.exchange);
  EXPECT_EQ(got, (std::vector<E>{E::Binance, E::Bybit,  E::Okx,         E::Bitget,  E::Mexc,
                                 E::Gate,    E::BingX,  E::Kucoin,      E::Bitmart, E::Phemex,
                                 E::Bitunix, E::Xt,     E::Coinex,      E::Toobit,  E::Blofin,
                                 E::Hotcoin, E::Bitrue, E::Hyperliquid, E::Aster,   E::Lighter,
                                 E::EdgeX,   E::Reya,   E::Polymarket,  E::Xpbee,   E::Alor}));

  std::vector<E> chips{E::Hyperliquid, E::Bybit, E::Binance, E::Xpbee};
  sort_exchanges_by_priority(chips);
  EXPECT_EQ(chips, (std::vector<E>{E::Hyperliquid, E::Binance, E::Xpbee, E::Bybit}));
  std::vector<E> none;
  sort_exchanges_by_priority(none);
  EXPECT_TRUE(none.empty());

  std::vector<IndividualFilterEntry> coins{
      {"btc", nullptr}, {"BTCUSDT", nullptr}, {"BTC", nullptr}};
  sort_individual_filter_coins(coins);
  EXPECT_EQ(coins[0].coin, "BTC");
  EXPECT_EQ(coins[1].coin, "BTCUSDT");
  EXPECT_EQ(coins[2].coin, "btc");
}

TEST(ScreenerOrders, MarketKeys) {
  struct Case {
    std::string_view name;
    std::optional<E> want;
  };
  const Case cases[] = {
      {"binance", E::Binance},       {"OKX", E::Okx},
      {"bybit_futures", E::Bybit},   {"Mexc_spot", E::Mexc},
      {"bingx", E::BingX},           {"edgex_spot", E::EdgeX},
      {"gateio", E::Gate},           {"gate_futures", E::Gate},
      {"polymarket", E::Polymarket}, {"", std::nullopt},
      {"_spot", std::nullopt},       {"binance_perp", std::nullopt},
      {"uniswap", std::nullopt},     {" binance", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_market_key(c.name), c.want) << c.name;
}

TEST(ScreenerOrders, ListsBuiltFromSignals) {
  // A signal's exchanges: known ones by group and priority, then unknown names by name.
  const Signal s = activity({"alor", "zeta", "binance", "Abc"},
                            {"hyperliquid", "binance_futures", "zeta", "binance"});
  const SignalExchanges ex = signal_exchanges(s);
  ASSERT_EQ(ex.known.size(), 4u);
  EXPECT_EQ(ex.known[0], (SignalExchangeEntry{true, E::Binance, true}));
  EXPECT_EQ(ex.known[1], (SignalExchangeEntry{false, E::Binance, true}));  // binance_futures
  EXPECT_EQ(ex.known[2], (SignalExchangeEntry{false, E::Hyperliquid, true}));
  EXPECT_EQ(ex.known[3], (SignalExchangeEntry{true, E::Alor, false}));
  ASSERT_EQ(ex.unlisted.size(), 2u);
  EXPECT_EQ(unlisted_label(ex.unlisted[0]), "Abc·S");
  EXPECT_EQ(unlisted_label(ex.unlisted[1]), "zeta·SF");
  EXPECT_EQ(unlisted_label({"x", false, true}), "x·F");

  // Table chips: each exchange once where first met, then by priority; other kinds skipped.
  Signal density;
  signal_kind::Density d;
  d.exchange = "okx";
  density.kind = d;
  const std::vector<Signal> list{activity({"hyperliquid"}, {"bybit"}), density,
                                 activity({"nope"}, {"binance", "bybit_spot"})};
  EXPECT_EQ(table_exchanges(SignalList::Activity, list),
            (std::vector<E>{E::Hyperliquid, E::Binance, E::Bybit}));
  EXPECT_EQ(table_exchanges(SignalList::Density, list), (std::vector<E>{E::Okx}));
  EXPECT_TRUE(table_exchanges(SignalList::Prints, list).empty());

  DensityFilters f;
  f.individual["ETH"].per_exchange[E::Okx];
  f.individual["ETH"].per_exchange[E::Hyperliquid];
  f.individual["ETH"].per_exchange[E::Bybit];
  f.individual["BTC"];
  const auto coins = individual_filter_coins(f);
  ASSERT_EQ(coins.size(), 2u);
  EXPECT_EQ(coins[0].coin, "BTC");
  EXPECT_EQ(coins[1].scope, &f.individual.at("ETH"));
  EXPECT_EQ(per_exchange_chips(*coins[1].scope),
            (std::vector<E>{E::Hyperliquid, E::Bybit, E::Okx}));
}

}  // namespace
}  // namespace vantrell::core::screener::records

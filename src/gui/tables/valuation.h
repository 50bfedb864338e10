#pragma once
// Account amounts in dollar stable coins: whether a quote asset counts as dollars for trade
// results, the running totals of realised profit and fees over trade-log entries, the mid
// price of a quote and the value of one account's balances. Pure, on the caller's thread.
//
// Arithmetic on exchange data never stops the program: a value that leaves the decimal range
// is dropped (the entry or balance row adds nothing) and logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/decimal/decimal.h"
#include "src/gui/tables/rows.h"

namespace vantrell::gui::tables {

// The stable coins and the dollar itself, in any letter case.
bool is_stable_quote_asset(std::string_view asset);

struct Holding {
  Decimal cost;
  Decimal quantity;

  friend bool operator==(const Holding&, const Holding&) = default;
};

struct TradeResults {
  std::map<std::string, Holding> holdings;  // by symbol: spot bought and not yet sold
  Decimal realized;
  Decimal fees;
  std::uint64_t trades = 0;  // trades that realised a result
};

// Folds one entry: nothing for a quote asset that is not dollars; fees always; a non-spot
// entry adds its reported profit; a spot buy adds to the holding at cost, a spot sell
// realises against the holding's average cost (nothing when nothing is held).
void accumulate_trade_result(TradeResults& results, const TradeLogEntry& entry);

// (bid + ask) / 2, or the one side present, or none.
std::optional<Decimal> ticker_mid_price(const BookTickerQuote& quote);

// The account's balances in dollars: stable coins and USD one to one (with the profit on
// their row), other assets at the mid price of their "<ASSET>USDT" quote (or nothing without
// one). None when the account has no balance rows; zero when every row was skipped.
std::optional<Decimal> account_balance_in_stables(const ExchangeEntry& entry,
                                                  std::string_view api_key);

}  // namespace vantrell::gui::tables

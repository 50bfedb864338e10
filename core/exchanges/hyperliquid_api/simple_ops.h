#pragma once
// What the Hyperliquid adapter answers from its own state: its time frames and the symbol and
// coin index (requests name coins; answers are named by symbol).
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/exchanges/hyperliquid_api/account.h"
#include "core/market/exchange.h"
#include "core/market/time_frame.h"

namespace vantrell::core::exchanges::hyperliquid_api {

// 1, 3, 5, 15 and 30 minutes; 1, 2, 4, 8 and 12 hours; 1 and 3 days; 1 week.
std::span<const market::TimeFrame> hyperliquid_supported_timeframes() noexcept;

struct SymbolIndex {
  std::unordered_map<std::string, std::string> symbol_to_coin;
  CoinSymbolMap coin_to_symbol;

  // Both directions from (symbol, coin) pairs; a later pair replaces an earlier one.
  void insert(std::string symbol, std::string coin);
  std::optional<std::string> coin_for(std::string_view symbol) const;
};

// The coin whose funding rate to read: none for a spot adapter or an unknown symbol (the
// operation then answers nothing without a request).
std::optional<std::string> funding_rate_coin(market::MarketType market_type,
                                             const SymbolIndex& index, std::string_view symbol);

}  // namespace vantrell::core::exchanges::hyperliquid_api

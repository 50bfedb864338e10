#include "core/exchanges/hyperliquid_api/simple_ops.h"

#include <array>

namespace vantrell::core::exchanges::hyperliquid_api {

namespace {
using market::TimeFrame;
using market::TimeUnit;
constexpr std::array<TimeFrame, 13> kTimeFrames = {{
    {TimeUnit::Minute, 1},
    {TimeUnit::Minute, 3},
    {TimeUnit::Minute, 5},
    {TimeUnit::Minute, 15},
    {TimeUnit::Minute, 30},
    {TimeUnit::Hour, 1},
    {TimeUnit::Hour, 2},
    {TimeUnit::Hour, 4},
    {TimeUnit::Hour, 8},
    {TimeUnit::Hour, 12},
    {TimeUnit::Day, 1},
    {TimeUnit::Day, 3},
    {TimeUnit::Week, 1},
}};
}  // namespace

std::span<const market::TimeFrame> hyperliquid_supported_timeframes() noexcept {
  return kTimeFrames;
}

void SymbolIndex::insert(std::string symbol, std::string coin) {
  symbol_to_coin.insert_or_assign(symbol, coin);
  coin_to_symbol.insert_or_assign(std::move(coin), std::move(symbol));
}

std::optional<std::string> SymbolIndex::coin_for(std::string_view symbol) const {
  auto it = symbol_to_coin.find(std::string(symbol));
  if (it == symbol_to_coin.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> funding_rate_coin(market::MarketType market_type,
                                             const SymbolIndex& index, std::string_view symbol) {
  if (market_type != market::MarketType::Futures) return std::nullopt;
  return index.coin_for(symbol);
}

}  // namespace vantrell::core::exchanges::hyperliquid_api

#pragma once
// The filtering step of merging an account's fetched trade history into the trade log: each
// fetched fill that matters becomes a candidate, the entry it would be with its key.
//
//   TradeLogCandidates c(std::move(fills), adapter.symbols(), exchange, api_key,
//                        *log.key_index, *log.entries);
//   while (auto next = c.next()) { ... }
//
// A fill is dropped when the exchange lists no symbol of its name, or when its key is already
// logged and no stored entry of that key lacks a fee or pnl that the fill brings. The
// sequence reads the symbols, the key set and the entries (borrowed for its lifetime) and
// changes none of them.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "core/storage/logs/trade_log.h"
#include "core/market/symbol.h"
#include "core/order_book/account_data.h"

namespace vantrell::core::storage::logs {

// One own fill as a trade-history fetch delivers it.
using FetchedFill = order_book::AccountFill;

// The value snapped to the step: step times the whole number nearest to value / step, halves
// to even; a zero step leaves the value as it is.
Decimal snap_fill_to_steps(const Decimal& value, const Decimal& step);

class TradeLogCandidates {
 public:
  TradeLogCandidates(std::vector<FetchedFill> fills, std::span<const market::Symbol> symbols,
                     Exchange exchange, std::string api_key, const TradeLogKeySet& keys,
                     std::span<const TradeLogEntry> entries);

  // The next candidate, or none at the end.
  std::optional<std::pair<TradeLogEntry, TradeLogKey>> next();

 private:
  std::vector<FetchedFill> fills_;
  std::size_t pos_ = 0;
  std::span<const market::Symbol> symbols_;
  Exchange exchange_;
  std::string api_key_;
  const TradeLogKeySet& keys_;
  std::span<const TradeLogEntry> entries_;
};

inline TradeLogCandidates trade_log_candidates(std::vector<FetchedFill> fills,
                                               std::span<const market::Symbol> symbols,
                                               Exchange exchange, std::string api_key,
                                               const TradeLogKeySet& keys,
                                               std::span<const TradeLogEntry> entries) {
  return TradeLogCandidates(std::move(fills), symbols, exchange, std::move(api_key), keys, entries);
}

}  // namespace vantrell::core::storage::logs

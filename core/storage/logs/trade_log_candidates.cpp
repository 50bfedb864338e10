#include "core/storage/logs/trade_log_candidates.h"

#include <algorithm>

namespace vantrell::core::storage::logs {

Decimal snap_fill_to_steps(const Decimal& value, const Decimal& step) {
  if (step.is_zero()) return value;
  // A value too large to snap stays as fetched rather than failing the merge.
  return value.checked_round_to_step(step, RoundingMode::HalfEven).value_or(value);
}

TradeLogCandidates::TradeLogCandidates(std::vector<FetchedFill> fills,
                                       std::span<const market::Symbol> symbols, Exchange exchange,
                                       std::string api_key, const TradeLogKeySet& keys,
                                       std::span<const TradeLogEntry> entries)
    : fills_(std::move(fills)),
      symbols_(symbols),
      exchange_(exchange),
      api_key_(std::move(api_key)),
      keys_(keys),
      entries_(entries) {}

std::optional<std::pair<TradeLogEntry, TradeLogKey>> TradeLogCandidates::next() {
  while (pos_ < fills_.size()) {
    FetchedFill& fill = fills_[pos_++];
    auto symbol = std::find_if(symbols_.begin(), symbols_.end(),
                               [&](const market::Symbol& s) { return s.symbol == fill.symbol; });
    if (symbol == symbols_.end()) continue;

    TradeLogEntry entry{exchange_,
                        api_key_,
                        std::move(fill.order_id),
                        symbol->symbol,
                        symbol->pair.quote,
                        snap_fill_to_steps(fill.price, symbol->price_precision),
                        snap_fill_to_steps(fill.qty, symbol->size_precision),
                        fill.pnl,
                        // The log's fee is in the quote asset; a fee kept in a third asset
                        // has no value there (the live fill shows it in its own asset).
                        fill.fee_asset.empty() ? fill.fee : Decimal(),
                        trade_side_of(fill.side),
                        fill.time};
    TradeLogKey key = fill_record_from_live(entry);
    if (!keys_.contains(key)) return std::pair{std::move(entry), std::move(key)};

    if (entry.fee.is_zero() && entry.pnl.is_zero()) continue;
    for (const auto& stored : trade_log_time_range(entries_, key.time_ms)) {
      if (!fill_record_matches(stored, key)) continue;
      const bool completes = (stored.fee.is_zero() && !entry.fee.is_zero()) ||
                             (stored.pnl.is_zero() && !entry.pnl.is_zero());
      if (completes) return std::pair{std::move(entry), std::move(key)};
    }
  }
  return std::nullopt;
}

}  // namespace vantrell::core::storage::logs

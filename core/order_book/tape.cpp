#include "core/order_book/tape.h"

#include <algorithm>
#include <deque>

#include "base/log/log.h"
#include "base/time/clock.h"

namespace vantrell::core::order_book {

namespace {

constexpr const char* kLogTarget = "vantrell_core::order_book::tape";
constexpr std::int64_t kBatchWindowSeconds = 900;
constexpr std::size_t kBatchMinTrades = 30;

void trim(std::deque<TapePrint>& tape, std::uint32_t visible) {
  while (tape.size() > visible) tape.pop_back();
}

// The merge rule on one tape, without the trim.
void add_to(std::deque<TapePrint>& tape, const TradesSettings& settings, const MarketTrade& t,
            const Decimal& volume) {
  if (!tape.empty()) {
    TapePrint& p = tape.front();
    const TimeDelta d = t.time - p.time;
    if (!d.is_negative() && d < settings.grouping_interval &&
        t.is_buyer_maker == p.is_buyer_maker) {
      if (auto v = p.volume.checked_add(volume)) {
        p.volume = *v;
        if (t.price < p.low) p.low = t.price;
        if (t.price > p.high) p.high = t.price;
        if (settings.extend_grouping) p.time = t.time;
        return;
      }
    }
  }
  tape.push_front(TapePrint{t.time, t.price, t.price, volume, t.is_buyer_maker});
}

}  // namespace

std::optional<Decimal> tape_trade_volume(const OrderBookState& state, const MarketTrade& trade) {
  if (state.settings.trades.values_in == CurrencyType::Quote &&
      !counts_contracts(state.symbol.symbol)) {
    return trade.price.checked_mul(trade.qty);
  }
  return trade.qty;
}

void tape_add_trade(OrderBookState& state, const MarketTrade& trade) {
  const auto volume = tape_trade_volume(state, trade);
  if (!volume) {
    VLOG_WARN(kLogTarget, "Trade left out of the tape: value out of range",
              kv("price", trade.price), kv("qty", trade.qty));
    return;
  }
  add_to(state.tape, state.settings.trades, trade, *volume);
  trim(state.tape, state.settings.trades.visible);
}

std::optional<ClusterRebuildJob> tape_merge_batch(OrderBookState& state,
                                                  std::vector<MarketTrade> batch) {
  const DateTime cutoff = utc_now() - TimeDelta::seconds(kBatchWindowSeconds);
  const auto recent = std::find_if(batch.begin(), batch.end(),
                                   [&](const MarketTrade& t) { return t.time >= cutoff; });
  const std::size_t i = static_cast<std::size_t>(recent - batch.begin());
  const std::size_t start =
      std::min(batch.size() > kBatchMinTrades ? batch.size() - kBatchMinTrades : 0, i);

  if (start < batch.size()) {
    const DateTime first = batch[start].time;
    const DateTime last = batch.back().time;
    if (state.tape.empty() || state.tape.front().time < first) {
      for (std::size_t k = start; k < batch.size(); ++k) tape_add_trade(state, batch[k]);
    } else {
      // Live prints newer than the batch are already shown: build the batch's own prints,
      // drop the live prints of the span the batch covers, and merge both by time.
      std::deque<TapePrint> fetched;
      for (std::size_t k = start; k < batch.size(); ++k) {
        if (auto v = tape_trade_volume(state, batch[k])) {
          add_to(fetched, state.settings.trades, batch[k], *v);
        }
      }
      std::deque<TapePrint> merged;
      auto live = state.tape.begin();
      auto back = fetched.begin();
      while (live != state.tape.end() || back != fetched.end()) {
        if (live != state.tape.end() && first <= live->time && live->time <= last) {
          ++live;
          continue;
        }
        if (back == fetched.end() || (live != state.tape.end() && live->time >= back->time)) {
          merged.push_back(*live++);
        } else {
          merged.push_back(*back++);
        }
      }
      state.tape = std::move(merged);
      trim(state.tape, state.settings.trades.visible);
    }
  }

  std::optional<ClusterRebuildJob> job;
  if (state.cluster) job = cluster_merge_batch(*state.cluster, std::move(batch));
  state.tape_changed = true;
  state.changed = true;
  return job;
}

}  // namespace vantrell::core::order_book

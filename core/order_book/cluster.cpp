#include "core/order_book/cluster.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/log/log.h"

namespace vantrell::core::order_book {

namespace {

constexpr const char* kLogTarget = "vantrell_core::order_book::cluster";

std::optional<std::int64_t> period_seconds(market::TimeFrame tf) {
  std::int64_t unit = 0;
  switch (tf.unit) {
    case market::TimeUnit::Second:
      unit = 1;
      break;
    case market::TimeUnit::Minute:
      unit = 60;
      break;
    case market::TimeUnit::Hour:
      unit = 3600;
      break;
    case market::TimeUnit::Day:
      unit = 86400;
      break;
    default:
      return std::nullopt;
  }
  const std::int64_t period = unit * static_cast<std::int64_t>(tf.interval);
  if (period == 0) return std::nullopt;
  return period;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::optional<Decimal> trade_value(const Decimal& price, const Decimal& qty, bool quote) {
  return quote ? price.checked_mul(qty) : std::optional<Decimal>(qty);
}

// Adds a value to a row of a bar; the bar's summary follows unless `finalize` is false.
bool add_to_bar(std::deque<ClusterBar>& bars, std::uint64_t max_bars, DateTime bucket,
                const Decimal& row_price, const Decimal& bid, const Decimal& ask,
                std::uint32_t trades, bool finalize) {
  ClusterBar* bar = cluster_find_or_create_bar(bars, bucket, max_bars);
  if (!bar) return false;
  ClusterRow& row = bar->rows[row_price];
  auto new_bid = row.bid_vol.checked_add(bid);
  auto new_ask = row.ask_vol.checked_add(ask);
  if (!new_bid || !new_ask) return false;
  row.bid_vol = *new_bid;
  row.ask_vol = *new_ask;
  row.trades = static_cast<std::uint32_t>(std::min<std::uint64_t>(
      std::uint64_t{row.trades} + trades, std::numeric_limits<std::uint32_t>::max()));
  if (finalize) cluster_finalize_bar(*bar);
  return true;
}

bool bucket_trade(std::deque<ClusterBar>& bars, std::uint64_t max_bars,
                  const ClusterBuildSettings& settings, const MarketTrade& t, bool finalize) {
  const auto bucket = cluster_bucket_time(t.time, settings.time_frame);
  if (!bucket) return false;
  const auto row = cluster_row_price(t.price, settings.row_ticks, settings.tick_size);
  const auto value = trade_value(t.price, t.qty, settings.values_in_quote);
  if (!row || !value) {
    VLOG_WARN(kLogTarget, "Trade left out of the clusters: value out of range",
              kv("price", t.price), kv("qty", t.qty));
    return false;
  }
  const Decimal zero;
  return t.is_buyer_maker ? add_to_bar(bars, max_bars, *bucket, *row, *value, zero, 1, finalize)
                          : add_to_bar(bars, max_bars, *bucket, *row, zero, *value, 1, finalize);
}

bool bucket_cell(std::deque<ClusterBar>& bars, std::uint64_t max_bars,
                 const ClusterBuildSettings& settings, const HistoryCell& c) {
  const auto bucket = cluster_bucket_time(c.time, settings.time_frame);
  if (!bucket) return false;
  const auto row = cluster_row_price(c.price, settings.row_ticks, settings.tick_size);
  if (!row) return false;
  std::optional<Decimal> bid = c.bid_vol, ask = c.ask_vol;
  if (settings.values_in_quote) {
    bid = c.bid_vol.checked_mul(c.price);
    ask = c.ask_vol.checked_mul(c.price);
  }
  if (!bid || !ask) return false;
  return add_to_bar(bars, max_bars, *bucket, *row, *bid, *ask, c.trades, false);
}

void push_ring(std::deque<MarketTrade>& ring, const MarketTrade& t) {
  if (ring.size() >= kClusterRingCapacity) ring.pop_front();
  ring.push_back(t);
}

}  // namespace

std::uint64_t clamp_history_bars(std::uint64_t n) {
  return std::clamp<std::uint64_t>(n, 1, kClusterMaxBars);
}

std::expected<ClusterState, std::string> cluster_new(const market::Symbol& symbol,
                                                     std::uint64_t step,
                                                     const ClusterSettings& settings) {
  if (!symbol.price_precision.is_positive()) return std::unexpected("Precision must be positive");
  ClusterState s;
  s.symbol = symbol;
  s.history_bars = s.max_bars = clamp_history_bars(settings.history_bars);
  s.time_frame = settings.time_frame;
  s.row_ticks = step;
  s.imbalance_threshold = settings.imbalance_threshold;
  s.imbalance_min_volume = settings.imbalance_min_volume;
  s.stacked_min_length = settings.stacked_min_length;
  s.values_in_quote = settings.values_in == CurrencyType::Quote;
  s.tick_size = symbol.price_precision;
  return s;
}

std::optional<DateTime> cluster_bucket_time(DateTime time, market::TimeFrame tf) {
  const auto period = period_seconds(tf);
  if (!period) return std::nullopt;
  const std::int64_t secs = floor_div(time.timestamp(), *period) * *period;
  return DateTime::from_timestamp(secs, 0);
}

std::optional<Decimal> cluster_row_price(const Decimal& price, std::uint64_t row_ticks,
                                         const Decimal& tick_size) {
  const auto step = Decimal(row_ticks).checked_mul(tick_size);
  if (!step) return std::nullopt;
  if (step->is_zero()) return Decimal();
  return price.checked_round_to_step(*step, RoundingMode::HalfAwayFromZero);
}

ClusterBar* cluster_find_or_create_bar(std::deque<ClusterBar>& bars, DateTime t,
                                       std::uint64_t max_bars) {
  const std::size_t cap = static_cast<std::size_t>(std::max<std::uint64_t>(max_bars, 1));
  auto make = [&](DateTime time) {
    ClusterBar bar;
    bar.time = time;
    return bar;
  };
  if (bars.empty() || bars.back().time < t) {
    while (bars.size() >= cap) bars.pop_front();
    bars.push_back(make(t));
    return &bars.back();
  }
  if (bars.back().time == t) return &bars.back();
  // A late trade: its own bar, inserted in time order when it is not kept.
  auto it = std::lower_bound(bars.begin(), bars.end(), t,
                             [](const ClusterBar& b, DateTime x) { return b.time < x; });
  if (it != bars.end() && it->time == t) return &*it;
  if (bars.size() >= cap) {
    if (it == bars.begin()) return nullptr;  // older than every bar of a full queue
    bars.pop_front();
    it = std::lower_bound(bars.begin(), bars.end(), t,
                          [](const ClusterBar& b, DateTime x) { return b.time < x; });
  }
  return &*bars.insert(it, make(t));
}

void cluster_finalize_bar(ClusterBar& bar) {
  Decimal bid, ask, max_bid, max_ask, max_row;
  std::optional<Decimal> poc;
  for (const auto& [price, row] : bar.rows) {
    bid = bid.checked_add(row.bid_vol).value_or(bid);
    ask = ask.checked_add(row.ask_vol).value_or(ask);
    if (row.bid_vol > max_bid) max_bid = row.bid_vol;
    if (row.ask_vol > max_ask) max_ask = row.ask_vol;
    const Decimal volume = row.bid_vol.checked_add(row.ask_vol).value_or(Decimal());
    if (volume > max_row) {
      max_row = volume;
      poc = price;
    }
  }
  bar.bid_vol = bid;
  bar.ask_vol = ask;
  bar.max_bid_vol = max_bid;
  bar.max_ask_vol = max_ask;
  bar.max_row_volume = max_row;
  bar.poc = poc;
  bar.volume = bid.checked_add(ask).value_or(bid);
  bar.delta = ask.checked_sub(bid).value_or(Decimal());
}

bool cluster_apply_trade(ClusterState& state, DateTime time, const Decimal& price,
                         const Decimal& qty, bool is_buyer_maker) {
  return bucket_trade(state.bars, state.max_bars, state.build_settings(),
                      MarketTrade{time, price, qty, is_buyer_maker}, true);
}

ClusterBuild cluster_build_bars(const ClusterBuildSettings& settings,
                                std::span<const HistoryCell> history,
                                std::span<const MarketTrade> trades, std::uint64_t history_bars) {
  ClusterBuild out;
  out.capacity = std::max<std::uint64_t>(history_bars, 1);
  std::size_t h = 0, t = 0;
  while (h < history.size() || t < trades.size()) {
    const bool cell =
        t == trades.size() || (h < history.size() && history[h].time <= trades[t].time);
    if (cell) {
      out.changed |= bucket_cell(out.bars, out.capacity, settings, history[h++]);
    } else {
      out.changed |= bucket_trade(out.bars, out.capacity, settings, trades[t++], false);
    }
  }
  for (auto& bar : out.bars) cluster_finalize_bar(bar);
  return out;
}

void sort_trades_by_time(std::vector<MarketTrade>& trades) {
  std::stable_sort(trades.begin(), trades.end(),
                   [](const MarketTrade& a, const MarketTrade& b) { return a.time < b.time; });
}

void cluster_rebuild(ClusterState& state) {
  ++state.generation;
  state.capture.reset();
  std::vector<MarketTrade> trades(std::make_move_iterator(state.trades.begin()),
                                  std::make_move_iterator(state.trades.end()));
  sort_trades_by_time(trades);
  auto build =
      cluster_build_bars(state.build_settings(), *state.history, trades, state.history_bars);
  state.bars = std::move(build.bars);
  state.trades.assign(trades.begin(), trades.end());
  state.bars_changed = build.changed;
  state.view_dirty = true;
}

ClusterRebuildJob cluster_start_job(ClusterState& state) {
  ++state.generation;
  state.capture.emplace();
  ClusterRebuildJob job;
  job.trades.assign(state.trades.begin(), state.trades.end());
  job.time_frame = state.time_frame;
  job.tick_size = state.tick_size;
  job.row_ticks = state.row_ticks;
  job.values_in_quote = state.values_in_quote;
  job.history = state.history;
  job.generation = state.generation;
  job.history_bars = state.history_bars;
  return job;
}

ClusterRebuildResult cluster_run_job(ClusterRebuildJob job) {
  sort_trades_by_time(job.trades);
  const ClusterBuildSettings settings{job.time_frame, job.tick_size, job.row_ticks,
                                      job.values_in_quote};
  static const std::vector<HistoryCell> kNoHistory;
  const auto& history = job.history ? *job.history : kNoHistory;
  auto build = cluster_build_bars(settings, history, job.trades, job.history_bars);
  ClusterRebuildResult result;
  result.bars = std::move(build.bars);
  result.trades = std::move(job.trades);
  result.generation = job.generation;
  result.changed = build.changed;
  return result;
}

void cluster_apply_result(ClusterState& state, ClusterRebuildResult result) {
  if (result.generation != state.generation || !state.capture) return;
  std::vector<MarketTrade> captured = std::move(*state.capture);
  state.capture.reset();
  state.bars = std::move(result.bars);
  state.max_bars = std::max<std::uint64_t>(state.history_bars, 1);
  while (state.bars.size() > state.max_bars) state.bars.pop_front();
  state.trades.assign(result.trades.begin(), result.trades.end());
  while (state.trades.size() > kClusterRingCapacity) state.trades.pop_front();
  bool replayed = false;
  for (const auto& t : captured) {
    replayed |= cluster_apply_trade(state, t.time, t.price, t.qty, t.is_buyer_maker);
    push_ring(state.trades, t);
  }
  state.bars_changed = replayed || result.changed;
  state.view_dirty = true;
}

void cluster_drop_range(ClusterState& state, DateTime first, DateTime last) {
  std::erase_if(state.trades,
                [&](const MarketTrade& t) { return first <= t.time && t.time <= last; });
}

std::optional<ClusterRebuildJob> cluster_merge_batch(ClusterState& state,
                                                     std::vector<MarketTrade> batch) {
  if (batch.empty()) return std::nullopt;
  const auto [lo, hi] = std::minmax_element(
      batch.begin(), batch.end(),
      [](const MarketTrade& a, const MarketTrade& b) { return a.time < b.time; });
  const DateTime earliest = lo->time, latest = hi->time;
  cluster_drop_range(state, earliest, latest);
  const auto& history = *state.history;
  const bool covered = std::any_of(history.begin(), history.end(), [&](const HistoryCell& c) {
    return earliest <= c.time && c.time <= latest;
  });
  if (covered) {
    auto kept = std::make_shared<std::vector<HistoryCell>>();
    for (const auto& c : history) {
      if (!(earliest <= c.time && c.time <= latest)) kept->push_back(c);
    }
    if (kept->empty()) {
      state.history_marker.reset();
      state.history_marker_extra.reset();
    }
    state.history = std::move(kept);
  }
  for (const auto& t : batch) push_ring(state.trades, t);
  return cluster_start_job(state);
}

void push_recent_trade(ClusterState& state, const MarketTrade& trade) {
  if (state.capture && state.capture->size() >= kClusterRingCapacity) {
    // The running job can no longer be made consistent with the live trades. Rebuild now
    // from the ring, which holds the back-filled trades and this one, so nothing is lost.
    push_ring(state.trades, trade);
    cluster_rebuild(state);
    return;
  }
  if (state.capture) state.capture->push_back(trade);
  push_ring(state.trades, trade);
  if (cluster_apply_trade(state, trade.time, trade.price, trade.qty, trade.is_buyer_maker)) {
    state.bars_changed = true;
    state.view_dirty = true;
  }
}

void cluster_apply_settings(ClusterState& state, const ClusterSettings& settings) {
  const bool quote = settings.values_in == CurrencyType::Quote;
  const bool rebuild = settings.time_frame != state.time_frame || quote != state.values_in_quote;
  state.time_frame = settings.time_frame;
  state.values_in_quote = quote;
  const std::uint64_t bars = clamp_history_bars(settings.history_bars);
  if (bars != state.history_bars) {
    state.history_bars = state.max_bars = bars;
    while (state.bars.size() > bars) state.bars.pop_front();
  }
  if (settings.imbalance_threshold.is_positive() &&
      settings.imbalance_threshold != state.imbalance_threshold) {
    state.imbalance_threshold = settings.imbalance_threshold;
  }
  state.imbalance_min_volume = settings.imbalance_min_volume;
  state.stacked_min_length = settings.stacked_min_length;
  if (rebuild) cluster_rebuild(state);
  state.view_dirty = true;
}

}  // namespace vantrell::core::order_book

#pragma once
// Cluster (footprint) bars: per time bar and price row, the volume that hit the bid and the
// volume that lifted the ask. The bars are rebuilt from a bounded ring of recent trades and
// the server's footprint history, either under the book's lock or on a background worker
// whose result is installed only while its generation is current.
#include <cstdint>
#include <deque>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"
#include "core/order_book/types.h"

namespace vantrell::core::order_book {

inline constexpr std::size_t kClusterRingCapacity = 20000;
inline constexpr std::uint64_t kClusterMaxBars = 1000;

// One footprint cell of the server history.
struct HistoryCell {
  DateTime time;
  Decimal price;
  Decimal bid_vol;
  Decimal ask_vol;
  std::uint32_t trades = 0;

  friend bool operator==(const HistoryCell&, const HistoryCell&) = default;
};

// Shared and copy-on-write: a change builds a new list, so a running job keeps its own.
using SharedHistory = std::shared_ptr<const std::vector<HistoryCell>>;

struct ClusterRow {
  Decimal bid_vol;  // volume of sell prints
  Decimal ask_vol;  // volume of buy prints
  std::uint32_t trades = 0;

  friend bool operator==(const ClusterRow&, const ClusterRow&) = default;
};

struct ClusterBar {
  std::map<Decimal, ClusterRow> rows;  // ascending price
  std::optional<Decimal> poc;          // row with the largest volume; the lowest on a tie
  Decimal bid_vol;
  Decimal ask_vol;
  Decimal volume;
  Decimal delta;  // ask_vol - bid_vol
  Decimal max_bid_vol;
  Decimal max_ask_vol;
  Decimal max_row_volume;
  DateTime time;  // bar open, whole seconds

  friend bool operator==(const ClusterBar&, const ClusterBar&) = default;
};

// What bucketing a trade needs.
struct ClusterBuildSettings {
  market::TimeFrame time_frame;
  Decimal tick_size;
  std::uint64_t row_ticks = 1;
  bool values_in_quote = false;
};

struct ClusterState {
  market::Symbol symbol;
  std::deque<ClusterBar> bars;  // oldest first
  std::uint64_t max_bars = 1;
  std::deque<MarketTrade> trades;                   // ring of recent trades, oldest first
  std::optional<std::vector<MarketTrade>> capture;  // trades that arrive while a job runs
  std::optional<DateTime> history_marker;
  std::optional<std::string> history_marker_extra;  // opaque to the bars
  market::TimeFrame time_frame;
  std::uint64_t row_ticks = 1;
  std::uint64_t history_bars = 1;
  Decimal imbalance_threshold = Decimal(3);
  Decimal imbalance_min_volume;
  std::uint64_t stacked_min_length = 0;
  bool values_in_quote = false;
  SharedHistory history = std::make_shared<const std::vector<HistoryCell>>();
  Decimal tick_size;
  std::uint64_t generation = 0;
  bool bars_changed = false;
  bool view_dirty = false;

  ClusterBuildSettings build_settings() const {
    return {time_frame, tick_size, row_ticks, values_in_quote};
  }
};

// A snapshot handed to a background worker.
struct ClusterRebuildJob {
  std::vector<MarketTrade> trades;  // oldest first
  market::TimeFrame time_frame;
  Decimal tick_size;
  std::uint64_t row_ticks = 1;
  bool values_in_quote = false;
  SharedHistory history;
  std::uint64_t generation = 0;
  std::uint64_t history_bars = 1;
};

struct ClusterRebuildResult {
  std::deque<ClusterBar> bars;
  std::vector<MarketTrade> trades;  // the job's trades, sorted
  std::uint64_t generation = 0;
  bool changed = false;
};

struct ClusterBuild {
  std::deque<ClusterBar> bars;
  std::uint64_t capacity = 1;
  bool changed = false;
};

// history_bars clamped to 1..1000 (0 becomes 1).
std::uint64_t clamp_history_bars(std::uint64_t n);

// Creation when a pane enables clusters: fails with "Precision must be positive" when the
// symbol's price step is not above zero.
std::expected<ClusterState, std::string> cluster_new(const market::Symbol& symbol,
                                                     std::uint64_t step,
                                                     const ClusterSettings& settings);

// The bar open time of a trade: whole seconds floored to the period. None for Week, Month and
// Year, a zero period, or a result outside the date range.
std::optional<DateTime> cluster_bucket_time(DateTime time, market::TimeFrame tf);
// The row of a price: price / (row_ticks × tick_size) rounded half away from zero, times the
// row step. A zero row step puts every price in row 0; none on overflow.
std::optional<Decimal> cluster_row_price(const Decimal& price, std::uint64_t row_ticks,
                                         const Decimal& tick_size);
// The bar for time `t`: the newest when equal, a new newest bar when later (dropping the oldest
// at capacity), and for a late trade the bar with exactly that time, inserted in time order
// when missing. Null when the bar would be older than every kept bar of a full queue.
ClusterBar* cluster_find_or_create_bar(std::deque<ClusterBar>& bars, DateTime t,
                                       std::uint64_t max_bars);
// Recomputes the summary of a bar from its rows.
void cluster_finalize_bar(ClusterBar& bar);
// A live trade; true when it was counted in a bar.
bool cluster_apply_trade(ClusterState& state, DateTime time, const Decimal& price,
                         const Decimal& qty, bool is_buyer_maker);
// A full build from history cells and trades, both ascending by time; at equal times the
// history cell counts first.
ClusterBuild cluster_build_bars(const ClusterBuildSettings& settings,
                                std::span<const HistoryCell> history,
                                std::span<const MarketTrade> trades, std::uint64_t history_bars);
// Rebuilds the bars under the lock; a job still running is discarded when it returns.
void cluster_rebuild(ClusterState& state);
// Starts a background rebuild: advances the generation and starts capturing live trades.
ClusterRebuildJob cluster_start_job(ClusterState& state);
// The worker's part of a job, run outside every lock.
ClusterRebuildResult cluster_run_job(ClusterRebuildJob job);
// Installs a finished rebuild when it is still the newest, then replays the captured trades.
void cluster_apply_result(ClusterState& state, ClusterRebuildResult result);
// Removes ring trades whose time lies in [first, last].
void cluster_drop_range(ClusterState& state, DateTime first, DateTime last);
// Merges a REST batch into the ring and history; returns the rebuild job (none for an empty
// batch).
std::optional<ClusterRebuildJob> cluster_merge_batch(ClusterState& state,
                                                     std::vector<MarketTrade> batch);
// A live trade into the ring and the bars. When a running job has captured 20000 trades the
// bars are rebuilt at once instead, so nothing back-filled is lost.
void push_recent_trade(ClusterState& state, const MarketTrade& trade);
// Stable sort by time, ascending.
void sort_trades_by_time(std::vector<MarketTrade>& trades);
// A changed `Cluster` settings section: a new time frame or unit rebuilds, a new bar count
// trims, imbalance settings are stored.
void cluster_apply_settings(ClusterState& state, const ClusterSettings& settings);

}  // namespace vantrell::core::order_book

#pragma once
// Pieces of the cluster warm-up of a new order-book pane: the back-fill parameters computed
// from the cluster settings, and the wait for the pane's order book before restored trades are
// pushed into it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/async/async.h"
#include "core/market/time_frame.h"

namespace vantrell::gui::util {

inline constexpr const char* kClusterBackfillLogTarget =
    "vantrell::gui::app::tabs::panes::pane::cluster_backfill";

struct ClusterBackfillParams {
  std::uint32_t initial_bars = 10;
  std::uint32_t server_bars = 1;  // history_bars, at least 1
  std::uint32_t klines_bars = 1;  // server_bars capped by the time frame
  bool start_delayed = false;     // the pane's tab is not the active one: wait 2 s first
  friend bool operator==(const ClusterBackfillParams&, const ClusterBackfillParams&) = default;
};

// The most candles a back-fill derives for a time frame: 60 for seconds and for minutes of
// interval 1 or less, 36 for 2 to 5 minutes, 24 for 6 minutes or more, 24 for hours, 30 for
// days, 24 for weeks, months and years.
std::uint32_t klines_cap(const core::market::TimeFrame& tf) noexcept;

ClusterBackfillParams cluster_backfill_params(const core::market::TimeFrame& tf,
                                              std::uint32_t history_bars, bool start_delayed);

// The stream state of a pane's order book as its status cell shows it.
enum class BookStreamState : std::uint8_t { NotInitialised, Connected, Disconnected };

// Waits for the book to be initialised (connected or disconnected: a first snapshot arrived):
// checks at once, then every 50 ms during the first second and every 200 ms after; after 10 s
// answers false and logs "Cluster backfill timeout — orderbook never initialized (WS depth not
// arrived in 10s)" with the market, the source kind ("ring-cache", "disk-ring", "history") and
// the last state.
// (`timeout` is 10 s; tests shorten it.)
Awaitable<bool> await_order_book_for_cluster_backfill(
    std::function<BookStreamState()> probe, std::string market, std::string kind,
    std::chrono::steady_clock::duration timeout = std::chrono::seconds(10));

}  // namespace vantrell::gui::util

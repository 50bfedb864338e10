#pragma once
// The tick's steps that belong to parts of the GUI still being built (order-book, chart,
// account-table, screener, watchlist and trading panes, the exchange map, the local API and
// the cloud link). Each is called at its place in handle_tick; until its part arrives it does
// nothing and returns an empty task. The part that builds it fills in its body here, keeping
// the signature, so the order of the steps stays in handle_tick alone.
#include <cstddef>
#include <cstdint>
#include <map>

#include "base/decimal/decimal.h"
#include "base/time/clock.h"
#include "core/storage/logs/equity_log.h"
#include "core/storage/caches/market_caches.h"
#include "src/gui/app/app.h"
#include "src/gui/app/task.h"

namespace vantrell::gui::app::tick_steps {

// What one tick shares between its steps.
struct TickContext {
  MonotonicInstant now{};
  // A step changed something the windows show.
  bool view_changed = false;
};

// ---- books ---------------------------------------------------------------------------------
// Order-book panes take the latest view of their books; the price-level, smart-level,
// spread-jump and large-trade alerts are evaluated.
Task order_books(App& app, TickContext& tick);

// ---- charts --------------------------------------------------------------------------------
// Chart panes take the new candles of their streams (both legs and the joined series of
// spread charts).
void chart_data(App& app, TickContext& tick);
// Conditional orders dragged on a chart are moved (every chart pane of every tab).
Task conditional_order_moves(App& app, TickContext& tick);
// Chart panes of each window's active tab ask for older candles when scrolled back.
Task history_backfill(App& app, TickContext& tick);

// ---- tables --------------------------------------------------------------------------------
// The change marks of the accounts' data.
void account_change_marks(App& app, TickContext& tick);
// The spot entry prices of spot balances (their small store is written at once on change).
void spot_entry_prices(App& app, TickContext& tick);
// The table panes, the financial-results total, the funding rows and the embedded tables.
void account_tables(App& app, TickContext& tick);
Task recurring_orders_finish(App& app, TickContext& tick);
Task cloud_status(App& app, TickContext& tick);
Task local_api_supervision(App& app, TickContext& tick);
Task local_api_requests(App& app, TickContext& tick);

// ---- screener, connections, watchlists -----------------------------------------------------
Task screener_refresh(App& app, TickContext& tick);
// Exchange changes, pane connections, leverage and funding requests.
Task exchange_changes(App& app, TickContext& tick);
// Exchange errors shown to the user and refreshed broker tokens written.
Task exchange_errors_and_tokens(App& app, TickContext& tick);
Task watchlist_statistics(App& app, TickContext& tick);

// ---- logs ----------------------------------------------------------------------------------
// Asks the spot exchanges that hold balances or positions for their prices; the number of
// requests queued (0 leaves the request timer alone).
struct SpotPriceRequests {
  Task task;
  std::size_t queued = 0;
};
SpotPriceRequests spot_price_requests(App& app);
// Copies the accounts' new fills into the trade log and completes the fee and profit of
// logged ones; the number of entries appended or completed.
std::size_t ingest_live_fills(App& app);
// The trade log lost entries by retention: the financial-results checkpoint starts over.
void trade_log_history_changed(App& app);
// The financial-results checkpoint's upkeep (invalidation and rebuild).
Task finres_upkeep(App& app);
// Every signed-in account's balance valued in stable coins, keyed by exchange and API key.
std::map<core::storage::logs::AccountKey, Decimal> account_equity(const App& app);

// ---- order-book cache ----------------------------------------------------------------------
// Puts the snapshot of every shown order book (both sides non-empty, at most 100 levels a
// side) into the cache under its market; the number captured. Books locked by a stream are
// skipped, never waited for.
std::size_t capture_order_books(App& app, core::storage::caches::OrderBookCache& cache,
                                std::int64_t now_ms);
// The newest 5000 trades of every shown book's cluster engine, oldest first.
void capture_cluster_rings(App& app, core::storage::caches::ClusterRingCache& cache,
                           std::int64_t now_ms);

// ---- end of tick ---------------------------------------------------------------------------
// Takes and clears the change flags that chart panes raise when their drawings (or price
// levels) are edited; true when any pane had one raised.
bool take_drawing_changes(App& app);
bool take_level_changes(App& app);

}  // namespace vantrell::gui::app::tick_steps

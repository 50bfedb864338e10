// The steps whose panes and services are not part of the App yet: nothing to do, no task.
#include "src/gui/app/tick_steps.h"

namespace vantrell::gui::app::tick_steps {

Task order_books(App&, TickContext&) {
  return Task::none();
}
void chart_data(App&, TickContext&) {}
Task conditional_order_moves(App&, TickContext&) {
  return Task::none();
}
Task history_backfill(App&, TickContext&) {
  return Task::none();
}

void account_change_marks(App&, TickContext&) {}
void spot_entry_prices(App&, TickContext&) {}
void account_tables(App&, TickContext&) {}
Task recurring_orders_finish(App&, TickContext&) {
  return Task::none();
}
Task cloud_status(App&, TickContext&) {
  return Task::none();
}
Task local_api_supervision(App&, TickContext&) {
  return Task::none();
}
Task local_api_requests(App&, TickContext&) {
  return Task::none();
}

Task screener_refresh(App&, TickContext&) {
  return Task::none();
}
Task exchange_changes(App&, TickContext&) {
  return Task::none();
}
Task exchange_errors_and_tokens(App&, TickContext&) {
  return Task::none();
}
Task watchlist_statistics(App&, TickContext&) {
  return Task::none();
}

SpotPriceRequests spot_price_requests(App&) {
  return {};
}
std::size_t ingest_live_fills(App&) {
  return 0;
}
void trade_log_history_changed(App&) {}
Task finres_upkeep(App&) {
  return Task::none();
}
std::map<core::storage::logs::AccountKey, Decimal> account_equity(const App&) {
  return {};
}

std::size_t capture_order_books(App&, core::storage::caches::OrderBookCache&, std::int64_t) {
  return 0;
}
void capture_cluster_rings(App&, core::storage::caches::ClusterRingCache&, std::int64_t) {}

bool take_drawing_changes(App&) {
  return false;
}
bool take_level_changes(App&) {
  return false;
}

}  // namespace vantrell::gui::app::tick_steps

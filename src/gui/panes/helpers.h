#pragma once
// Helpers of the trading panes and narrow cells: the exchanges of a link group in the
// order of the user's connections, account-bound records in that order, the market badge,
// and the screener's cell texts. Pure.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/gui/panes/pane.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::panes {

// What the ordering reads of a stored connection.
struct ConnectionRef {
  ExchangeName exchange;
  std::string api_key;
};

// The exchanges of the trading panes in `pane`'s link group (itself included), without
// repeats, ordered by the first connection of each exchange; exchanges without a connection
// last, in the order found. Empty for an unlinked pane.
std::vector<ExchangeName> linked_exchanges(const PaneList& all_panes, const PaneRecord& pane,
                                           const std::vector<ConnectionRef>& connections);

// Orders account-bound records by the position of their connection (same exchange and API
// key); records without one last; equal positions keep their incoming order.
template <typename Record, typename Exchange, typename ApiKey>
void order_by_connection(std::vector<Record>& records,
                         const std::vector<ConnectionRef>& connections, Exchange exchange_of,
                         ApiKey api_key_of) {
  const auto position = [&](const Record& r) {
    for (std::size_t i = 0; i < connections.size(); ++i) {
      if (connections[i].exchange == exchange_of(r) && connections[i].api_key == api_key_of(r)) {
        return i;
      }
    }
    return std::numeric_limits<std::size_t>::max();
  };
  std::vector<std::pair<std::size_t, std::size_t>> keys;
  keys.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) keys.emplace_back(position(records[i]), i);
  std::sort(keys.begin(), keys.end());
  std::vector<Record> sorted;
  sorted.reserve(records.size());
  for (const auto& [pos, index] : keys) sorted.push_back(std::move(records[index]));
  records = std::move(sorted);
}

// The market badge: the first character of a label, its colour and its tooltip.
struct MarketBadge {
  std::string letter;
  storage::theme::Color color;
  std::optional<std::string_view> tooltip;
};

MarketBadge market_badge(std::string_view label, const storage::theme::ThemeStyles& theme);

// While alive, market badges on this thread show no tooltip (a financial-results pane sets it
// while it builds its header and body).
class BadgeTooltipsOff {
 public:
  BadgeTooltipsOff();
  ~BadgeTooltipsOff();
  BadgeTooltipsOff(const BadgeTooltipsOff&) = delete;
  BadgeTooltipsOff& operator=(const BadgeTooltipsOff&) = delete;

 private:
  bool previous_;
};
bool badge_tooltips_enabled();

// Screener cells: "59s", "1m01s", "1h01m", "1d01h".
std::string duration_text(std::uint64_t seconds);
// The symbol without a trailing "USDT" when asked and the symbol is longer than four.
std::string_view screener_symbol_text(std::string_view symbol, bool hide_usdt);

}  // namespace vantrell::gui::panes

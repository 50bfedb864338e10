#pragma once
// The stored state of one watchlist pane: its exchange, favourites, sort, filter and columns.
// Every field may be missing (it takes the value a new pane has).
//
//   (
//       exchange: Some((name: Binance, market_type: Spot)),
//       favorites: ["BTCUSDT", "ETHUSDT"],
//       sort: Some((column: Change, descending: true)),
//       filter: (
//           min_change: "", max_change: "", min_volume: "1000000", max_volume: "",
//           min_price: "", max_price: "", quote_asset: Some("USDT"), favorites_only: false,
//       ),
//       columns: (price: true, change: true, volume: true),
//       column_widths: (symbol: 130.0, price: 90.0, change: 90.0, volume: 110.0),
//   )
#include <boost/describe/class.hpp>

#include <optional>
#include <set>
#include <string>

#include "base/serde/record.h"
#include "core/storage/layout/panes/columns.h"
#include "core/storage/layout/panes/sort.h"
#include "core/market/exchange.h"

namespace vantrell::core::storage::layout::panes {

// The bounds are the texts of the filter's input boxes, kept as typed.
struct WatchlistFilter {
  std::string min_change;
  std::string max_change;
  std::string min_volume;
  std::string max_volume;
  std::string min_price;
  std::string max_price;
  std::optional<std::string> quote_asset;  // some empty text is not none
  bool favorites_only = false;
  friend bool operator==(const WatchlistFilter&, const WatchlistFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(WatchlistFilter, (),
                      (min_change, max_change, min_volume, max_volume, min_price, max_price,
                       quote_asset, favorites_only))
inline void serde_record(serde::RecordBuilder<WatchlistFilter>& r) {
  r.name("WatchlistFilter").all_defaulted();
}

struct WatchlistPane {
  std::optional<market::Exchange> exchange;
  std::set<std::string> favorites;  // ascending byte order
  std::optional<WatchlistSort> sort;
  WatchlistFilter filter;
  WatchlistColumnVisibility columns;
  WatchlistColumnWidthsState column_widths;
  friend bool operator==(const WatchlistPane&, const WatchlistPane&) = default;
};
BOOST_DESCRIBE_STRUCT(WatchlistPane, (),
                      (exchange, favorites, sort, filter, columns, column_widths))
inline void serde_record(serde::RecordBuilder<WatchlistPane>& r) {
  r.name("WatchlistPane").all_defaulted();
  // The positional form needs at least the exchange.
  r.field(&WatchlistPane::exchange).optional();
}

}  // namespace vantrell::core::storage::layout::panes

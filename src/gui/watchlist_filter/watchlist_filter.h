#pragma once
// The symbols a watchlist pane shows, before it sorts them: the exchange's symbol records, in
// the exchange's order, that
//   1. are trading,
//   2. contain the search text (blanks trimmed, lower-cased by the full Unicode rules) in
//      their lower-cased symbol text, when the search is not empty,
//   3. have the filter's quote asset (same length, A-Z equal to a-z, other bytes exact), when
//      the filter names one,
//   4. are among the favourites (exact bytes), when favourites-only is on.
// The price, volume and change bounds of the pane's filter are applied elsewhere.
//
//   auto filter = watchlist_symbols_filter(adapter ? adapter->symbols() : {}, search,
//                                          pane.filter, pane.favorites);
//   while (const Symbol* s = filter.next()) rows.push_back(s);
//
// A pane whose exchange has no adapter loaded passes no records and gets nothing.
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/storage/layout/panes/watchlist.h"
#include "core/market/symbol.h"

namespace vantrell::gui::watchlist_filter {

using core::market::Symbol;

class WatchlistSymbolsFilter {
 public:
  WatchlistSymbolsFilter(std::span<const Symbol> symbols, std::string_view search,
                         const core::storage::layout::panes::WatchlistFilter& filter,
                         const std::set<std::string>& favorites);

  // The next record that passes, or null at the end. The records and the favourites must
  // outlive the filter.
  const Symbol* next();

  // At least 0 and at most the number of records not yet visited.
  std::size_t lower_bound() const { return 0; }
  std::size_t upper_bound() const { return symbols_.size() - position_; }

  // Whether one record passes.
  bool passes(const Symbol& symbol) const;

 private:
  std::span<const Symbol> symbols_;
  std::size_t position_ = 0;
  std::string search_;  // trimmed, lower-cased; empty: no search
  std::optional<std::string> quote_;
  bool favorites_only_ = false;
  const std::set<std::string>* favorites_;
};

WatchlistSymbolsFilter watchlist_symbols_filter(std::span<const Symbol> symbols,
                                                std::string_view search,
                                                const core::storage::layout::panes::WatchlistFilter& filter,
                                                const std::set<std::string>& favorites);

}  // namespace vantrell::gui::watchlist_filter

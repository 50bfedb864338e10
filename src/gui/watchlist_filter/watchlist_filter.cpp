#include "src/gui/watchlist_filter/watchlist_filter.h"

#include "base/serde/codecs/blanks.h"
#include "src/gui/labels/labels.h"

namespace vantrell::gui::watchlist_filter {

namespace {

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace

WatchlistSymbolsFilter::WatchlistSymbolsFilter(std::span<const Symbol> symbols,
                                               std::string_view search,
                                               const core::storage::layout::panes::WatchlistFilter& filter,
                                               const std::set<std::string>& favorites)
    : symbols_(symbols),
      search_(labels::unicode_lowercase(serde::trim_unicode_blanks(search))),
      quote_(filter.quote_asset),
      favorites_only_(filter.favorites_only),
      favorites_(&favorites) {}

bool WatchlistSymbolsFilter::passes(const Symbol& symbol) const {
  if (!symbol.trading) return false;
  if (!search_.empty() &&
      labels::unicode_lowercase(symbol.symbol).find(search_) == std::string::npos) {
    return false;
  }
  if (quote_ && !ascii_equal_ignoring_case(symbol.pair.quote, *quote_)) return false;
  if (favorites_only_ && !favorites_->contains(symbol.symbol)) return false;
  return true;
}

const Symbol* WatchlistSymbolsFilter::next() {
  while (position_ < symbols_.size()) {
    const Symbol& s = symbols_[position_++];
    if (passes(s)) return &s;
  }
  return nullptr;
}

WatchlistSymbolsFilter watchlist_symbols_filter(std::span<const Symbol> symbols,
                                                std::string_view search,
                                                const core::storage::layout::panes::WatchlistFilter& filter,
                                                const std::set<std::string>& favorites) {
  return WatchlistSymbolsFilter(symbols, search, filter, favorites);
}

}  // namespace vantrell::gui::watchlist_filter

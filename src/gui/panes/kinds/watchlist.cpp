#include "src/gui/panes/kinds/watchlist.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/format/number_format.h"
#include "core/order_book/view.h"
#include "src/gui/watchlist_filter/watchlist_filter.h"

namespace vantrell::gui::panes {

std::vector<WatchColumn> visible_watch_columns(const WatchColumns& c) {
  std::vector<WatchColumn> v{WatchColumn::Symbol};
  if (c.price) v.push_back(WatchColumn::Price);
  if (c.change) v.push_back(WatchColumn::Change24h);
  if (c.volume) v.push_back(WatchColumn::Volume24h);
  return v;
}

float watch_column_default_width(WatchColumn column) {
  switch (column) {
    case WatchColumn::Symbol:
      return 130;
    case WatchColumn::Price:
      return 90;
    case WatchColumn::Change24h:
      return 90;
    case WatchColumn::Volume24h:
      return 110;
  }
  return 90;
}

float watch_column_width(WatchColumn column, const std::map<WatchColumn, float>& widths) {
  const auto it = widths.find(column);
  return it != widths.end() ? it->second : watch_column_default_width(column);
}

WatchColumns watch_columns_of(const core::layout::panes::WatchlistPane& pane) {
  return WatchColumns{pane.columns.price, pane.columns.change, pane.columns.volume};
}

WatchSort watch_sort_of(const core::layout::panes::WatchlistPane& pane) {
  using core::layout::panes::WatchlistSortColumn;
  if (!pane.sort) return WatchSort{};
  WatchSort out;
  out.direction =
      pane.sort->descending ? WatchSortDirection::Descending : WatchSortDirection::Ascending;
  switch (pane.sort->column) {
    case WatchlistSortColumn::Change:
      out.key = WatchSortKey::Change24h;
      break;
    case WatchlistSortColumn::Volume:
      out.key = WatchSortKey::Volume24h;
      break;
    case WatchlistSortColumn::Price:
      out.key = WatchSortKey::Price;
      break;
  }
  return out;
}

float watch_column_width(WatchColumn column, const core::layout::panes::WatchlistPane& pane) {
  const auto& w = pane.column_widths;
  switch (column) {
    case WatchColumn::Symbol:
      return w.symbol;
    case WatchColumn::Price:
      return w.price;
    case WatchColumn::Change24h:
      return w.change;
    case WatchColumn::Volume24h:
      return w.volume;
  }
  return watch_column_default_width(column);
}

core::layout::panes::WatchlistSortColumn watch_sort_column(WatchSortKey key) {
  using core::layout::panes::WatchlistSortColumn;
  switch (key) {
    case WatchSortKey::Change24h:
      return WatchlistSortColumn::Change;
    case WatchSortKey::Volume24h:
      return WatchlistSortColumn::Volume;
    case WatchSortKey::Price:
      return WatchlistSortColumn::Price;
  }
  return WatchlistSortColumn::Change;
}

std::optional<WatchSortKey> watch_sort_key(WatchColumn column) {
  switch (column) {
    case WatchColumn::Symbol:
      return std::nullopt;
    case WatchColumn::Price:
      return WatchSortKey::Price;
    case WatchColumn::Change24h:
      return WatchSortKey::Change24h;
    case WatchColumn::Volume24h:
      return WatchSortKey::Volume24h;
  }
  return std::nullopt;
}

std::string watch_header_title(WatchColumn column, Language language, const WatchSort& sort) {
  const bool en = language == Language::English;
  std::string title;
  switch (column) {
    case WatchColumn::Symbol:
      title = en ? "Symbol" : "Тикер";
      break;
    case WatchColumn::Price:
      title = en ? "Price" : "Цена";
      break;
    case WatchColumn::Change24h:
      title = en ? "24h %" : "24ч %";
      break;
    case WatchColumn::Volume24h:
      title = en ? "24h Vol $" : "24ч Объём $";
      break;
  }
  const auto key = watch_sort_key(column);
  if (key && *key == sort.key) {
    if (sort.direction == WatchSortDirection::Ascending) title += " ↑";
    if (sort.direction == WatchSortDirection::Descending) title += " ↓";
  }
  return title;
}

WatchRowCells watch_row_cells(std::string_view symbol, const std::optional<Stats24h>& stats,
                              const std::set<std::string>& favorites, bool compact_prices) {
  WatchRowCells cells;
  const bool favorite = favorites.contains(std::string(symbol));
  cells.star = favorite ? "★" : "☆";
  cells.star_color = favorite ? CellColor::Accent : CellColor::Muted;
  if (!stats) {
    cells.price = cells.change = cells.volume = "—";
    cells.change_color = CellColor::Muted;
    return cells;
  }
  cells.price = stats->last_price.normalize().to_string();
  if (compact_prices) cells.price = core::format::compact_small_price_text(cells.price);
  Decimal change = stats->change_pct.round_dp(2, RoundingMode::HalfEven).rescale(2);
  if (change.is_zero()) change = change.abs();  // no "-0.00"
  std::string change_text;
  if (!change.is_negative()) change_text += '+';
  change_text += change.to_string();
  change_text += '%';
  cells.change = std::move(change_text);
  cells.change_color = change.is_negative() ? CellColor::Short : CellColor::Long;
  cells.volume = core::order_book::format_compact_volume(stats->quote_volume, 0);
  return cells;
}

std::vector<const WatchlistRow*> watch_filtered_rows(const WatchlistContent& w) {
  const watchlist_filter::WatchlistSymbolsFilter filter =
      watchlist_filter::watchlist_symbols_filter({}, w.search_text, w.state.filter,
                                                 w.state.favorites);
  std::vector<const WatchlistRow*> out;
  for (const WatchlistRow& row : w.rows) {
    if (filter.passes(row.symbol)) out.push_back(&row);
  }
  return out;
}

std::optional<std::string> load_more_label(Language language, std::size_t filtered,
                                           std::size_t limit) {
  if (filtered <= limit) return std::nullopt;
  const std::size_t rest = filtered - limit;
  const std::size_t next = std::min(rest, kWatchLoadStep);
  return fmt::format("{} (+{} / {})", language == Language::English ? "Load more" : "Показать ещё",
                     next, rest);
}

std::string_view watch_select_exchange_notice(Language language) {
  return language == Language::English ? "Select an exchange to load tickers"
                                       : "Выберите биржу, чтобы загрузить тикеры";
}

std::string_view watch_no_matches_notice(Language language) {
  return language == Language::English ? "No symbols match the current filters"
                                       : "Под текущие фильтры не попал ни один тикер";
}

}  // namespace vantrell::gui::panes

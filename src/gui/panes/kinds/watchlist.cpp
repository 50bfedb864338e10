#include "src/gui/panes/kinds/watchlist.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/format/number_format.h"
#include "core/order_book/view.h"
#include "src/gui/panes/view_kit.h"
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

WatchColumns watch_columns_of(const core::storage::layout::panes::WatchlistPane& pane) {
  return WatchColumns{pane.columns.price, pane.columns.change, pane.columns.volume};
}

WatchSort watch_sort_of(const core::storage::layout::panes::WatchlistPane& pane) {
  using core::storage::layout::panes::WatchlistSortColumn;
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

float watch_column_width(WatchColumn column, const core::storage::layout::panes::WatchlistPane& pane) {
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

core::storage::layout::panes::WatchlistSortColumn watch_sort_column(WatchSortKey key) {
  using core::storage::layout::panes::WatchlistSortColumn;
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

namespace {

const Color& cell_color(CellColor c, const storage::theme::Palette& p) {
  switch (c) {
    case CellColor::Primary:
      return p.text_primary;
    case CellColor::Muted:
      return p.text_muted;
    case CellColor::Long:
      return p.long_;
    case CellColor::Short:
      return p.short_;
    case CellColor::Accent:
      return p.accent;
  }
  return p.text_primary;
}

void emit_watch(std::vector<PaneMessage>& out, WatchlistMessage m) {
  out.push_back(pane_message::Content{content_message::Watchlist{std::move(m)}});
}

}  // namespace

void draw_watchlist_body(const WatchlistContent& w, const BodyView& view) {
  const Box area = to_box(view.area);
  DrawContext& ctx = view.ctx;
  const bool interactive = view.interactive;
  std::vector<PaneMessage>& out = view.out;
  using namespace watchlist_message;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const auto& p = ctx.theme.palette;
  const float s = ctx.scale;
  if (!w.state.exchange) {
    notice(draw, ctx, area, watch_select_exchange_notice(ctx.language));
    return;
  }
  const WatchSort sort = watch_sort_of(w.state);
  const std::vector<WatchColumn> columns = visible_watch_columns(watch_columns_of(w.state));
  const float row_h = kWatchRowHeight * s;
  widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 12.0f});

  // Header row.
  const float header_y = area.min.y + 2 * s;
  float x = area.min.x + (6 + kWatchStarGap) * s;
  for (WatchColumn c : columns) {
    ImGui::PushID(static_cast<int>(c));
    const float stored = watch_column_width(c, w.state);
    const float width = stored * s;
    const auto key = watch_sort_key(c);
    if (header_cell(draw, watch_header_title(c, ctx.language, sort), ImVec2(x, header_y),
                    ImVec2(width, row_h), c != WatchColumn::Symbol, key.has_value(), ctx,
                    interactive)) {
      emit_watch(out, SortBy{static_cast<std::uint8_t>(*key)});
    }
    x += width;
    if (auto next = resize_handle("resize", ImVec2(x, header_y), row_h, stored, ctx, interactive)) {
      emit_watch(out, ResizeColumn{static_cast<std::uint8_t>(c), *next});
    }
    x += 5 * s;
    ImGui::PopID();
  }

  const Box list{ImVec2(area.min.x, header_y + row_h + 2 * s + 2 * s), area.max};
  if (list.height() <= 0) return;
  const std::vector<const WatchlistRow*> filtered = watch_filtered_rows(w);
  if (filtered.empty()) {
    notice(draw, ctx, list, watch_no_matches_notice(ctx.language));
    return;
  }
  const std::size_t shown = std::min(filtered.size(), w.row_limit);
  const auto more = load_more_label(ctx.language, filtered.size(), w.row_limit);

  ImGui::SetCursorScreenPos(list.min);
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 4 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("watchlist-rows", ImVec2(list.width(), list.height()), false);
  ImDrawList* rows = ImGui::GetWindowDrawList();
  const float row_w = ImGui::GetContentRegionAvail().x;
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(shown), row_h);
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const WatchlistRow& row = *filtered[static_cast<std::size_t>(i)];
      const std::string& symbol = row.symbol.symbol;
      const WatchRowCells cells =
          watch_row_cells(symbol, row.stats, w.state.favorites, ctx.compact_table_prices);
      const ImVec2 min = ImGui::GetCursorScreenPos();
      const ImVec2 max(min.x + row_w, min.y + row_h);
      ImGui::PushID(i);
      // The star first, then the rest of the row as one click area.
      const float star_x = min.x + 6 * s;
      const float after_star = star_x + 28 * s + 5 * s;
      bool row_hovered = false;
      if (interactive) {
        ImGui::SetCursorScreenPos(ImVec2(star_x, min.y));
        if (ImGui::InvisibleButton("star", ImVec2(28 * s, row_h))) {
          emit_watch(out, ToggleFavorite{symbol});
        }
        row_hovered = ImGui::IsItemHovered();
        ImGui::SetCursorScreenPos(ImVec2(after_star, min.y));
        if (ImGui::InvisibleButton("row", ImVec2(std::max(max.x - after_star, 1.0f), row_h))) {
          emit_watch(out, Pick{row.symbol});
        }
        row_hovered = row_hovered || ImGui::IsItemHovered();
      }
      if ((w.selected && *w.selected == symbol) || row_hovered) {
        rows->AddRectFilled(min, max, col(p.surface_hover));
      }
      {
        widget::ScopedFont star_font(ctx.fonts, widget::FontKey{.size = 14.0f});
        const ImVec2 ts = ImGui::CalcTextSize(cells.star.c_str());
        rows->AddText(ImVec2(std::floor(star_x + (28 * s - ts.x) * 0.5f),
                             std::floor(min.y + (row_h - ts.y) * 0.5f)),
                      col(cell_color(cells.star_color, p)), cells.star.c_str());
      }
      float cx = after_star;
      for (WatchColumn c : columns) {
        const float width = watch_column_width(c, w.state) * s;
        switch (c) {
          case WatchColumn::Symbol:
            cell_text(rows, symbol, cx, width, min.y, row_h, false, p.text_primary);
            break;
          case WatchColumn::Price:
            cell_text(rows, cells.price, cx, width, min.y, row_h, true, p.text_primary);
            break;
          case WatchColumn::Change24h:
            cell_text(rows, cells.change, cx, width, min.y, row_h, true,
                      cell_color(cells.change_color, p));
            break;
          case WatchColumn::Volume24h:
            cell_text(rows, cells.volume, cx, width, min.y, row_h, true, p.text_muted);
            break;
        }
        cx += width + 5 * s;
      }
      ImGui::PopID();
      ImGui::SetCursorScreenPos(ImVec2(min.x, max.y));
      ImGui::Dummy(ImVec2(row_w, 0));
    }
  }
  clipper.End();
  if (more) {
    const auto& t = ctx.theme;
    ImGui::Dummy(ImVec2(0, 6 * s));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10 * s, 6 * s));
    ImGui::PushStyleColor(ImGuiCol_Button, v4(t[StyleKey::ButtonsSecondaryBackground]));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                          v4(t[StyleKey::ButtonsSecondaryHoveredBackground]));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive,
                          v4(t[StyleKey::ButtonsSecondaryPressedBackground]));
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t[StyleKey::ButtonsSecondaryText]));
    ImGui::PushStyleColor(ImGuiCol_Border, v4(t[StyleKey::ButtonsSecondaryBorder]));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, std::max(1.0f, s));
    // The secondary style's border frames the button at rest, not only under the cursor.
    if (ImGui::Button(more->c_str(), ImVec2(std::max(row_w, 1.0f), 0)) && interactive) {
      emit_watch(out, LoadMore{});
    }
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar();
    ImGui::Dummy(ImVec2(0, 6 * s));
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
}

}  // namespace vantrell::gui::panes

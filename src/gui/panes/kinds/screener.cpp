#include "src/gui/panes/kinds/screener.h"

#include <fmt/format.h>

#include <boost/describe/enum_to_string.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <tuple>
#include <type_traits>

#include "base/time/format.h"
#include "core/order_book/view.h"
#include "src/gui/panes/kinds/screener_rows.h"
#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

namespace {

using A = Align;
constexpr std::optional<std::uint8_t> kNone = std::nullopt;

constexpr std::array<ScreenerColumn, 8> kRude = {{
    {0, "Time", "Время", 70, A::Left, 0},
    {1, "Src", "Ист.", 56, A::Left, kNone},
    {2, "Symbol", "Тикер", 130, A::Left, 1},
    {3, "Exchange", "Биржа", 360, A::Left, 5},
    {4, "Tags", "Теги", 130, A::Left, kNone},
    {5, "Spread", "Спред", 70, A::Right, 4},
    {6, "Vol/min$", "Объём/мин$", 90, A::Right, 2},
    {7, "Pnl/min$", "Pnl/мин$", 90, A::Right, 3},
}};

constexpr std::array<ScreenerColumn, 16> kDensity = {{
    {0, "Time", "Время", 70, A::Left, 0},
    {1, "Exch", "Бир.", 80, A::Left, kNone},
    {2, "Symbol", "Тикер", 130, A::Left, 1},
    {3, "Side", "Сторона", 46, A::Left, kNone},
    {4, "Price", "Цена", 90, A::Right, kNone},
    {5, "Init $", "Нач. $", 90, A::Right, 2},
    {6, "Curr $", "Тек. $", 90, A::Right, 3},
    {7, "Avg $", "Средн. $", 90, A::Right, kNone},
    {8, "Eaten %", "Съедено %", 70, A::Right, 4},
    {9, "Dist %", "Дист. %", 70, A::Right, 5},
    {10, "Lifetime", "Жизнь", 70, A::Right, 6},
    {11, "Status", "Статус", 70, A::Left, kNone},
    {12, "Touch", "Касания", 56, A::Right, 7},
    {13, "Event", "Событие", 80, A::Left, kNone},
    {14, "Trade qty", "Кол-во сделки", 70, A::Right, kNone},
    {15, "Prev life", "Пред. жизнь", 70, A::Right, kNone},
}};

constexpr std::array<ScreenerColumn, 6> kPrints = {{
    {0, "Time", "Время", 70, A::Left, 0},
    {1, "Symbol", "Тикер", 110, A::Left, 1},
    {2, "Exchange", "Биржа", 130, A::Left, kNone},
    {3, "Side", "Сторона", 55, A::Left, kNone},
    {4, "Vol$", "Объём$", 90, A::Right, 2},
    {5, "Prints", "Принты", 80, A::Right, 3},
}};

// "InitialNotional" -> "initial_notional": a stored column's field name in the visibility and
// width records.
std::string snake_case(std::string_view camel) {
  std::string out;
  for (char c : camel) {
    if (std::isupper(static_cast<unsigned char>(c))) {
      if (!out.empty()) out += '_';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

// The member of type M named `name`, or none.
template <class M, class S>
std::optional<M> member_named(const S& record, std::string_view name) {
  std::optional<M> out;
  boost::mp11::mp_for_each<boost::describe::describe_members<S, boost::describe::mod_public>>(
      [&](auto D) {
        using T = std::remove_cvref_t<decltype(record.*D.pointer)>;
        if constexpr (std::is_same_v<T, M>) {
          if (name == D.name) out = record.*D.pointer;
        }
      });
  return out;
}

template <class Id>
std::string field_name(Id id) {
  return snake_case(boost::describe::enum_to_string(id, ""));
}

// The visible columns of one table from its stored order and visibility flags.
template <class Id, class Visibility>
std::vector<std::uint8_t> visible_columns(const std::vector<Id>& order,
                                          const Visibility& visibility, std::size_t count) {
  std::vector<std::uint8_t> keys;
  auto add = [&](std::uint8_t key) {
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
    keys.push_back(key);
  };
  for (Id id : order) {
    if (static_cast<std::size_t>(id) < count) add(static_cast<std::uint8_t>(id));
  }
  for (std::size_t k = 0; k < count; ++k) add(static_cast<std::uint8_t>(k));
  std::vector<std::uint8_t> shown;
  for (std::uint8_t key : keys) {
    // A column without a flag (the symbol column) always shows.
    if (member_named<bool>(visibility, field_name(static_cast<Id>(key))).value_or(true)) {
      shown.push_back(key);
    }
  }
  return shown;
}

std::string fixed(const Decimal& v, std::uint32_t places) {
  return v.round_dp(places, RoundingMode::HalfEven).rescale(places).to_string();
}

}  // namespace

std::span<const ScreenerColumn> screener_columns(ScreenerMode mode) {
  switch (mode) {
    case ScreenerMode::Rude:
      return kRude;
    case ScreenerMode::Density:
      return kDensity;
    case ScreenerMode::Prints:
      return kPrints;
  }
  return {};
}

ScreenerMode screener_mode_of(const core::storage::layout::screener::ScreenerPane& pane) {
  using core::storage::layout::screener::ScreenerMode;
  switch (pane.mode) {
    case ScreenerMode::Rude:
      return panes::ScreenerMode::Rude;
    case ScreenerMode::Density:
      return panes::ScreenerMode::Density;
    case ScreenerMode::Prints:
      return panes::ScreenerMode::Prints;
  }
  return panes::ScreenerMode::Density;
}

std::vector<std::uint8_t> visible_screener_columns(const core::storage::layout::screener::ScreenerPane& pane,
                                                   ScreenerMode mode) {
  switch (mode) {
    case ScreenerMode::Rude:
      return visible_columns(pane.column_order, pane.columns, kRude.size());
    case ScreenerMode::Density:
      return visible_columns(pane.density.column_order, pane.density.columns, kDensity.size());
    case ScreenerMode::Prints: {
      // The prints table never shows the batches-by-prints column.
      auto keys = visible_columns(pane.prints_column_order, pane.prints_columns, kPrints.size());
      std::erase(keys, static_cast<std::uint8_t>(core::storage::layout::screener::PrintsColumnId::Prints));
      return keys;
    }
  }
  return {};
}

float screener_column_width(const core::storage::layout::screener::ScreenerPane& pane, ScreenerMode mode,
                            std::uint8_t key) {
  const ScreenerColumn* column = screener_column(mode, key);
  if (column == nullptr) return 0;
  std::optional<float> stored;
  switch (mode) {
    case ScreenerMode::Rude:
      stored = member_named<float>(pane.column_widths,
                                   field_name(static_cast<core::records::ColumnId>(key)));
      break;
    case ScreenerMode::Density:
      stored = member_named<float>(
          pane.density.column_widths,
          field_name(static_cast<core::storage::layout::screener::DensityColumnId>(key)));
      break;
    case ScreenerMode::Prints:
      stored =
          member_named<float>(pane.prints_column_widths,
                              field_name(static_cast<core::storage::layout::screener::PrintsColumnId>(key)));
      break;
  }
  return stored.value_or(column->width);
}

ScreenerSortState screener_sort_of(const core::storage::layout::screener::ScreenerPane& pane,
                                   ScreenerMode mode) {
  const auto order = [](bool descending) {
    return descending ? SortOrder::Descending : SortOrder::Ascending;
  };
  // The stored sort columns are numbered as the tables' sort keys.
  switch (mode) {
    case ScreenerMode::Rude:
      return {static_cast<std::uint8_t>(pane.sort.column), order(pane.sort.descending)};
    case ScreenerMode::Density:
      return {static_cast<std::uint8_t>(pane.density.sort.column),
              order(pane.density.sort.descending)};
    case ScreenerMode::Prints:
      return {static_cast<std::uint8_t>(pane.prints_sort.column),
              order(pane.prints_sort.descending)};
  }
  return {};
}

const ScreenerColumn* screener_column(ScreenerMode mode, std::uint8_t key) {
  const auto columns = screener_columns(mode);
  return key < columns.size() ? &columns[key] : nullptr;
}

float column_width(const ScreenerColumn& column, const std::map<std::uint8_t, float>& widths) {
  const auto it = widths.find(column.key);
  return it != widths.end() ? it->second : column.width;
}

std::string screener_header_title(const ScreenerColumn& column, Language language,
                                  std::uint8_t sort_key, SortOrder order) {
  std::string title(language == Language::English ? column.en : column.ru);
  if (column.sort_key && *column.sort_key == sort_key) {
    title += order == SortOrder::Descending ? " ↓" : " ↑";
  }
  return title;
}

std::string normalized_symbol_key(std::string_view symbol) {
  std::string key;
  key.reserve(symbol.size());
  for (char c : symbol) {
    if (c >= 'a' && c <= 'z') {
      key.push_back(static_cast<char>(c - 'a' + 'A'));
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      key.push_back(c);
    }
  }
  return key;
}

std::string signal_time_text(DateTime ts, std::int32_t offset_seconds) {
  const auto moved = ts.checked_add(TimeDelta::seconds(offset_seconds));
  return format_date_time(moved.value_or(ts), "%H:%M:%S");
}

std::string activity_tags_text(std::span<const ActivityTag> tags) {
  static constexpr std::string_view kNames[] = {"yorsh", "non-yorsh", "unique", "flat",
                                                "has-futures"};
  std::string text;
  for (ActivityTag tag : tags) {
    if (!text.empty()) text += ',';
    text += kNames[static_cast<std::size_t>(tag)];
  }
  return text;
}

std::string_view density_status_name(DensityStatus status) {
  static constexpr std::string_view kNames[] = {"alive", "reduced", "dead"};
  return kNames[static_cast<std::size_t>(status)];
}

std::string_view density_event_name(DensityEvent event) {
  static constexpr std::string_view kNames[] = {"new",     "update", "touched",
                                                "reduced", "dead",   "reappeared"};
  return kNames[static_cast<std::size_t>(event)];
}

std::string_view book_side_name(core::screener::records::Side side) {
  return side == core::screener::records::Side::Bid ? "bid" : "ask";
}

std::string spread_text(const Decimal& v) {
  return fixed(v, 2) + "%";
}

std::string usd_compact_text(const Decimal& v) {
  std::string out = "$";
  out += core::order_book::format_compact_volume(v, 0);
  return out;
}

std::string eaten_text(const Decimal& v) {
  return fixed(v, 1) + "%";
}

std::string distance_text(const Decimal& v) {
  std::string out = v.is_positive() ? "+" : "";
  out += fixed(v, 2);
  out += '%';
  return out;
}

std::string prints_count_text(std::uint32_t batches, std::uint32_t prints_per_batch) {
  return fmt::format("{}×{}", batches, prints_per_batch);
}

namespace {

void emit_screener(std::vector<PaneMessage>& out, ScreenerMessage m) {
  out.push_back(pane_message::Content{content_message::Screener{std::move(m)}});
}

const Color& tone_color(RowTone tone, const storage::theme::Palette& p) {
  switch (tone) {
    case RowTone::Primary:
      return p.text_primary;
    case RowTone::Secondary:
      return p.text_secondary;
    case RowTone::Muted:
      return p.text_muted;
    case RowTone::Accent:
      return p.accent;
    case RowTone::Danger:
      return p.danger;
    case RowTone::Success:
      return p.success;
    case RowTone::Long:
      return p.long_;
    case RowTone::Short:
      return p.short_;
  }
  return p.text_primary;
}

// The ban sign (a circle and a diagonal in a 24 by 24 box) drawn `size` wide around `center`.
void ban_icon(ImDrawList* draw, ImVec2 center, float size, ImU32 color) {
  const float k = size / 24.0f;
  const float stroke = std::max(1.0f, 2.0f * k);
  draw->AddCircle(center, 10 * k, color, 24, stroke);
  draw->AddLine(ImVec2(center.x + (4.929f - 12) * k, center.y + (4.929f - 12) * k),
                ImVec2(center.x + (19.07f - 12) * k, center.y + (19.071f - 12) * k), color, stroke);
}

// A brash or prints exchange cell: per known exchange its name (in place of its icon) and
// its "S" and "F" badges, 2 apart; the other names as "name·SF" at size 12 in text_muted;
// the items 8 apart, centred on the row and clipped to the cell.
void draw_exchanges_cell(const ScreenerRowView& row, const ScreenerRowCell& cell, ImVec2 at,
                         float width, float height, DrawContext& ctx, bool interactive,
                         std::vector<PaneMessage>& out) {
  const float s = ctx.scale;
  const auto& p = ctx.theme.palette;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(at, ImVec2(at.x + width, at.y + height), true);
  float x = at.x;
  const float badge = 16 * s;
  for (std::size_t i = 0; i < cell.exchanges.size(); ++i) {
    const SignalExchange& e = cell.exchanges[i];
    if (x >= at.x + width) break;
    if (!e.known) {
      const std::string text = signal_exchange_text(e);
      const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
      draw->AddText(ImVec2(x, at.y + (height - ts.y) * 0.5f), col(p.text_muted), text.c_str());
      x += ts.x + 8 * s;
      continue;
    }
    const std::string shown(exchange_display_name(*e.known));
    const ImVec2 ts = ImGui::CalcTextSize(shown.c_str());
    draw->AddText(ImVec2(x, at.y + (height - ts.y) * 0.5f), col(p.text_secondary), shown.c_str());
    x += ts.x;
    ImGui::PushID(static_cast<int>(i));
    for (const auto& [on, letter, market] : {std::tuple{e.spot, "S", ScreenerMarket::Spot},
                                             std::tuple{e.futures, "F", ScreenerMarket::Futures}}) {
      if (!on) continue;
      x += 2 * s;
      ImGui::SetCursorScreenPos(ImVec2(x, at.y + (height - badge) * 0.5f));
      if (draw_market_badge(letter, ctx) && interactive) {
        emit_screener(out,
                      screener_message::OpenSignalMarket{row.id, row.symbol, market, *e.known});
      }
      x += badge;
    }
    ImGui::PopID();
    x += 8 * s;
  }
  draw->PopClipRect();
}

// One screener row at `at`, `width` wide: the 42-unit action box (star, ban icon) and the
// cells, a click area that selects the event.
void draw_screener_row(const ScreenerRowView& row, ImVec2 at, float width, DrawContext& ctx,
                       bool interactive, std::vector<PaneMessage>& out) {
  const float s = ctx.scale;
  const auto& p = ctx.theme.palette;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float h = kScreenerRowHeight * s;
  const float action_w = kScreenerActionColumn * s;
  const ImVec2 max(at.x + width, at.y + h);
  if (row.selected) draw->AddRectFilled(at, max, col(p.surface_hover));

  // Cells: a click area over everything right of the action box.
  const ImVec2 cells_min(at.x + action_w, at.y);
  bool cells_hovered = false;
  if (interactive) {
    ImGui::SetCursorScreenPos(cells_min);
    if (ImGui::InvisibleButton("cells", ImVec2(std::max(max.x - cells_min.x, 1.0f), h))) {
      emit_screener(out, row.select);
    }
    ImGui::SetItemAllowOverlap();  // the exchange cells' badges lie over it
    cells_hovered = ImGui::IsItemHovered();
    if (row.right_press && cells_hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
      emit_screener(out, *row.right_press);
    }
  }
  if (cells_hovered) {
    Color hover = p.surface_hover;
    hover.a *= row.hover_alpha;
    draw->AddRectFilled(cells_min, max, col(hover));
  }
  float x = cells_min.x + 6 * s;
  for (const ScreenerRowCell& cell : row.cells) {
    const float w = cell.width * s;
    if (!cell.exchanges.empty()) {
      draw_exchanges_cell(row, cell, ImVec2(x, at.y), w, h, ctx, interactive, out);
    } else if (cell.badge) {
      // The exchange, then its market badge, centred on the row.
      const ImVec2 ts = ImGui::CalcTextSize(cell.text.c_str());
      const float badge = 16 * s;
      draw->PushClipRect(ImVec2(x, at.y), ImVec2(x + w, at.y + h), true);
      draw->AddText(ImVec2(x, at.y + (h - ts.y) * 0.5f), col(tone_color(cell.tone, p)),
                    cell.text.c_str());
      // The market badge as everywhere else: the spot or futures colour, 11 px, its tooltip.
      ImGui::SetCursorScreenPos(ImVec2(x + ts.x + 2 * s, at.y + (h - badge) * 0.5f));
      (void)draw_market_badge(*cell.badge, ctx);
      draw->PopClipRect();
    } else {
      cell_text(draw, cell.text, x, w, at.y, h, cell.align == Align::Right,
                tone_color(cell.tone, p));
    }
    x += w + 5 * s;
  }

  // Action box: the star and the ban icon, 4 apart, centred.
  const std::string_view star = row.favorite ? kFavoriteStar : kPlainStar;
  ImVec2 star_size;
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 14.0f});
    star_size = ImGui::CalcTextSize(star.data(), star.data() + star.size());
  }
  const float icon = 13 * s;
  const float group = star_size.x + 4 * s + icon;
  const float gx = std::floor(at.x + (action_w - group) * 0.5f);
  const ImVec2 star_min(gx, at.y + (h - star_size.y) * 0.5f);
  const ImVec2 icon_min(gx + star_size.x + 4 * s, at.y + (h - icon) * 0.5f);
  bool ban_hovered = false;
  if (interactive) {
    ImGui::SetCursorScreenPos(star_min);
    if (ImGui::InvisibleButton("star", ImVec2(std::max(star_size.x, 1.0f), star_size.y))) {
      emit_screener(out, row.star);
    }
    ImGui::SetCursorScreenPos(icon_min);
    if (ImGui::InvisibleButton("ban", ImVec2(icon, icon))) emit_screener(out, row.ban);
    ban_hovered = ImGui::IsItemHovered();
  }
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 14.0f});
    draw->AddText(star_min, col(row.favorite ? p.accent : p.text_secondary), star.data(),
                  star.data() + star.size());
  }
  const auto& t = ctx.theme;
  if (ban_hovered && t[StyleKey::IconButtonHoverBackground].a > 0) {
    draw->AddRectFilled(icon_min, ImVec2(icon_min.x + icon, icon_min.y + icon),
                        col(t[StyleKey::IconButtonHoverBackground]), 3 * s);
  }
  ban_icon(draw, ImVec2(icon_min.x + icon * 0.5f, icon_min.y + icon * 0.5f), icon,
           col(row.blacklisted ? p.danger : p.text_secondary));
}

}  // namespace

void draw_screener_body(const ScreenerContent& sc, const BodyView& view) {
  const Box area = to_box(view.area);
  DrawContext& ctx = view.ctx;
  const bool interactive = view.interactive;
  std::vector<PaneMessage>& out = view.out;
  using namespace screener_message;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float s = ctx.scale;
  if (sc.rows.empty()) {
    notice(draw, ctx, area, kWaitingForSignals);
    return;
  }
  const ScreenerMode mode = screener_mode_of(sc.state);
  const ScreenerSortState sort = screener_sort_of(sc.state, mode);
  const float row_h = kScreenerRowHeight * s;
  widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 12.0f});
  ImGui::SetCursorScreenPos(area.min);
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 4 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("screener-table", ImVec2(area.width(), area.height()), false,
                    ImGuiWindowFlags_HorizontalScrollbar);
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float y = origin.y + 2 * s;
  float x = origin.x + (6 + kScreenerActionColumn) * s;
  for (std::uint8_t key : visible_screener_columns(sc.state, mode)) {
    const ScreenerColumn* column = screener_column(mode, key);
    if (column == nullptr) continue;
    ImGui::PushID(key);
    const float stored = screener_column_width(sc.state, mode, key);
    const float width = stored * s;
    if (header_cell(list, screener_header_title(*column, ctx.language, sort.key, sort.order),
                    ImVec2(x, y), ImVec2(width, row_h), column->align == Align::Right,
                    column->sort_key.has_value(), ctx, interactive)) {
      const std::uint8_t by = *column->sort_key;
      switch (mode) {
        case ScreenerMode::Rude:
          emit_screener(out, SortSignals{by});
          break;
        case ScreenerMode::Density:
          emit_screener(out, SortDensity{by});
          break;
        case ScreenerMode::Prints:
          emit_screener(out, SortPrints{by});
          break;
      }
    }
    x += width;
    if (auto next = resize_handle("resize", ImVec2(x, y), row_h, stored, ctx, interactive)) {
      switch (mode) {
        case ScreenerMode::Rude:
          emit_screener(out, ResizeSignalsColumn{key, *next});
          break;
        case ScreenerMode::Density:
          emit_screener(out, ResizeDensityColumn{key, *next});
          break;
        case ScreenerMode::Prints:
          emit_screener(out, ResizePrintsColumn{key, *next});
          break;
      }
    }
    x += 5 * s;
    ImGui::PopID();
  }
  // The rows: at most 500, each drawn by the row view; Density mode skips other kinds.
  const std::vector<std::uint8_t> visible = visible_screener_columns(sc.state, mode);
  const float row_w = std::max(x - origin.x, ImGui::GetContentRegionAvail().x);
  float row_y = y + row_h + 2 * s + 2 * s;
  const std::size_t shown = shown_screener_rows(sc.rows.size());
  for (std::size_t i = 0; i < shown; ++i) {
    auto row =
        screener_row(sc.state, mode, visible, sc.rows[i], ctx.utc_offset_seconds, sc.selected);
    if (!row) continue;
    ImGui::PushID(static_cast<int>(i));
    draw_screener_row(*row, ImVec2(origin.x, row_y), row_w, ctx, interactive, out);
    ImGui::PopID();
    row_y += row_h;
  }
  ImGui::SetCursorScreenPos(ImVec2(origin.x, row_y));
  ImGui::Dummy(ImVec2(x - origin.x, 0));
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);
}

}  // namespace vantrell::gui::panes

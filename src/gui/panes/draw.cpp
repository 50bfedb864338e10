// Drawing of the pane bodies with ImGui.
#include "src/gui/panes/draw.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <tuple>

#include "src/gui/panes/content.h"
#include "src/gui/panes/helpers.h"
#include "src/gui/panes/kinds/deviation_capture.h"
#include "src/gui/panes/kinds/screener.h"
#include "src/gui/panes/kinds/screener_rows.h"
#include "src/gui/panes/kinds/watchlist.h"
#include "src/gui/widget/text_width.h"
#include "src/gui/widget/tooltip.h"

namespace vantrell::gui::panes {

namespace {

using storage::theme::Color;
using storage::theme::StyleKey;

constexpr float kPi = 3.14159265358979f;

ImU32 col(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

struct Box {
  ImVec2 min;
  ImVec2 max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  ImVec2 center() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
  bool contains(ImVec2 p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
};

Box to_box(geometry::Rect r) {
  return Box{ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height)};
}

void centered_text(ImDrawList* draw, DrawContext& ctx, const Box& box, std::string_view text,
                   const Color& color, float size = widget::kDefaultTextSize) {
  widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = size});
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const ImVec2 ts = ImGui::CalcTextSize(begin, end);
  const ImVec2 c = box.center();
  draw->AddText(ImVec2(std::floor(c.x - ts.x * 0.5f), std::floor(c.y - ts.y * 0.5f)), col(color),
                begin, end);
}

// The 24 by 24 line figures of the pane kinds, drawn at `size` around `center`.
void draw_icon(ImDrawList* draw, DrawContext& ctx, PaneIcon icon, ImVec2 center, float size,
               ImU32 color) {
  const float k = size / 24.0f;
  const ImVec2 o(center.x - size * 0.5f, center.y - size * 0.5f);
  const auto at = [&](float x, float y) { return ImVec2(o.x + x * k, o.y + y * k); };
  const float stroke = std::max(1.0f, 2.0f * k);
  switch (icon) {
    case PaneIcon::Strokes: {
      const float lengths[] = {8, 14, 18, 14, 8};
      for (int i = 0; i < 5; ++i) {
        const float y = 4.0f + 4.0f * static_cast<float>(i);
        draw->AddLine(at(3, y), at(3 + lengths[i], y), color, stroke);
      }
      break;
    }
    case PaneIcon::SixStrokes:
      for (int i = 0; i < 6; ++i) {
        const float y = 3.5f + 3.4f * static_cast<float>(i);
        draw->AddLine(at(4, y), at(20, y), color, stroke);
      }
      break;
    case PaneIcon::Axes: {
      draw->AddLine(at(3, 3), at(3, 21), color, stroke);
      draw->AddLine(at(3, 21), at(21, 21), color, stroke);
      const ImVec2 line[] = {at(6, 17), at(10, 12), at(14, 15), at(20, 6)};
      draw->AddPolyline(line, 4, color, ImDrawFlags_None, stroke);
      break;
    }
    case PaneIcon::Star: {
      ImVec2 outer[5], inner[5];
      for (int i = 0; i < 5; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
        const float b = a + kPi / 5;
        outer[i] = at(12 + 10 * std::cos(a), 12.5f + 10 * std::sin(a));
        inner[i] = at(12 + 4.2f * std::cos(b), 12.5f + 4.2f * std::sin(b));
      }
      draw->AddConvexPolyFilled(inner, 5, color);
      for (int i = 0; i < 5; ++i) {
        draw->AddTriangleFilled(outer[i], inner[i], inner[(i + 4) % 5], color);
      }
      break;
    }
    case PaneIcon::Triangle:
      draw->AddTriangleFilled(at(7, 4), at(7, 20), at(20, 12), color);
      break;
    case PaneIcon::Gauge:
      draw->AddCircle(at(12, 12), 9 * k, color, 32, stroke);
      draw->AddLine(at(12, 1), at(12, 5), color, stroke);
      draw->AddLine(at(12, 19), at(12, 23), color, stroke);
      draw->AddLine(at(1, 12), at(5, 12), color, stroke);
      draw->AddLine(at(19, 12), at(23, 12), color, stroke);
      draw->AddCircleFilled(at(12, 12), 2 * k, color);
      break;
    case PaneIcon::Dollar: {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.weight = widget::FontWeight::Bold,
                                                         .size = size * 0.85f / ctx.scale});
      const ImVec2 ts = ImGui::CalcTextSize("$");
      draw->AddText(ImVec2(center.x - ts.x * 0.5f, center.y - ts.y * 0.5f), color, "$");
      break;
    }
  }
}

// The magnifier of the not-found state (50 by 51).
void draw_magnifier(ImDrawList* draw, ImVec2 center, float scale, ImU32 color) {
  const float w = 50 * scale, h = 51 * scale;
  const ImVec2 o(center.x - w * 0.5f, center.y - h * 0.5f);
  const float r = 17 * scale;
  const ImVec2 c(o.x + 20 * scale, o.y + 20 * scale);
  draw->AddCircle(c, r, color, 48, 4 * scale);
  draw->AddLine(ImVec2(c.x + r * 0.72f, c.y + r * 0.72f),
                ImVec2(o.x + w - 2 * scale, o.y + h - 2 * scale), color, 6 * scale);
}

void horizontal_rule(ImDrawList* draw, const Box& box, const Color& color, float scale) {
  draw->AddRectFilled(box.min, ImVec2(box.max.x, box.min.y + std::max(1.0f, scale)), col(color));
}

void draw_chooser(ImDrawList* draw, const Box& area, DrawContext& ctx, bool interactive,
                  std::vector<PaneMessage>& out) {
  const float s = ctx.scale;
  const auto& t = ctx.theme;
  const Box inner{
      ImVec2(area.min.x + kChooserOuterPadding * s, area.min.y + kChooserOuterPadding * s),
      ImVec2(area.max.x - kChooserOuterPadding * s, area.max.y - kChooserOuterPadding * s)};
  if (inner.width() <= 0 || inner.height() <= 0) return;
  const auto rows = chooser_rows();
  const float spacing = kChooserSpacing * s;
  const float column_width = std::min(inner.width(), kChooserMaxWidth * s);
  const float button_h = kChooserButtonHeight * s;
  const float total_h =
      static_cast<float>(rows.size()) * button_h + static_cast<float>(rows.size() - 1) * spacing;
  const float x0 = std::floor(inner.center().x - column_width * 0.5f);
  const float y0 = std::floor(std::max(inner.min.y, inner.center().y - total_h * 0.5f));
  const float button_w = (column_width - spacing) * 0.5f;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const PaneKind kind = rows[r][i];
      const ImVec2 min(x0 + static_cast<float>(i) * (button_w + spacing),
                       y0 + static_cast<float>(r) * (button_h + spacing));
      const ImVec2 max(min.x + button_w, min.y + button_h);
      bool hovered = false, held = false;
      if (interactive) {
        ImGui::SetCursorScreenPos(min);
        ImGui::PushID(static_cast<int>(kind));
        if (ImGui::InvisibleButton("kind", ImVec2(button_w, button_h))) {
          out.push_back(pane_message::Content{content_message::TypeSelection{kind}});
        }
        hovered = ImGui::IsItemHovered();
        held = ImGui::IsItemActive();
        ImGui::PopID();
      }
      const Color& bg = held      ? t[StyleKey::ButtonsSecondaryPressedBackground]
                        : hovered ? t[StyleKey::ButtonsSecondaryHoveredBackground]
                                  : t[StyleKey::ButtonsSecondaryBackground];
      const Color& fg =
          hovered ? t[StyleKey::ButtonsSecondaryHoveredText] : t[StyleKey::ButtonsSecondaryText];
      draw->AddRectFilled(min, max, col(bg), 4 * s);
      draw->AddRect(min, max, col(t[StyleKey::ButtonsSecondaryBorder]), 4 * s, 0,
                    std::max(1.0f, s));
      // A centred column: the icon, 10 apart, the title.
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = kChooserTitleSize});
      const std::string_view title = pane_kind_title(kind, ctx.language);
      const ImVec2 ts = ImGui::CalcTextSize(title.data(), title.data() + title.size());
      const float icon = kChooserIconSize * s;
      const float block = icon + 10 * s + ts.y;
      const float cx = (min.x + max.x) * 0.5f;
      const float top = (min.y + max.y) * 0.5f - block * 0.5f;
      draw_icon(draw, ctx, pane_kind_icon(kind), ImVec2(cx, top + icon * 0.5f), icon,
                col(t.palette.text_primary));
      draw->AddText(ImVec2(std::floor(cx - ts.x * 0.5f), std::floor(top + icon + 10 * s)), col(fg),
                    title.data(), title.data() + title.size());
    }
  }
}

// A centred notice: size 12, text_muted.
void notice(ImDrawList* draw, DrawContext& ctx, const Box& box, std::string_view text) {
  centered_text(draw, ctx, box, text, ctx.theme.palette.text_muted, 12.0f);
}

ImVec4 v4(const Color& c);

// A column's resize handle: 5 units wide at `at`, `height` high, in the palette's border
// colour. While it is dragged it answers the column's new width (the width when the drag
// began plus the pointer's travel, within 40..800), when that differs from `width`.
std::optional<float> resize_handle(const char* id, ImVec2 at, float height, float width,
                                   DrawContext& ctx, bool interactive) {
  const float s = ctx.scale;
  ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + 5 * s, at.y + height),
                                            col(ctx.theme.palette.border));
  if (!interactive) return std::nullopt;
  ImGui::SetCursorScreenPos(at);
  const ImGuiID handle = ImGui::GetID(id);
  ImGui::InvisibleButton(id, ImVec2(5 * s, std::max(height, 1.0f)));
  if (ImGui::IsItemHovered() || ImGui::IsItemActive()) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
  }
  float& start = ctx.memory.state<float>(handle);
  if (ImGui::IsItemActivated()) start = width;
  if (!ImGui::IsItemActive()) return std::nullopt;
  const float travel = ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0.0f).x / s;
  const float next = std::clamp(start + travel, kMinColumnWidth, kMaxColumnWidth);
  if (next == width) return std::nullopt;
  return next;
}

// A header title cell at size 12 in text_muted; a sortable one is a click area with the
// hover highlight. Returns true when clicked.
bool header_cell(ImDrawList* draw, const std::string& title, ImVec2 min, ImVec2 size, bool right,
                 bool sortable, DrawContext& ctx, bool interactive) {
  bool clicked = false, hovered = false;
  if (sortable && interactive) {
    ImGui::SetCursorScreenPos(min);
    clicked = ImGui::InvisibleButton("title", ImVec2(std::max(size.x, 1.0f), size.y));
    hovered = ImGui::IsItemHovered();
  }
  const ImVec2 max(min.x + size.x, min.y + size.y);
  if (hovered) draw->AddRectFilled(min, max, col(ctx.theme.palette.surface_hover));
  const ImVec2 ts = ImGui::CalcTextSize(title.c_str());
  const float x = right ? max.x - ts.x : min.x;
  draw->PushClipRect(min, max, true);
  draw->AddText(ImVec2(x, min.y + (size.y - ts.y) * 0.5f), col(ctx.theme.palette.text_muted),
                title.c_str());
  draw->PopClipRect();
  return clicked;
}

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

// A text in a cell `width` wide at `x`, centred on the row.
void cell_text(ImDrawList* draw, std::string_view text, float x, float width, float row_y,
               float row_h, bool right, const Color& color) {
  if (text.empty()) return;
  const char* b = text.data();
  const char* e = b + text.size();
  const ImVec2 ts = ImGui::CalcTextSize(b, e);
  const float tx = right ? x + width - ts.x : x;
  draw->PushClipRect(ImVec2(x, row_y), ImVec2(x + width, row_y + row_h), true);
  draw->AddText(ImVec2(tx, row_y + (row_h - ts.y) * 0.5f), col(color), b, e);
  draw->PopClipRect();
}

void emit_watch(std::vector<PaneMessage>& out, WatchlistMessage m) {
  out.push_back(pane_message::Content{content_message::Watchlist{std::move(m)}});
}

void emit_screener(std::vector<PaneMessage>& out, ScreenerMessage m) {
  out.push_back(pane_message::Content{content_message::Screener{std::move(m)}});
}

// The watchlist body: the header (a 33-unit gap over the stars, then each visible column's
// title and resize handle), the rows up to the row limit in a scroll area, and "Load more".
void draw_watchlist_body(const WatchlistContent& w, const Box& area, DrawContext& ctx,
                         bool interactive, std::vector<PaneMessage>& out) {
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
    if (ImGui::Button(more->c_str(), ImVec2(std::max(row_w, 1.0f), 0)) && interactive) {
      emit_watch(out, LoadMore{});
    }
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar();
    ImGui::Dummy(ImVec2(0, 6 * s));
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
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
      const ImVec2 bmin(x + ts.x + 2 * s, at.y + (h - badge) * 0.5f);
      draw->AddRectFilled(bmin, ImVec2(bmin.x + badge, bmin.y + badge), col(p.border), 4 * s);
      const ImVec2 ls = ImGui::CalcTextSize(cell.badge->c_str());
      draw->AddText(ImVec2(std::floor(bmin.x + (badge - ls.x) * 0.5f),
                           std::floor(bmin.y + (badge - ls.y) * 0.5f)),
                    col(p.text_primary), cell.badge->c_str());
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

// The screener table frame: "Waiting for signals…" while no event matches; otherwise the
// header (a 42-unit gap over the action column, then each visible column's title with its
// sort mark and resize handle) over the rows, in a scroll area.
void draw_screener_frame(const ScreenerContent& sc, const Box& area, DrawContext& ctx,
                         bool interactive, std::vector<PaneMessage>& out) {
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

ImVec4 v4(const Color& c) {
  return ImVec4(c.r, c.g, c.b, c.a);
}

void emit_block(std::vector<PaneMessage>& out, OrderBlockMessage m) {
  out.push_back(pane_message::Content{content_message::DeviationCapture{std::move(m)}});
}

// A button in one of the theme's button styles; returns true when pressed (never while
// disabled).
bool styled_button(const char* label, bool primary, bool enabled, DrawContext& ctx) {
  const auto& t = ctx.theme;
  const StyleKey bg =
      primary ? StyleKey::ButtonsPrimaryBackground : StyleKey::ButtonsDangerBackground;
  const StyleKey hover = primary ? StyleKey::ButtonsPrimaryHoveredBackground
                                 : StyleKey::ButtonsDangerHoveredBackground;
  const StyleKey pressed = primary ? StyleKey::ButtonsPrimaryPressedBackground
                                   : StyleKey::ButtonsDangerPressedBackground;
  const StyleKey text =
      enabled
          ? (primary ? StyleKey::ButtonsPrimaryText : StyleKey::ButtonsDangerText)
          : (primary ? StyleKey::ButtonsPrimaryDisabledText : StyleKey::ButtonsDangerDisabledText);
  const StyleKey disabled_bg = primary ? StyleKey::ButtonsPrimaryDisabledBackground
                                       : StyleKey::ButtonsDangerDisabledBackground;
  ImGui::PushStyleColor(ImGuiCol_Button, v4(t[enabled ? bg : disabled_bg]));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, v4(t[enabled ? hover : disabled_bg]));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, v4(t[enabled ? pressed : disabled_bg]));
  ImGui::PushStyleColor(ImGuiCol_Text, v4(t[text]));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10 * ctx.scale, 5 * ctx.scale));
  const bool clicked = ImGui::Button(label) && enabled;
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(4);
  return clicked;
}

void draw_order_block(const PaneRecord& pane, const DeviationCaptureContent& c,
                      const PaneList& all_panes, const Box& area, DrawContext& ctx,
                      bool interactive, std::vector<PaneMessage>& out) {
  using namespace order_block_message;
  const float s = ctx.scale;
  const auto& t = ctx.theme;
  const std::vector<ExchangeName> linked = linked_exchanges(all_panes, pane, ctx.connections);
  ImGui::SetCursorScreenPos(ImVec2(area.min.x + 2 * s, area.min.y + 2 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 4 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2 * s, 2 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(5 * s, 10 * s));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("order-block", ImVec2(area.width() - 4 * s, area.height() - 4 * s), false,
                    ImGuiWindowFlags_AlwaysUseWindowPadding |
                        (interactive ? ImGuiWindowFlags_None : ImGuiWindowFlags_NoInputs));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // The exchange row.
  for (std::size_t i = 0; i < linked.size(); ++i) {
    const ExchangeName e = linked[i];
    if (i > 0) ImGui::SameLine(0, 4 * s);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size(34 * s, 24 * s);
    ImGui::PushID(static_cast<int>(e));
    if (ImGui::InvisibleButton("exchange", size)) emit_block(out, ChooseExchange{e});
    ImGui::PopID();
    const bool chosen =
        std::find(c.exchange_set.begin(), c.exchange_set.end(), e) != c.exchange_set.end();
    const Color& border = chosen ? t.palette.accent : t.palette.danger;
    draw->AddRect(min, ImVec2(min.x + size.x, min.y + size.y), col(border), 4 * s, 0, 1.5f * s);
    const std::string name(core::market::to_string(e).substr(0, 3));
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 11});
    const ImVec2 ts = ImGui::CalcTextSize(name.c_str());
    draw->AddText(ImVec2(min.x + (size.x - ts.x) * 0.5f, min.y + (size.y - ts.y) * 0.5f),
                  col(t.palette.text_primary), name.c_str());
  }
  if (c.form.loaded) {
    const ImVec2 rule = ImGui::GetCursorScreenPos();
    draw->AddRectFilled(
        rule, ImVec2(rule.x + ImGui::GetContentRegionAvail().x, rule.y + std::max(1.0f, s)),
        col(t.palette.border));
    ImGui::Dummy(ImVec2(1, std::max(1.0f, s)));
    const OrderBlockForm form =
        order_block_form(c.form, ctx.language, positive_value_ok, positive_value_ok);
    const float width = std::min(ImGui::GetContentRegionAvail().x, 420 * s);
    const auto row = [&](const char* id, std::string_view label, const ValueText& value,
                         std::optional<std::string> suffix, bool invalid, float row_width) {
      return draw_input_row(InputRowView{.id = id,
                                         .value = value,
                                         .label = std::string(label),
                                         .label_width = 80,
                                         .suffix = std::move(suffix),
                                         .suffix_width = 14,
                                         .editable = form.inputs_editable,
                                         .invalid = invalid},
                            row_width, ctx);
    };
    if (auto r = row("distance", form.distance_label, c.form.distance, "%", form.distance_invalid,
                     width);
        r.edited) {
      emit_block(out, DistanceEdited{*r.edited});
    }
    if (auto r = row("threshold", form.threshold_label, ValueText{c.form.threshold}, "%",
                     form.threshold_invalid, (80 + 80 + 14 + 10) * s);
        r.edited) {
      emit_block(out, ThresholdEdited{std::get<std::string>(*r.edited)});
    }
    if (auto r = row("sync", form.sync_label, c.form.sync_period, "s", form.sync_invalid, width);
        r.edited) {
      emit_block(out, SyncEdited{*r.edited});
    }
    if (auto r = row("volume", form.volume_label, c.form.volume, std::nullopt, form.volume_invalid,
                     width - 85 * s);
        r.edited) {
      emit_block(out, VolumeEdited{*r.edited});
    }
    ImGui::SameLine(0, 5 * s);
    ImGui::SetNextItemWidth(80 * s);
    const std::string units[2] = {std::string(kCoinUnit), c.form.quote};
    if (ImGui::BeginCombo("##unit", form.unit.c_str())) {
      for (const std::string& u : units) {
        if (ImGui::Selectable(u.c_str(), u == form.unit) && form.inputs_editable) {
          emit_block(out, UnitChosen{u});
        }
      }
      ImGui::EndCombo();
    }
    const auto side = [&](const char* label, bool value, const Color& color) {
      ImGui::TextColored(v4(t.palette.text_muted), "%s", label);
      ImGui::SameLine(0, 5 * s);
      ImGui::PushStyleColor(ImGuiCol_CheckMark, v4(color));
      ImGui::PushStyleColor(ImGuiCol_Border, v4(color));
      ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, std::max(1.0f, s));
      bool v = value;
      const bool changed = ImGui::Checkbox((std::string("##") + label).c_str(), &v);
      ImGui::PopStyleVar();
      ImGui::PopStyleColor(2);
      return changed ? std::optional<bool>(v) : std::nullopt;
    };
    if (auto v = side("Buy:", c.form.buy_side, t.palette.long_)) emit_block(out, BuySide{*v});
    ImGui::SameLine(0, 20 * s);
    if (auto v = side("Sell:", c.form.sell_side, t.palette.short_)) emit_block(out, SellSide{*v});
    const std::string button(form.button_text);
    if (styled_button(button.c_str(), form.button_kind == ButtonKind::Primary, form.button_enabled,
                      ctx)) {
      if (c.form.job_running) {
        emit_block(out, Stop{});
      } else {
        emit_block(out, Start{});
      }
    }
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
}

void draw_content(const PaneRecord& pane, const PaneList& all_panes, const Box& area,
                  DrawContext& ctx, bool interactive, std::vector<PaneMessage>& out) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const auto& t = ctx.theme;
  const PaneKind kind = kind_of(pane.content);
  switch (content_state(pane.content)) {
    case ContentState::Chooser:
      draw_chooser(draw, area, ctx, interactive, out);
      return;
    case ContentState::Loading:
      centered_text(draw, ctx, area, kLoadingText, t.palette.text_muted);
      return;
    case ContentState::NotFound:
      draw_magnifier(draw, area.center(), ctx.scale, col(t[StyleKey::PaneNotFoundState]));
      return;
    case ContentState::NotOnSpot:
      centered_text(draw, ctx, area, not_on_spot_text(kind, ctx.language), t.palette.text_muted);
      return;
    case ContentState::SpreadLoading:
      centered_text(draw, ctx, area, kSpreadLoadingText, t.palette.text_muted);
      return;
    case ContentState::Body:
      break;
  }
  if (const auto* c = std::get_if<DeviationCaptureContent>(&pane.content)) {
    draw_order_block(pane, *c, all_panes, area, ctx, interactive, out);
    return;
  }
  if (const auto* w = std::get_if<WatchlistContent>(&pane.content)) {
    draw_watchlist_body(*w, area, ctx, interactive, out);
    return;
  }
  if (const auto* sc = std::get_if<ScreenerContent>(&pane.content)) {
    draw_screener_frame(*sc, area, ctx, interactive, out);
    return;
  }
  // The bodies of the kinds are drawn by their own views; until one is given, the pane shows
  // its loading state under the kind's frame.
  if (kind == PaneKind::OrderBook || kind == PaneKind::Chart || kind == PaneKind::FinRes) {
    horizontal_rule(draw, area, t.palette.border, ctx.scale);
  }
  centered_text(draw, ctx, area, kLoadingText, t.palette.text_muted);
}

void draw_link_picker(const PaneRecord& pane, const PaneList& all_panes, const LinksSettings& links,
                      const Box& body, DrawContext& ctx, std::vector<PaneMessage>& out) {
  const float s = ctx.scale;
  const auto& t = ctx.theme;
  const LinkPicker picker = link_picker(pane, all_panes, links);
  widget::ScopedFont base_font(ctx.fonts, widget::FontKey{});
  const float row_h = std::ceil(ImGui::GetTextLineHeight() * 1.3f);
  float instrument_w = 0;
  {
    widget::ScopedFont small(ctx.fonts, widget::FontKey{.size = kLinkInstrumentSize});
    for (const LinkEntry& e : picker.entries) {
      if (e.instrument_text && !e.instrument_text->empty()) {
        instrument_w = std::max(instrument_w, ImGui::CalcTextSize(e.instrument_text->c_str()).x);
      }
    }
  }
  const float pad = kLinkPickerPadding * s;
  const float label_w = picker.label_width * s;
  const float inner_w = label_w + (instrument_w > 0 ? instrument_w + 5 * s : 0);
  const float box_w = std::min(inner_w + pad * 2 + 3 * s, body.width());
  const float box_h = std::min(kLinkPickerHeight * s, body.height());
  const Box box{body.min, ImVec2(body.min.x + box_w, body.min.y + box_h)};

  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddRectFilled(box.min, box.max, col(t[StyleKey::PaneBackground]), 5 * s);
  draw->AddRect(box.min, box.max, col(t.palette.border), 5 * s, 0, std::max(1.0f, s));

  ImGui::SetCursorScreenPos(box.min);
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 3 * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(pad, pad));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("link-picker", ImVec2(box_w, box_h), false,
                    ImGuiWindowFlags_AlwaysUseWindowPadding);
  ImDrawList* list = ImGui::GetWindowDrawList();
  for (std::size_t i = 0; i < picker.entries.size(); ++i) {
    const LinkEntry& e = picker.entries[i];
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::InvisibleButton("entry", ImVec2(inner_w, row_h))) {
      out.push_back(pane_message::SetLink{e.link});
    }
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    const ImVec2 max(min.x + inner_w, min.y + row_h);
    if (hovered) list->AddRectFilled(min, max, col(t.palette.surface_hover), 3 * s);
    const ImVec2 ls = ImGui::CalcTextSize(e.label.c_str());
    list->AddText(ImVec2(min.x, min.y + (row_h - ls.y) * 0.5f), col(t.palette.text_secondary),
                  e.label.c_str());
    if (e.instrument_text && !e.instrument_text->empty()) {
      widget::ScopedFont small(ctx.fonts, widget::FontKey{.size = kLinkInstrumentSize});
      const ImVec2 is = ImGui::CalcTextSize(e.instrument_text->c_str());
      list->AddText(ImVec2(min.x + label_w, min.y + (row_h - is.y) * 0.5f),
                    col(t.palette.text_muted), e.instrument_text->c_str());
    }
    if (i + 1 < picker.entries.size())
      ImGui::Dummy(ImVec2(0, kLinkPickerSpacing * s - ImGui::GetStyle().ItemSpacing.y));
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(2);

  // A press in the body outside the box closes the picker.
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && body.contains(mouse) &&
      !box.contains(mouse)) {
    out.push_back(pane_message::LinkSelection{false});
  }
}

}  // namespace

void draw_pane_body(std::uint64_t pane_id, const PaneRecord& pane, const PaneList& all_panes,
                    const LinksSettings& links, geometry::Rect area, DrawContext& ctx,
                    std::vector<PaneMessage>& out) {
  if (area.width <= 0 || area.height <= 0) return;
  const Box body = to_box(area);
  ImGui::PushID(static_cast<int>(pane_id & 0x7FFFFFFF));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const widget::BoxStyle frame = pane_frame_style(pane, ctx.theme);
  const float radius = frame.border.radius * ctx.scale;
  if (frame.background) draw->AddRectFilled(body.min, body.max, col(*frame.background), radius);

  draw->PushClipRect(body.min, body.max, true);
  draw_content(pane, all_panes, body, ctx, !pane.link_picker_open, out);
  if (pane.link_picker_open) draw_link_picker(pane, all_panes, links, body, ctx, out);
  draw->PopClipRect();

  if (frame.border.width > 0) {
    draw->AddRect(body.min, body.max, col(frame.border.color), radius, 0,
                  frame.border.width * ctx.scale);
  }

  // Pointer entry and exit.
  const bool hovered = ImGui::IsMouseHoveringRect(body.min, body.max, false) &&
                       ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  bool& was = ctx.memory.state<bool>(ImGui::GetID("pane-hover"));
  if (hovered != was) {
    was = hovered;
    out.push_back(pane_message::Focus{hovered});
  }
  ImGui::PopID();
}

bool draw_market_badge(std::string_view label, DrawContext& ctx) {
  const MarketBadge badge = market_badge(label, ctx.theme);
  const float s = ctx.scale;
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 size(16 * s, 16 * s);
  ImGui::PushID(label.data(), label.data() + label.size());
  const bool pressed = ImGui::InvisibleButton("badge", size);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 max(min.x + size.x, min.y + size.y);
  draw->AddRectFilled(min, max, col(ctx.theme.palette.border), 4 * s);
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 11});
    const ImVec2 ts = ImGui::CalcTextSize(badge.letter.c_str());
    draw->AddText(ImVec2(std::floor(min.x + (size.x - ts.x) * 0.5f),
                         std::floor(min.y + (size.y - ts.y) * 0.5f)),
                  col(badge.color), badge.letter.c_str());
  }
  if (badge.tooltip) widget::delayed_tooltip(ctx.memory, *badge.tooltip);
  ImGui::PopID();
  return pressed;
}

void install_toolkit_text_layout(widget::FontProvider& fonts) {
  widget::set_text_layout([&fonts](std::string_view text, const widget::TextFont& font, float size,
                                   float line_height) {
    widget::FontKey key{.weight = font.weight, .size = size};
    if (const auto* family = std::get_if<std::string>(&font.family)) key.family = *family;
    const widget::FontHandle handle = fonts.font(key);
    const float scale = std::max(fonts.ui_scale(), 0.01f);
    float width = 0;
    if (handle) {
      auto* f = static_cast<ImFont*>(handle.font);
      width =
          f->CalcTextSizeA(f->FontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x /
          scale;
    } else {
      width = 0.6f * size * static_cast<float>(text.size());
    }
    return widget::TextSize{width, size * line_height};
  });
}

}  // namespace vantrell::gui::panes

namespace vantrell::gui::panes {

namespace {

constexpr std::size_t kInputCapacity = 128;

struct InputBuffer {
  std::array<char, kInputCapacity> text{};
  std::string shown;  // the value the buffer was filled from
};

// One text input; returns its new text after an edit.
std::optional<std::string> input(const char* id, const std::string& value, float width,
                                 bool editable, bool invalid, DrawContext& ctx,
                                 bool& middle_pressed) {
  const auto& t = ctx.theme;
  InputBuffer& buffer = ctx.memory.state<InputBuffer>(ImGui::GetID(id));
  if (buffer.shown != value) {
    buffer.shown = value;
    const std::size_t n = std::min(value.size(), kInputCapacity - 1);
    std::copy_n(value.data(), n, buffer.text.data());
    buffer.text[n] = '\0';
  }
  const float s = ctx.scale;
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(5 * s, 5 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, std::max(1.0f, s));
  ImGui::PushStyleColor(
      ImGuiCol_FrameBg,
      ImVec4(t[StyleKey::TextInputBackground].r, t[StyleKey::TextInputBackground].g,
             t[StyleKey::TextInputBackground].b, t[StyleKey::TextInputBackground].a));
  const Color& border = invalid ? t[StyleKey::TextInputError] : t[StyleKey::TextInputBorder];
  ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(border.r, border.g, border.b, border.a));
  const Color& text = t[StyleKey::TextInputText];
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(text.r, text.g, text.b, text.a));
  ImGui::SetNextItemWidth(std::max(width, 1.0f));
  const ImGuiInputTextFlags flags =
      editable ? ImGuiInputTextFlags_None : ImGuiInputTextFlags_ReadOnly;
  const bool changed = ImGui::InputText(id, buffer.text.data(), buffer.text.size(), flags);
  if (editable && ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Middle)) {
    middle_pressed = true;
  }
  ImGui::PopStyleColor(3);
  ImGui::PopStyleVar(2);
  if (!editable || !changed) return std::nullopt;
  buffer.shown = buffer.text.data();
  return buffer.shown;
}

void muted_text(const std::string& text, float width, DrawContext& ctx) {
  const Color& c = ctx.theme.palette.text_muted;
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float h = ImGui::GetFrameHeight();
  ImGui::Dummy(ImVec2(width, h));
  const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
  ImGui::GetWindowDrawList()->AddText(ImVec2(at.x, at.y + (h - ts.y) * 0.5f), col(c), text.c_str());
}

}  // namespace

InputRowResult draw_input_row(const InputRowView& row, float width, DrawContext& ctx) {
  InputRowResult result;
  const float s = ctx.scale;
  const float spacing = 5 * s;
  ImGui::PushID(row.id.c_str());
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(spacing, spacing));
  float room = width;
  if (row.label) room -= row.label_width * s + spacing;
  if (row.suffix) room -= row.suffix_width * s + spacing;
  if (row.label) {
    muted_text(*row.label, row.label_width * s, ctx);
    ImGui::SameLine();
  }
  if (const auto* one = std::get_if<std::string>(&row.value)) {
    if (auto edited =
            input("##value", *one, room, row.editable, row.invalid, ctx, result.middle_pressed)) {
      result.edited = ValueText{*edited};
    }
  } else {
    const auto& pair = std::get<std::pair<std::string, std::string>>(row.value);
    const float half = (room - spacing) * 0.5f;
    if (auto edited = input("##from", pair.first, half, row.editable, row.invalid, ctx,
                            result.middle_pressed)) {
      result.edited = ValueText{std::pair{*edited, pair.second}};
    }
    ImGui::SameLine();
    if (auto edited = input("##to", pair.second, half, row.editable, row.invalid, ctx,
                            result.middle_pressed)) {
      result.edited = ValueText{std::pair{pair.first, *edited}};
    }
  }
  if (row.suffix) {
    ImGui::SameLine();
    muted_text(*row.suffix, row.suffix_width * s, ctx);
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
  return result;
}

}  // namespace vantrell::gui::panes

// The root view of every window: the title bar with its header (tab strip, and in the main
// window the status row) over the active tab's area.
#include <imgui.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "base/debug/debug.h"
#include "base/log/log.h"
#include "src/gui/app/pane_content.h"
#include "src/gui/panes/chrome.h"
#include "src/gui/panes/draw.h"
#include "src/gui/panes/link_picker.h"
#include "src/gui/panes/stored.h"
#include "src/gui/view/colors.h"
#include "src/gui/view/header.h"
#include "src/gui/view/shell_colors.h"
#include "src/gui/view/style.h"
#include "src/gui/view/theme_style.h"
#include "src/gui/view/view.h"

namespace vantrell::gui::view {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::app::view";

void title_bar(const app::App& app, const Frame& f, bool with_header, bool is_main,
               ViewContext& ctx) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 bar_end(f.origin.x + f.size.x, f.origin.y + f.title_height);
  draw->AddRectFilled(f.origin, bar_end, to_u32(f.colors.title_bar));

  // The OS draws its own window buttons on Linux, so the left gap is the minimum.
  const float gap = kMinLeftGap * f.scale;
  if (with_header) {
    float status_width = 0;
    if (is_main) status_width = status_row(app, f, ctx);
    const float left = f.origin.x + gap;
    const float strip_width = f.size.x - gap - status_width - 10.0f * f.scale;
    tab_strip(app, f, left, strip_width, ctx);
  }

  // Hover and double click on the bar (not on an item drawn over it).
  const bool hovered = ImGui::IsMouseHoveringRect(f.origin, bar_end, false) &&
                       ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  auto it = app.windows.find(ctx.window);
  if (it != app.windows.end() && it->second.title_bar_hovered != hovered) {
    ctx.emit(app::Header{app::header::TitleBarHover{ctx.window, hovered}});
  }
  if (hovered && !ImGui::IsAnyItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
    ctx.emit(app::Header{app::header::ToggleMaximize{ctx.window}});
  }
}

std::optional<PreviewTab>& preview_tab_storage() {
  static std::optional<PreviewTab> tab;
  return tab;
}

geometry::Node layout_node(const core::storage::layout::tree::Configuration& node, PreviewTab& out,
                           geometry::PaneId& next_pane, geometry::SplitId& next_split) {
  if (const core::storage::layout::tree::Split* split = node.as_split()) {
    const geometry::SplitId id = next_split++;
    const geometry::Axis axis = split->axis == core::storage::layout::tree::Axis::Horizontal
                                    ? geometry::Axis::Horizontal
                                    : geometry::Axis::Vertical;
    geometry::Node a =
        split->a ? layout_node(*split->a, out, next_pane, next_split)
                 : layout_node(core::storage::layout::tree::Configuration{}, out, next_pane, next_split);
    geometry::Node b =
        split->b ? layout_node(*split->b, out, next_pane, next_split)
                 : layout_node(core::storage::layout::tree::Configuration{}, out, next_pane, next_split);
    return geometry::Node::split(id, axis, split->ratio, std::move(a), std::move(b));
  }
  const geometry::PaneId id = next_pane++;
  const core::storage::layout::tree::Pane* pane = node.pane();
  out.panes.emplace(id, pane ? panes::pane_record_from_stored(*pane) : panes::PaneRecord{});
  return geometry::Node::pane(id);
}

constexpr float kPaneSpacing = 5.0f;
constexpr float kPaneMinSize = 50.0f;
constexpr float kPaneTitleHeight = 26.0f;
constexpr float kPaneTitlePadding = 8.0f;

constexpr float kResizeLeeway = 5.0f;
constexpr float kDragDeadband = 10.0f;
constexpr float kEdgeRatio = 25.0f;

// The grid's outer band under the cursor (Left, Right, Top, Bottom tested in this order).
std::optional<app::pane_grid::GridEdge> edge_zone_at(float width, float height,
                                                     geometry::Point p) {
  using app::pane_grid::GridEdge;
  const float t = std::min(width, height) / kEdgeRatio;
  if (p.y < 0 || p.y >= height || p.x < 0 || p.x >= width) return std::nullopt;
  if (p.x < t) return GridEdge::Left;
  if (p.x > width - t) return GridEdge::Right;
  if (p.y < t) return GridEdge::Top;
  if (p.y > height - t) return GridEdge::Bottom;
  return std::nullopt;
}

geometry::Rect edge_band(app::pane_grid::GridEdge edge, float width, float height) {
  using app::pane_grid::GridEdge;
  const float t = std::min(width, height) / kEdgeRatio;
  switch (edge) {
    case GridEdge::Left:
      return {0, 0, t, height};
    case GridEdge::Right:
      return {width - t, 0, t, height};
    case GridEdge::Top:
      return {0, 0, width, t};
    case GridEdge::Bottom:
      break;
  }
  return {0, height - t, width, t};
}

geometry::Rect region_rect(const geometry::Rect& r, geometry::Region region) {
  switch (region) {
    case geometry::Region::Left:
      return {r.x, r.y, r.width / 2, r.height};
    case geometry::Region::Right:
      return {r.x + r.width / 2, r.y, r.width / 2, r.height};
    case geometry::Region::Top:
      return {r.x, r.y, r.width, r.height / 2};
    case geometry::Region::Bottom:
      return {r.x, r.y + r.height / 2, r.width, r.height / 2};
    case geometry::Region::Center:
      break;
  }
  return r;
}

app::pane_grid::DropRegion drop_region(geometry::Region region) {
  using app::pane_grid::DropRegion;
  switch (region) {
    case geometry::Region::Left:
      return DropRegion::Left;
    case geometry::Region::Right:
      return DropRegion::Right;
    case geometry::Region::Top:
      return DropRegion::Top;
    case geometry::Region::Bottom:
      return DropRegion::Bottom;
    case geometry::Region::Center:
      break;
  }
  return DropRegion::Center;
}

// The pane grid's gestures over the tab area: a press on a split line resizes it, a press on
// a title bar's free part picks the pane up, and the release drops it onto a region of
// another pane or an edge of the grid. Draws the drop highlight and the split highlight.
void pane_grid_input(const geometry::GridLayout& grid, ImVec2 min,
                     const std::vector<geometry::VisiblePane>& visible, bool drag_enabled,
                     const Uuid& tab, const Frame& f, ViewContext& ctx) {
  using geometry::GridAction;
  const ImGuiIO& io = ImGui::GetIO();
  GridAction& action = ctx.memory.state<GridAction>(ImGui::GetID("##pane-grid"));
  const geometry::Point p{io.MousePos.x - min.x, io.MousePos.y - min.y};
  const bool inside = p.x >= 0 && p.y >= 0 && p.x < grid.width && p.y < grid.height &&
                      ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  const float leeway = kResizeLeeway * f.scale;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const auto& styles = *f.styles;
  auto to_screen = [&](const geometry::Rect& r) {
    return std::pair{ImVec2(min.x + r.x, min.y + r.y),
                     ImVec2(min.x + r.x + r.width, min.y + r.y + r.height)};
  };

  if (inside && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !ImGui::IsAnyItemHovered() &&
      action.kind == GridAction::Kind::Idle) {
    if (auto split = drag_enabled ? geometry::split_at(grid, leeway, p) : std::nullopt) {
      action.kind = GridAction::Kind::Resizing;
      action.split = split->first;
      action.axis = split->second;
    } else {
      (void)geometry::pane_at_click(visible, p, drag_enabled, action);
    }
  }

  if (action.kind == GridAction::Kind::Resizing) {
    const auto splits = geometry::visible_split_rects(grid);
    if (auto it = splits.find(action.split); it != splits.end()) {
      const geometry::Rect& r = it->second.region;
      const float ratio =
          action.axis == geometry::Axis::Horizontal ? (p.y - r.y) / r.height : (p.x - r.x) / r.width;
      if (io.MouseDelta.x != 0 || io.MouseDelta.y != 0) {
        ctx.emit(app::Panes{tab, app::pane_grid::Resized{action.split, std::clamp(ratio, 0.0f, 1.0f)}});
      }
    }
    ImGui::SetMouseCursor(action.axis == geometry::Axis::Vertical ? ImGuiMouseCursor_ResizeEW
                                                                  : ImGuiMouseCursor_ResizeNS);
  } else if (action.kind == GridAction::Kind::Idle && inside && drag_enabled &&
             !ImGui::IsAnyItemHovered()) {
    if (auto split = geometry::split_at(grid, leeway, p)) {
      ImGui::SetMouseCursor(split->second == geometry::Axis::Vertical ? ImGuiMouseCursor_ResizeEW
                                                                      : ImGuiMouseCursor_ResizeNS);
      const auto splits = geometry::visible_split_rects(grid);
      const geometry::Rect line = geometry::split_strip(splits.at(split->first), grid.spacing, 0);
      const auto [a, b] = to_screen(line);
      draw->AddRectFilled(a, b, to_u32(styles[storage::theme::StyleKey::PaneGridHoveredSplit]));
    }
  }

  if (action.kind == GridAction::Kind::Dragging) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const float dx = p.x - action.origin.x;
    const float dy = p.y - action.origin.y;
    const bool moved = dx * dx + dy * dy > kDragDeadband * kDragDeadband * f.scale * f.scale;
    const auto edge = edge_zone_at(grid.width, grid.height, p);
    const auto region = edge ? std::nullopt : geometry::drop_region_at(visible, p);
    const auto bg = to_u32(styles[storage::theme::StyleKey::PaneGridHoveredRegionBackground]);
    const auto border = to_u32(styles[storage::theme::StyleKey::PaneGridHoveredRegionBorder]);
    if (edge) {
      const auto [a, b] = to_screen(edge_band(*edge, grid.width, grid.height));
      draw->AddRectFilled(a, b, bg);
      draw->AddRect(a, b, border);
    } else if (region && region->first != action.pane) {
      for (const auto& v : visible) {
        if (v.id != region->first) continue;
        const auto [a, b] = to_screen(region_rect(v.bounds, region->second));
        draw->AddRectFilled(a, b, bg);
        draw->AddRect(a, b, border);
      }
    }
    // The picked pane follows the cursor as an outline.
    for (const auto& v : visible) {
      if (v.id != action.pane) continue;
      auto [a, b] = to_screen(v.bounds);
      a.x += dx, a.y += dy, b.x += dx, b.y += dy;
      draw->AddRect(a, b, to_u32(styles.palette.accent), 0, 0, 2.0f * f.scale);
    }
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
      if (moved && edge) {
        ctx.emit(app::Panes{tab, app::pane_grid::Dropped{action.pane, {std::nullopt, {}, *edge}}});
      } else if (moved && region && region->first != action.pane) {
        ctx.emit(app::Panes{tab,
                            app::pane_grid::Dropped{action.pane,
                                                    {region->first, drop_region(region->second), {}}}});
      }
      action = GridAction{};
    }
  }
  if (action.kind == GridAction::Kind::Resizing && ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
    action = GridAction{};
  }
}

// Whether a pane's kind takes part in link groups (and so shows its link indicator).
bool links_of(const panes::PaneRecord& pane) {
  switch (panes::kind_of(pane.content)) {
    case panes::PaneKind::OrderBook:
    case panes::PaneKind::Chart:
    case panes::PaneKind::Watchlist:
    case panes::PaneKind::RecurringOrders:
    case panes::PaneKind::DeviationCapture:
    case panes::PaneKind::Screener:
      return true;
    default:
      return false;
  }
}

// The instrument a trading pane shows, as its title bar names it: "<Exchange> BASE/QUOTE".
std::optional<std::string> instrument_text(const panes::PaneRecord& pane) {
  auto text = [](core::market::ExchangeName exchange, const core::market::SymbolPair& pair)
      -> std::optional<std::string> {
    if (pair.base.empty()) return std::nullopt;
    return std::string(core::market::to_string(exchange)) + "  " + pair.base + "/" + pair.quote;
  };
  if (const auto* b = std::get_if<panes::OrderBookContent>(&pane.content)) return text(b->exchange, b->symbol);
  if (const auto* c = std::get_if<panes::ChartContent>(&pane.content)) return text(c->exchange, c->symbol);
  if (const auto* r = std::get_if<panes::RecurringOrdersContent>(&pane.content)) {
    return text(r->exchange, r->symbol);
  }
  return std::nullopt;
}

// The link indicator: the link id in its box for a linked pane, else a small chain link; a
// press opens or closes the pane's link picker. Returns its width.
float link_indicator(const panes::PaneRecord& pane, ImVec2 left_mid, const Frame& f,
                     widget::FontProvider& fonts, std::vector<panes::PaneMessage>& out) {
  const float s = f.scale;
  const auto& p = f.styles->palette;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float side = pane.link ? 20.0f * s : 20.0f * s;
  const ImVec2 min(left_mid.x, left_mid.y - side * 0.5f);
  const ImVec2 max(min.x + side, min.y + side);
  ImGui::SetCursorScreenPos(min);
  if (ImGui::InvisibleButton("##link", ImVec2(side, side))) {
    out.push_back(panes::pane_message::LinkSelection{!pane.link_picker_open});
  }
  const bool hovered = ImGui::IsItemHovered();
  if (pane.link) {
    draw->AddRectFilled(min, max, to_u32(hovered ? p.surface_hover : p.accent), 4.0f * s);
    widget::ScopedFont font(fonts, widget::FontKey{.size = 11.0f});
    const ImVec2 ts = ImGui::CalcTextSize(pane.link->c_str());
    draw->AddText(ImVec2(min.x + (side - ts.x) * 0.5f, min.y + (side - ts.y) * 0.5f),
                  to_u32(p.text_primary), pane.link->c_str());
  } else {
    // Two interlocked rounded links, 10 by 10 in the box's middle.
    const ImU32 c = to_u32(hovered ? p.text_primary : p.text_secondary);
    const ImVec2 o(min.x + 5.0f * s, min.y + 5.0f * s);
    const float t = 1.4f * s;
    draw->AddRect(o, ImVec2(o.x + 6.0f * s, o.y + 6.0f * s), c, 2.0f * s, 0, t);
    draw->AddRect(ImVec2(o.x + 4.0f * s, o.y + 4.0f * s), ImVec2(o.x + 10.0f * s, o.y + 10.0f * s), c,
                  2.0f * s, 0, t);
  }
  return side;
}

// The buttons on the right of a pane's title bar, right to left: close, maximise (restore
// while maximised), split below, split right. Returns the left edge they leave free.
float title_buttons(geometry::Rect bar, bool maximized, bool only_pane, const Frame& f,
                    std::vector<panes::PaneMessage>& out) {
  namespace pm = panes::pane_message;
  const float s = f.scale;
  const float side = 16.0f * s;
  const float gap = 4.0f * s;
  float x = bar.x + bar.width - kPaneTitlePadding * s - side;
  const float y = bar.y + (bar.height - side) * 0.5f;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const auto& p = f.styles->palette;
  auto button = [&](const char* id, auto&& figure, std::optional<panes::PaneMessage> message,
                    const char* tip) {
    const ImVec2 min(x, y);
    const ImVec2 max(x + side, y + side);
    ImGui::SetCursorScreenPos(min);
    const bool pressed = ImGui::InvisibleButton(id, ImVec2(side, side));
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
      draw->AddRectFilled(min, max, to_u32((*f.styles)[storage::theme::StyleKey::IconButtonHoverBackground]),
                          3.0f * s);
      ImGui::SetTooltip("%s", tip);
    }
    figure(min, max, to_u32(hovered ? p.text_primary : p.text_secondary));
    if (pressed && message) out.push_back(std::move(*message));
    x -= side + gap;
  };
  const float t = 1.5f * s;
  const float in = 3.5f * s;
  // The only pane of a tab is not removed: closing it empties it.
  button("##close", [&](ImVec2 a, ImVec2 b, ImU32 c) {
    draw->AddLine(ImVec2(a.x + in, a.y + in), ImVec2(b.x - in, b.y - in), c, t);
    draw->AddLine(ImVec2(b.x - in, a.y + in), ImVec2(a.x + in, b.y - in), c, t);
  }, pm::Close{}, only_pane ? "Clear" : "Close");
  button("##maximize", [&](ImVec2 a, ImVec2 b, ImU32 c) {
    if (maximized) {
      draw->AddRect(ImVec2(a.x + in + 2 * s, a.y + in), ImVec2(b.x - in, b.y - in - 2 * s), c, 0, 0, t);
      draw->AddRect(ImVec2(a.x + in, a.y + in + 2 * s), ImVec2(b.x - in - 2 * s, b.y - in), c, 0, 0, t);
    } else {
      draw->AddRect(ImVec2(a.x + in, a.y + in), ImVec2(b.x - in, b.y - in), c, 0, 0, t);
    }
  }, maximized ? panes::PaneMessage{pm::Minimize{}} : panes::PaneMessage{pm::Maximize{}},
         maximized ? "Restore" : "Maximize");
  if (!maximized) {
    button("##split-down", [&](ImVec2 a, ImVec2 b, ImU32 c) {
      draw->AddRect(ImVec2(a.x + in, a.y + in), ImVec2(b.x - in, b.y - in), c, 0, 0, t);
      const float mid = (a.y + b.y) * 0.5f;
      draw->AddLine(ImVec2(a.x + in, mid), ImVec2(b.x - in, mid), c, t);
    }, pm::Split{geometry::Axis::Horizontal}, "Split down");
    button("##split-right", [&](ImVec2 a, ImVec2 b, ImU32 c) {
      draw->AddRect(ImVec2(a.x + in, a.y + in), ImVec2(b.x - in, b.y - in), c, 0, 0, t);
      const float mid = (a.x + b.x) * 0.5f;
      draw->AddLine(ImVec2(mid, a.y + in), ImVec2(mid, b.y - in), c, t);
    }, pm::Split{geometry::Axis::Vertical}, "Split right");
  }
  return x + side;
}

// The pane records the bodies draw from: each pane's stored record as it reads, with its
// link picker and focus.
std::map<geometry::PaneId, panes::PaneRecord> pane_records(const app::PaneGridState& grid) {
  std::map<geometry::PaneId, panes::PaneRecord> out;
  for (const auto& [id, state] : grid.panes) {
    panes::PaneRecord record = panes::pane_record_from_stored(
        core::storage::layout::tree::Pane{state.content, state.link});
    record.link_picker_open = state.link_picker_open;
    record.focused = state.focused;
    out.emplace(id, std::move(record));
  }
  return out;
}

// The active tab's area: the panes of the tab, each with a title bar over its body.
void tab_area(const app::App& app, const Frame& f, ViewContext& ctx) {
  const float s = f.scale;
  const float pad = kBodyPadding * s;
  const ImVec2 min(f.origin.x + pad, f.origin.y + f.title_height + pad);
  const ImVec2 max(f.origin.x + f.size.x - pad, f.origin.y + f.size.y - pad);
  if (max.x <= min.x || max.y <= min.y) return;
  const core::storage::layout::tree::Tab* active = nullptr;
  const app::PaneGridState* pane_grid = nullptr;
  std::map<geometry::PaneId, panes::PaneRecord> records;
  const geometry::Node* root = nullptr;
  if (preview_tab_storage()) {
    root = &preview_tab_storage()->layout;
    records = preview_tab_storage()->panes;
  } else if (const auto* tabs = app::window_tabs(app, ctx.window)) {
    active = active_tab(*tabs);
    pane_grid = active ? app::tab_grid(app, active->id) : nullptr;
    if (pane_grid == nullptr) return;
    root = &pane_grid->root;
    records = pane_records(*pane_grid);
  } else {
    return;
  }
  geometry::GridLayout grid{.root = root,
                            .spacing = kPaneSpacing * s,
                            .min_size = kPaneMinSize * s,
                            .width = max.x - min.x,
                            .height = max.y - min.y};
  const app::AppWindow* window = nullptr;
  if (auto it = app.windows.find(ctx.window); it != app.windows.end()) window = &it->second;
  if (pane_grid != nullptr && pane_grid->maximized) grid.maximized = pane_grid->maximized;
  panes::PaneList all;
  for (const auto& [id, pane] : records) all.push_back(&pane);
  panes::DrawContext dctx{.fonts = ctx.fonts,
                          .memory = ctx.memory,
                          .theme = *f.styles,
                          .language = view_language(app),
                          .scale = s,
                          .compact_table_prices = app.config.general.compact_table_prices,
                          .utc_offset_seconds = app.config.general.timezone.local_minus_utc()};
  std::optional<geometry::Point> cursor;
  if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) {
    const ImVec2 m = ImGui::GetIO().MousePos;
    cursor = geometry::Point{m.x, m.y};
  }
  const bool modal_open = window && window->modal;
  const bool interactive = active != nullptr && !modal_open;
  std::vector<std::pair<geometry::PaneId, panes::PaneMessage>> messages;
  std::vector<geometry::VisiblePane> visible;
  const bool only_pane = records.size() == 1;
  for (const auto& [id, local] : geometry::visible_pane_rects(grid)) {
    const auto it = records.find(id);
    if (it == records.end()) continue;
    const panes::PaneRecord& pane = it->second;
    const geometry::Rect rect{min.x + local.x, min.y + local.y, local.width, local.height};
    const float bar_h = std::min(kPaneTitleHeight * s, rect.height);
    const std::string_view title =
        panes::pane_kind_title(panes::kind_of(pane.content), dctx.language);
    ImVec2 title_size;
    {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
      title_size = ImGui::CalcTextSize(title.data(), title.data() + title.size());
    }
    geometry::TitleBarLayout bar;
    bar.bounds = geometry::Rect{rect.x, rect.y, rect.width, bar_h};
    bar.padded = geometry::Rect{rect.x + kPaneTitlePadding * s, rect.y,
                                std::max(0.0f, rect.width - 2 * kPaneTitlePadding * s), bar_h};
    bar.title = geometry::Rect{bar.padded.x, rect.y + (bar_h - title_size.y) * 0.5f,
                               std::min(title_size.x, bar.padded.width), title_size.y};
    // The same bar in the grid's own coordinates, for the grid's hit tests.
    geometry::TitleBarLayout local_bar = bar;
    for (geometry::Rect* r : {&local_bar.bounds, &local_bar.padded, &local_bar.title}) {
      r->x -= min.x;
      r->y -= min.y;
    }
    visible.push_back(geometry::VisiblePane{id, local, local_bar});
    std::vector<panes::PaneMessage> out;
    panes::PaneChrome chrome;
    chrome.pane = rect;
    chrome.body = geometry::Rect{rect.x, rect.y + bar_h, rect.width, rect.height - bar_h};
    chrome.style = panes::pane_frame_style(pane, *f.styles);
    chrome.style.border.width = 0;  // the body draws the frame's border
    chrome.title_bar = bar;
    chrome.title_bar_style.text = f.styles->palette.text_secondary;
    chrome.draw_title = [&](geometry::Rect at) {
      ImDrawList* draw = ImGui::GetWindowDrawList();
      {
        widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
        draw->AddText(ImVec2(at.x, at.y), to_u32(f.styles->palette.text_secondary), title.data(),
                      title.data() + title.size());
      }
      float x = at.x + at.width + 8.0f * s;
      const float mid = bar.bounds.y + bar.bounds.height * 0.5f;
      if (interactive && links_of(pane)) {
        x += link_indicator(pane, ImVec2(x, mid), f, ctx.fonts, out) + 6.0f * s;
      }
      if (auto text = instrument_text(pane)) {
        ImVec2 size;
        {
          widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
          size = ImGui::CalcTextSize(text->c_str());
          draw->AddText(ImVec2(x, mid - size.y * 0.5f), to_u32(f.styles->palette.text_primary),
                        text->c_str());
        }
        // The market's one-letter badge: S, F, X (Forex) or M (MOEX).
        if (pane_grid != nullptr) {
          if (auto it = pane_grid->panes.find(id); it != pane_grid->panes.end()) {
            if (auto exchange = app::content_exchange(it->second.content)) {
              static constexpr const char* kLetters[] = {"S", "F", "X", "M"};
              ImGui::SetCursorScreenPos(ImVec2(x + size.x + 6.0f * s, mid - 8.0f * s));
              (void)panes::draw_market_badge(kLetters[static_cast<int>(exchange->market_type) & 3], dctx);
            }
          }
        }
      }
    };
    chrome.draw_body = [&](geometry::Rect at) {
      panes::draw_pane_body(id, pane, all, panes::LinksSettings{}, at, dctx, out);
    };
    ImGui::PushID(static_cast<int>(id));
    panes::draw_pane_chrome(chrome, cursor, s);
    if (interactive && bar_h >= 16.0f * s) {
      (void)title_buttons(bar.bounds, grid.maximized.has_value(), only_pane, f, out);
    }
    ImGui::PopID();
    for (auto& m : out) messages.emplace_back(id, std::move(m));
  }
  // The grid's gestures change the tab: not while a dialog is open, and no dragging or
  // resizing while a pane is maximized.
  if (interactive) {
    pane_grid_input(grid, min, visible, !grid.maximized, active->id, f, ctx);
    for (auto& [id, m] : messages) {
      ctx.emit(app::Panes{active->id, app::pane_grid::Pane{id, std::move(m)}});
    }
  }
}

}  // namespace

void set_preview_tab(PreviewTab tab) {
  preview_tab_storage() = std::move(tab);
}
void clear_preview_tab() {
  preview_tab_storage().reset();
}

PreviewTab tab_panes(const core::storage::layout::tree::Tab& tab) {
  PreviewTab out;
  out.panes.clear();
  geometry::PaneId next_pane = 0;
  geometry::SplitId next_split = 1;
  out.layout = layout_node(tab.panes.root, out, next_pane, next_split);
  return out;
}

const core::storage::layout::tree::Tab* active_tab(const core::storage::layout::tree::Tabs& tabs) {
  for (const auto& tab : tabs.tabs) {
    if (tab.id == tabs.active) return &tab;
  }
  return tabs.tabs.empty() ? nullptr : &tabs.tabs.front();
}

namespace {

void window_frame(const app::App& app, bool with_header, bool is_main, bool with_body,
                  ViewContext& ctx) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  constexpr ImGuiWindowFlags kRootFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNavFocus;
  const storage::theme::ThemeStyles& styles = effective_styles(app);
  apply_theme_colors(styles);
  panes::install_toolkit_text_layout(ctx.fonts);
  const ShellColors colors = shell_colors(styles);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec(colors.window_background));
  ImGui::Begin("##root", nullptr, kRootFlags);
  ImGui::PopStyleColor();

  Frame f;
  f.origin = vp->Pos;
  f.size = vp->Size;
  f.scale = ui_scale(app.settings);
  f.title_height = kTitleBarHeight * f.scale;
  f.styles = &styles;
  f.colors = colors;
  title_bar(app, f, with_header, is_main, ctx);
  if (with_body) tab_area(app, f, ctx);
  ImGui::End();
  modal_layer(app, f, ctx);
  if (is_main) {
    toast_overlay(app, f, ctx);
    detached_clock(app, f, ctx);
  }
  tab_drag_preview(app, f, ctx);
}

}  // namespace

float ui_scale(const app::AppSettings& settings) {
  const int percent = std::clamp<int>(settings.scale_percent, 50, 300);
  return static_cast<float>(percent) / 100.0f;
}

void report_render_time(std::chrono::nanoseconds took) {
  if (took <= kSlowRenderThreshold) return;
  VLOG_WARN(kLogTarget, "Slow rendering: {}", debug_text(took));
}

void view(const app::App& app, WindowId window, ViewContext& ctx) {
  const bool is_main = app.main_window && *app.main_window == window;
  if (is_main) {
    const MonotonicInstant start = monotonic_now();
    window_frame(app, app.settings.header, true, true, ctx);
    const MonotonicInstant end = monotonic_now();
    report_render_time(end > start
                           ? std::chrono::duration_cast<std::chrono::nanoseconds>(end - start)
                           : std::chrono::nanoseconds::zero());
    return;
  }
  if (app.windows.contains(window)) {
    window_frame(app, true, false, true, ctx);
    return;
  }
  window_frame(app, false, false, false, ctx);
}

}  // namespace vantrell::gui::view

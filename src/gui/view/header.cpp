#include "src/gui/view/header.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/format.h"
#include "src/gui/labels/header_summary.h"
#include "src/gui/labels/notifications.h"
#include "src/gui/app/tabs_update.h"
#include "src/gui/text/text.h"
#include "src/gui/view/icons.h"
#include "src/gui/view/theme_style.h"
#include "src/gui/widget/context_menu.h"
#include "src/gui/widget/hover_highlight.h"
#include "src/gui/widget/signed_value_label.h"
#include "src/gui/widget/tooltip.h"

namespace vantrell::gui::view {

namespace {

using storage::theme::StyleKey;
using text::TextKey;

constexpr float kIconSize = 16.0f;
constexpr float kIconPadding = 5.0f;
constexpr float kTabPadding = 3.0f;
constexpr float kTabOuterPadding = 2.5f;
constexpr float kTabSpacing = 5.0f;
constexpr float kTabRadius = 3.0f;
constexpr float kDividerHeight = 22.0f;
constexpr float kRowSpacing = 5.0f;
constexpr float kWheelLine = 60.0f;

// The clock: UTC plus the settings' offset, "%H:%M:%S" and 1 to 3 fraction digits.
std::string clock_text(const app::App& app) {
  const auto& g = app.config.general;
  const std::uint8_t digits = std::min<std::uint8_t>(app.settings.millisecond_digits, 3);
  const DateTime now = utc_now() + TimeDelta::seconds(g.timezone.local_minus_utc());
  std::string text = format_date_time(now, "%H:%M:%S");
  if (digits > 0) {
    const std::string millis = format_date_time(now, "%3f");
    text += '.';
    text += millis.substr(0, digits);
  }
  return text;
}

void divider(ImDrawList* draw, float x, const Frame& f) {
  const float h = kDividerHeight * f.scale;
  const float y = f.origin.y + (f.title_height - h) * 0.5f;
  draw->AddRectFilled(ImVec2(x, y), ImVec2(x + std::max(1.0f, f.scale), y + h),
                      to_u32(f.colors.divider));
}

// An icon button whose right edge is at `right`; returns whether it was clicked.
bool icon_button(const char* id, Icon icon, const storage::theme::Color& color, float right,
                 const Frame& f, std::string_view tooltip, ViewContext& ctx) {
  const float side = (kIconSize + 2 * kIconPadding) * f.scale;
  const ImVec2 min(right - side, f.origin.y + (f.title_height - side) * 0.5f);
  ImGui::SetCursorScreenPos(min);
  const bool clicked = ImGui::InvisibleButton(id, ImVec2(side, side));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  if (ImGui::IsItemHovered()) {
    draw->AddRectFilled(min, ImVec2(min.x + side, min.y + side),
                        to_u32((*f.styles)[StyleKey::IconButtonHoverBackground]),
                        kTabRadius * f.scale);
  }
  const float pad = kIconPadding * f.scale;
  draw_icon(draw, icon, ImVec2(min.x + pad, min.y + pad), kIconSize * f.scale, to_u32(color));
  widget::delayed_tooltip(ctx.memory, tooltip);
  return clicked;
}

// What happened this frame that a context menu reacts to, in the order it handles them.
std::vector<widget::MenuEvent> menu_events(ViewContext& ctx) {
  std::vector<widget::MenuEvent> events;
  const ImGuiIO& io = ImGui::GetIO();
  // The window's size, remembered between frames: a change is a resize.
  auto& size = ctx.memory.state<std::optional<ImVec2>>(ImGui::GetID("##menu-window-size"));
  const ImVec2 now = ImGui::GetMainViewport()->Size;
  if (size && (size->x != now.x || size->y != now.y)) {
    events.push_back(widget::MenuEvent::WindowResized);
  }
  size = now;
  if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
    events.push_back(widget::MenuEvent::EscapePressed);
  }
  if (io.MouseClicked[ImGuiMouseButton_Left]) events.push_back(widget::MenuEvent::LeftPress);
  if (io.MouseClicked[ImGuiMouseButton_Right]) events.push_back(widget::MenuEvent::RightPress);
  if (io.MouseReleased[ImGuiMouseButton_Left]) events.push_back(widget::MenuEvent::LeftRelease);
  return events;
}

// The tab's context menu: opens at a right press on the tab, floats over everything and
// closes by the menu's rules; its entries are Rename, Duplicate, Move Right, Move Left, Open in
// new window, one "Move to: " per other window, Close.
void tab_menu(const app::App& app, const Uuid& tab, const geometry::Rect& bounds,
              const std::vector<widget::MenuEvent>& events,
              const Frame& f, ViewContext& ctx) {
  auto& state = ctx.memory.state<widget::ContextMenuState>(ImGui::GetID("##tab-menu"));
  const text::Language lang = view_language();
  const auto& p = f.styles->palette;
  struct Entry {
    std::string label;
    app::HeaderMessage message;
  };
  std::vector<Entry> entries = {
      {std::string(text::text(TextKey::TabMenuRename, lang)), app::header::RenameTab{tab}},
      {std::string(text::text(TextKey::TabMenuDuplicate, lang)), app::header::DuplicateTab{tab}},
      {std::string(text::text(TextKey::TabMenuMoveRight, lang)), app::header::MoveTabRight{tab}},
      {std::string(text::text(TextKey::TabMenuMoveLeft, lang)), app::header::MoveTabLeft{tab}},
      {"Open in new window", app::header::OpenTabWindow{tab}},
  };
  // One "Move to: " entry per other window.
  for (auto& [window, label] : app::move_to_entries(app, ctx.window)) {
    entries.push_back({std::move(label), app::header::MoveTabToWindow{tab, window}});
  }
  entries.push_back({std::string(text::text(TextKey::TabMenuClose, lang)), app::header::CloseTab{tab}});
  std::vector<widget::MenuRowView> rows;
  for (const Entry& e : entries) rows.push_back({e.label, widget::MenuCheck::None});

  geometry::Rect menu_rect;
  if (state.open) {
    // Size the menu first, so that it opens toward the other side of the cursor at an edge.
    std::vector<std::pair<float, float>> sizes;
    {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{});
      for (const auto& r : rows) {
        const ImVec2 ts = ImGui::CalcTextSize(r.label.data(), r.label.data() + r.label.size());
        sizes.emplace_back(ts.x / f.scale, ImGui::GetFontSize() * widget::kMenuLineHeight / f.scale);
      }
    }
    const widget::MenuGeometry g = widget::layout_menu(sizes, false);
    const ImVec2 vp = ImGui::GetMainViewport()->Pos;
    const ImVec2 vs = ImGui::GetMainViewport()->Size;
    const geometry::Point at = widget::context_menu_position(
        {state.position.x - vp.x, state.position.y - vp.y}, {g.width * f.scale, g.height * f.scale},
        {vs.x, vs.y});
    menu_rect = {vp.x + at.x, vp.y + at.y, g.width * f.scale, g.height * f.scale};
    ImGui::SetNextWindowPos(ImVec2(menu_rect.x, menu_rect.y));
    ImGui::SetNextWindowSize(ImVec2(menu_rect.width, menu_rect.height));
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    ImGui::Begin("##tab-menu-overlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    ImGui::SetCursorScreenPos(ImVec2(menu_rect.x, menu_rect.y));
    const auto pressed = widget::draw_menu(rows, p.surface_raised, p.surface_hover, p.text_primary,
                                           ctx.fonts, f.scale);
    ImGui::End();
    if (pressed) ctx.emit(app::Header{entries[*pressed].message});
  }

  std::optional<geometry::Point> cursor;
  if (ImGui::IsMousePosValid()) cursor = geometry::Point{ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y};
  const bool was_open = state.open;
  for (widget::MenuEvent event : events) {
    const widget::MenuEventOutcome out =
        widget::context_menu_overlay_event(state, event, cursor, menu_rect);
    if (!out.captured) (void)widget::context_menu_widget_event(state, event, cursor, bounds);
  }
  if (state.open != was_open || (state.open && ImGui::IsMouseClicked(ImGuiMouseButton_Right))) {
    ctx.memory.request_redraw_at(ctx.memory.now());
  }
}

}  // namespace

float status_row(const app::App& app, const Frame& f, ViewContext& ctx) {
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const auto& s = *f.styles;
  const auto& p = s.palette;
  const text::Language lang = view_language(app);
  const float spacing = kRowSpacing * f.scale;
  const float side = (kIconSize + 2 * kIconPadding) * f.scale;
  const float right = f.origin.x + f.size.x - spacing;
  float x = right;
  const storage::theme::Color icon = s[StyleKey::IconButtonBody];
  // The hover highlight of the clock and the summary: the highlight colour at 0.4 of its
  // opacity.
  storage::theme::Color highlight = s[StyleKey::HeaderTabFocusedBackground];
  highlight.a *= 0.4f;

  // Right to left: version, logs folder, connection, trading lock, notifications, settings.
  if (icon_button("##version", Icon::Info, icon, x, f, text::text(TextKey::HeaderVersion, lang),
                  ctx)) {
    ctx.emit(app::Header{app::header::OpenAbout{}});
  }
  x -= side + spacing;
  if (icon_button("##logs", Icon::LogFile, icon, x, f,
                  text::text(TextKey::HeaderOpenLogsFolder, lang), ctx)) {
    ctx.emit(app::Header{app::header::OpenLogsFolder{}});
  }
  x -= side + spacing;
  // No order-book pane has reported a connection yet.
  if (icon_button("##connection", Icon::Plug, p.text_disabled, x, f,
                  text::text(TextKey::HeaderConnection, lang), ctx)) {
    ctx.emit(app::Header{app::header::ToggleConnections{}});
  }
  x -= side + spacing;
  if (app.config.visibility.trading_locker) {
    const bool enabled = app.config.general.trading_enabled;
    if (icon_button("##lock", enabled ? Icon::LockOpen : Icon::LockClosed,
                    enabled ? icon : s[StyleKey::HeaderIconLockedBody], x, f,
                    text::text(enabled ? TextKey::HeaderLockTrading : TextKey::HeaderUnlockTrading,
                               lang),
                    ctx)) {
      ctx.emit(app::Header{app::header::SetTradingEnabled{!enabled}});
    }
    x -= side + spacing;
  }
  // The bell takes the attention colour while notifications are unread.
  if (icon_button("##notifications", Icon::Bell,
                  labels::notification_history().unread() > 0 ? p.warning : icon, x, f,
                  text::text(TextKey::HeaderNotifications, lang), ctx)) {
    ctx.emit(app::Header{app::header::ToggleNotifications{}});
  }
  x -= side + spacing;
  (void)icon_button("##settings", Icon::Gear, icon, x, f, text::text(TextKey::HeaderSettings, lang),
                    ctx);
  x -= side + spacing;
  divider(draw, x, f);
  x -= spacing;

  // Financial-results summary: the total and the counts of open positions and orders.
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
    // No account data reaches the App yet: the total is zero and there are no open positions
    // or orders to count.
    const labels::HeaderSummary summary =
        labels::header_summary(Decimal(), app.config.panes.tables.positions.filter.hide_below, {}, {});
    const std::string amount_text = summary.amount;
    const std::string positions_text = "P" + std::to_string(summary.positions);
    const std::string orders_text = "L" + std::to_string(summary.orders);
    const char* amount = amount_text.c_str();
    const char* positions = positions_text.c_str();
    const char* orders = orders_text.c_str();
    const storage::theme::Color amount_colour = widget::signed_value_color(s, summary.tone);
    const float gap = 8.0f * f.scale;
    const ImVec2 a = ImGui::CalcTextSize(amount);
    const ImVec2 pz = ImGui::CalcTextSize(positions);
    const ImVec2 o = ImGui::CalcTextSize(orders);
    const float width = a.x + gap + pz.x + gap + o.x;
    x -= width;
    const float y = f.origin.y + (f.title_height - a.y) * 0.5f;
    ImGui::SetCursorScreenPos(ImVec2(x - 3 * f.scale, y - 3 * f.scale));
    ImGui::InvisibleButton("##finres", ImVec2(width + 6 * f.scale, a.y + 6 * f.scale));
    const bool finres_hovered = ImGui::IsItemHovered();
    if (finres_hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ImVec2 hmin = ImGui::GetItemRectMin();
    const ImVec2 hmax = ImGui::GetItemRectMax();
    widget::delayed_tooltip(ctx.memory, text::text(TextKey::HeaderFinRes, lang));
    draw->AddText(ImVec2(x, y), to_u32(amount_colour), amount);
    draw->AddText(ImVec2(x + a.x + gap, y), to_u32(p.text_primary), positions);
    draw->AddText(ImVec2(x + a.x + gap + pz.x + gap, y), to_u32(p.text_primary), orders);
    // The highlight lies over the summary.
    widget::draw_hover_highlight(geometry::Rect{hmin.x, hmin.y, hmax.x - hmin.x, hmax.y - hmin.y},
                                 highlight, f.scale, finres_hovered);
  }
  x -= spacing;
  divider(draw, x, f);
  x -= spacing;

  if (app.settings.show_time) {
    if (app.config.general.clock_detached) {
      x -= 60.0f * f.scale;
    } else {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.family = widget::kVerdanaFamily});
      const std::string text = clock_text(app);
      const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
      x -= ts.x + spacing;
      const float y = f.origin.y + (f.title_height - ts.y) * 0.5f;
      draw->AddText(ImVec2(x, y), to_u32(f.colors.clock), text.c_str());
      // The clock with its 5-pixel right padding, highlighted under the pointer.
      ImGui::SetCursorScreenPos(ImVec2(x, y));
      ImGui::InvisibleButton("##clock", ImVec2(ts.x + spacing, ts.y));
      if (ImGui::IsItemActivated()) ctx.emit(app::Header{app::header::ClockPressed{}});
      if (ImGui::IsItemDeactivated()) ctx.emit(app::Header{app::header::ClockReleased{}});
      const bool clock_hovered = ImGui::IsItemHovered();
      if (clock_hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
      widget::draw_hover_highlight(geometry::Rect{x, y, ts.x + spacing, ts.y}, highlight, f.scale,
                                   clock_hovered);
    }
    x -= spacing;
    divider(draw, x, f);
  }
  return right - x;
}

void detached_clock(const app::App& app, const Frame& f, ViewContext& ctx) {
  const auto& g = app.config.general;
  if (!app.settings.show_time || !g.clock_detached) return;
  const float size = static_cast<float>(std::clamp<int>(g.clock_detached_size, 10, 96));
  widget::ScopedFont font(ctx.fonts, widget::FontKey{.family = widget::kVerdanaFamily, .size = size});
  const std::string text = clock_text(app);
  const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
  const gui::Point at = app::detached_clock_position(g.clock_position, f.size.x);
  ImGui::SetNextWindowPos(ImVec2(f.origin.x + at.x, f.origin.y + at.y));
  ImGui::SetNextWindowSize(ts);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##detached-clock", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::PopStyleVar(2);
  const ImVec2 min = ImGui::GetCursorScreenPos();
  ImGui::InvisibleButton("##clock", ts);
  if (ImGui::IsItemActivated()) ctx.emit(app::Header{app::header::ClockPressed{}});
  if (ImGui::IsItemDeactivated()) ctx.emit(app::Header{app::header::ClockReleased{}});
  if (app.clock_drag) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
  } else if (ImGui::IsItemHovered()) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  }
  ImGui::GetWindowDrawList()->AddText(min, to_u32(f.colors.clock), text.c_str());
  ImGui::End();
}

void tab_drag_preview(const app::App& app, const Frame& f, ViewContext& ctx) {
  auto it = app.windows.find(ctx.window);
  if (it == app.windows.end() || !it->second.dragged_tab || !app.cursor ||
      app.cursor->window != ctx.window || app.ui_state.windows.windows.empty()) {
    return;
  }
  const gui::Point rel = app.cursor->position;
  if (rel.x < 0 || rel.y < 0 || rel.x > f.size.x || rel.y > f.size.y) return;
  const auto& tabs = app::main_tabs(app);
  const auto tab = std::find_if(tabs.tabs.begin(), tabs.tabs.end(),
                                [&](const auto& t) { return t.id == *it->second.dragged_tab; });
  if (tab == tabs.tabs.end()) return;
  const auto& s = *f.styles;
  const float label_size =
      static_cast<float>(std::clamp<int>(app.config.general.tab_label_size, 8, 28));
  widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = label_size});
  const ImVec2 ts = ImGui::CalcTextSize(tab->name.c_str());
  const float pad = 5.0f * f.scale;
  const ImVec2 min(f.origin.x + std::max(rel.x + 14.0f, 0.0f), f.origin.y + std::max(rel.y + 10.0f, 0.0f));
  const ImVec2 max(min.x + ts.x + 2 * pad, min.y + ts.y + 2 * pad);
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  draw->AddRectFilled(min, max, to_u32(s[StyleKey::HeaderTabActiveBackground]), kTabRadius * f.scale);
  draw->AddRect(min, max, to_u32(s.palette.accent), kTabRadius * f.scale, 0, 1.0f);
  draw->AddText(ImVec2(min.x + pad, min.y + pad), to_u32(s.palette.text_primary), tab->name.c_str());
}

void tab_strip(const app::App& app, const Frame& f, float left, float width, ViewContext& ctx) {
  const auto& s = *f.styles;
  const std::string id = "tabs-scroll-" + std::to_string(ctx.window);
  ImGui::SetCursorScreenPos(ImVec2(left, f.origin.y));
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::BeginChild(id.c_str(), ImVec2(std::max(width, 1.0f), f.title_height), false,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground |
                        ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
  ImDrawList* draw = ImGui::GetWindowDrawList();

  // The wheel scrolls the strip sideways: the horizontal amount, else the vertical one.
  if (ImGui::IsWindowHovered()) {
    const ImGuiIO& io = ImGui::GetIO();
    const float amount = io.MouseWheelH != 0.0f ? io.MouseWheelH : io.MouseWheel;
    if (amount != 0.0f) ImGui::SetScrollX(ImGui::GetScrollX() - amount * kWheelLine);
  }

  const app::AppWindow* window = nullptr;
  if (auto it = app.windows.find(ctx.window); it != app.windows.end()) window = &it->second;
  const bool is_main = app.main_window && *app.main_window == ctx.window;
  const float label_size =
      static_cast<float>(std::clamp<int>(app.config.general.tab_label_size, 8, 28));
  const float icon = kIconSize * f.scale;
  const float pad = kTabPadding * f.scale;
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  float x = origin.x;

  (void)is_main;
  if (const auto* shown = app::window_tabs(app, ctx.window)) {
    const auto& tabs = *shown;
    const std::vector<widget::MenuEvent> menu_input = menu_events(ctx);
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = label_size});
    for (const auto& tab : tabs.tabs) {
      ImGui::PushID(&tab);
      const bool active = tab.id == tabs.active;
      const bool hovered = window && window->hovered_tab == tab.id;
      const bool dragged = window && window->dragged_tab == tab.id;
      const ImVec2 label = ImGui::CalcTextSize(tab.name.c_str());
      const float body_w = pad + label.x + kTabSpacing * f.scale + icon + pad;
      const float body_h = std::max(label.y, icon) + 2 * pad;
      x += kTabOuterPadding * f.scale;
      const ImVec2 min(x, f.origin.y + (f.title_height - body_h) * 0.5f);
      const ImVec2 max(x + body_w, min.y + body_h);

      ImGui::SetCursorScreenPos(min);
      ImGui::InvisibleButton("##tab", ImVec2(body_w, body_h),
                             ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
      ImGui::SetItemAllowOverlap();
      const bool item_hovered = ImGui::IsItemHovered();
      if (ImGui::IsItemActivated() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        ctx.emit(app::Header{app::header::TabPressed{tab.id}});
      }
      if (item_hovered && !hovered) ctx.emit(app::Header{app::header::TabEntered{tab.id}});
      if (!item_hovered && hovered) ctx.emit(app::Header{app::header::TabLeft{tab.id}});
      if (item_hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        ctx.emit(app::Header{app::header::TabReleased{}});
      }
      if (item_hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
      tab_menu(app, tab.id, geometry::Rect{min.x, min.y, body_w, body_h}, menu_input, f, ctx);

      if (active) {
        draw->AddRectFilled(min, max, to_u32(s[StyleKey::HeaderTabActiveBackground]),
                            kTabRadius * f.scale);
      } else if (hovered || dragged) {
        draw->AddRectFilled(min, max, to_u32(s[StyleKey::HeaderTabFocusedBackground]),
                            kTabRadius * f.scale);
      }
      if (dragged) {
        draw->AddRect(min, max, to_u32(s.palette.accent), kTabRadius * f.scale, 0, 1.5f * f.scale);
      }
      const storage::theme::Color text_color = active ? s.palette.text_primary : s.palette.text_secondary;
      draw->AddText(ImVec2(min.x + pad, min.y + (body_h - label.y) * 0.5f), to_u32(text_color),
                    tab.name.c_str());
      // The close slot keeps its width whether or not its button shows.
      if (active || hovered) {
        const ImVec2 cmin(min.x + pad + label.x + kTabSpacing * f.scale,
                          min.y + (body_h - icon) * 0.5f);
        ImGui::SetCursorScreenPos(cmin);
        if (ImGui::InvisibleButton("##close", ImVec2(icon, icon))) {
          ctx.emit(app::Header{app::header::CloseTab{tab.id}});
        }
        const storage::theme::Color cross =
            ImGui::IsItemHovered() ? s.palette.text_primary : s.palette.text_muted;
        draw_icon(draw, Icon::Cross, cmin, icon, to_u32(cross));
      }
      x = max.x + kTabOuterPadding * f.scale;
      ImGui::PopID();
    }
  }

  // "+": a new tab.
  {
    const float side = icon + 2 * pad;
    const ImVec2 min(x + kTabOuterPadding * f.scale, f.origin.y + (f.title_height - side) * 0.5f);
    ImGui::SetCursorScreenPos(min);
    if (ImGui::InvisibleButton("##add-tab", ImVec2(side, side))) {
      ctx.emit(app::Header{app::header::AddTab{ctx.window}});
    }
    if (ImGui::IsItemHovered()) {
      draw->AddRectFilled(min, ImVec2(min.x + side, min.y + side),
                          to_u32(s[StyleKey::IconButtonHoverBackground]), kTabRadius * f.scale);
    }
    draw_icon(draw, Icon::Plus, ImVec2(min.x + pad, min.y + pad), icon,
              to_u32(s[StyleKey::IconButtonBody]));
    x = min.x + side;
  }
  // The content width, so the child scrolls when the tabs do not fit.
  ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
  ImGui::Dummy(ImVec2(0, 0));
  ImGui::EndChild();
  ImGui::PopStyleVar(2);
}

}  // namespace vantrell::gui::view

#include "src/gui/view/header.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/time/format.h"
#include "src/gui/app/tabs_update.h"
#include "src/gui/text/text.h"
#include "src/gui/view/icons.h"
#include "src/gui/view/theme_style.h"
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

ImU32 faded(const storage::theme::Color& c, float alpha_factor) {
  storage::theme::Color out = c;
  out.a *= alpha_factor;
  return to_u32(out);
}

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

  // Right to left: version, logs folder, connection, trading lock, notifications, settings.
  (void)icon_button("##version", Icon::Info, icon, x, f, text::text(TextKey::HeaderVersion, lang),
                    ctx);
  x -= side + spacing;
  if (icon_button("##logs", Icon::LogFile, icon, x, f,
                  text::text(TextKey::HeaderOpenLogsFolder, lang), ctx)) {
    ctx.emit(app::Header{app::header::OpenLogsFolder{}});
  }
  x -= side + spacing;
  // No order-book pane has reported a connection yet.
  (void)icon_button("##connection", Icon::Plug, p.text_disabled, x, f,
                    text::text(TextKey::HeaderConnection, lang), ctx);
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
  (void)icon_button("##notifications", Icon::Bell, icon, x, f,
                    text::text(TextKey::HeaderNotifications, lang), ctx);
  x -= side + spacing;
  (void)icon_button("##settings", Icon::Gear, icon, x, f, text::text(TextKey::HeaderSettings, lang),
                    ctx);
  x -= side + spacing;
  divider(draw, x, f);
  x -= spacing;

  // Financial-results summary: the total and the counts of open positions and orders.
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
    const char* amount = "0.00$";
    const char* positions = "P0";
    const char* orders = "L0";
    const float gap = 8.0f * f.scale;
    const ImVec2 a = ImGui::CalcTextSize(amount);
    const ImVec2 pz = ImGui::CalcTextSize(positions);
    const ImVec2 o = ImGui::CalcTextSize(orders);
    const float width = a.x + gap + pz.x + gap + o.x;
    x -= width;
    const float y = f.origin.y + (f.title_height - a.y) * 0.5f;
    ImGui::SetCursorScreenPos(ImVec2(x - 3 * f.scale, y - 3 * f.scale));
    ImGui::InvisibleButton("##finres", ImVec2(width + 6 * f.scale, a.y + 6 * f.scale));
    if (ImGui::IsItemHovered()) {
      draw->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                          faded(s[StyleKey::HeaderTabFocusedBackground], 0.4f),
                          kTabRadius * f.scale);
    }
    widget::delayed_tooltip(ctx.memory, text::text(TextKey::HeaderFinRes, lang));
    draw->AddText(ImVec2(x, y), to_u32(p.neutral), amount);
    draw->AddText(ImVec2(x + a.x + gap, y), to_u32(p.text_primary), positions);
    draw->AddText(ImVec2(x + a.x + gap + pz.x + gap, y), to_u32(p.text_primary), orders);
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
    }
    x -= spacing;
    divider(draw, x, f);
  }
  return right - x;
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
      if (ImGui::BeginPopupContextItem("##tab-menu")) {
        auto entry = [&](const char* label, app::HeaderMessage m) {
          if (ImGui::MenuItem(label)) ctx.emit(app::Header{std::move(m)});
        };
        entry("Rename", app::header::RenameTab{tab.id});
        entry("Duplicate", app::header::DuplicateTab{tab.id});
        entry("Move Right", app::header::MoveTabRight{tab.id});
        entry("Move Left", app::header::MoveTabLeft{tab.id});
        entry("Open in new window", app::header::OpenTabWindow{tab.id});
        for (const auto& [other, label] : app::move_to_entries(app, ctx.window)) {
          ImGui::PushID(static_cast<int>(other));
          entry(label.c_str(), app::header::MoveTabToWindow{tab.id, other});
          ImGui::PopID();
        }
        entry("Close", app::header::CloseTab{tab.id});
        ImGui::EndPopup();
      }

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

void tab_dialogs(const app::App& app, const Frame& f, ViewContext& ctx) {
  auto it = app.windows.find(ctx.window);
  if (it == app.windows.end() || !it->second.modal) return;
  const app::ActiveModal& modal = *it->second.modal;
  const auto& s = *f.styles;
  const auto& p = s.palette;

  // The backdrop takes every press: nothing under the dialog reacts.
  ImDrawList* fg = ImGui::GetForegroundDrawList();
  (void)fg;
  ImGui::SetNextWindowPos(f.origin);
  ImGui::SetNextWindowSize(f.size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec(p.scrim));
  ImGui::Begin("##modal-backdrop", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::InvisibleButton("##backdrop", f.size);
  ImGui::End();
  ImGui::PopStyleColor();

  const bool rename = std::holds_alternative<app::modals::RenameTabDialog>(modal);
  const ImVec2 card(350 * f.scale, (rename ? 150 : 130) * f.scale);
  ImGui::SetNextWindowPos(ImVec2(f.origin.x + (f.size.x - card.x) * 0.5f,
                                 f.origin.y + (f.size.y - card.y) * 0.5f));
  ImGui::SetNextWindowSize(card);
  ImGui::SetNextWindowFocus();
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec(p.surface_raised));
  ImGui::PushStyleColor(ImGuiCol_Border, to_imvec(p.border));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6 * f.scale);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12 * f.scale, 10 * f.scale));
  ImGui::Begin("##tab-dialog", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings);
  const WindowId window = ctx.window;
  auto send = [&](app::ModalsMessage m) { ctx.emit(app::Modals{window, std::move(m)}); };
  {
    widget::ScopedFont bold(ctx.fonts, widget::FontKey{.weight = widget::FontWeight::Semibold});
    ImGui::TextColored(to_imvec(p.text_primary), "%s", rename ? "Rename Tab" : "Close Tab");
  }
  // The title bar's close button.
  const float cross = 14 * f.scale;
  const ImVec2 wmin = ImGui::GetWindowPos();
  ImGui::SetCursorScreenPos(ImVec2(wmin.x + card.x - cross - 12 * f.scale, wmin.y + 10 * f.scale));
  const bool closed = ImGui::InvisibleButton("##dialog-close", ImVec2(cross, cross));
  draw_icon(ImGui::GetWindowDrawList(), Icon::Cross, ImGui::GetItemRectMin(), cross,
            to_u32(ImGui::IsItemHovered() ? p.text_primary : p.text_muted));
  ImGui::SetCursorScreenPos(ImVec2(wmin.x + 12 * f.scale, wmin.y + 38 * f.scale));

  const float button_w = 80 * f.scale;
  const float row_y = card.y - 10 * f.scale - ImGui::GetFrameHeight();
  auto button = [&](const char* label, bool primary, bool enabled) {
    ImGui::PushStyleColor(ImGuiCol_Button, to_imvec(primary ? p.accent : p.surface_input));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec(primary ? p.accent_hover : p.surface_hover));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec(primary ? p.accent_hover : p.surface_hover));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(primary ? p.text_on_accent : p.text_primary));
    if (!enabled) ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.5f);
    const bool pressed = ImGui::Button(label, ImVec2(button_w, 0)) && enabled;
    if (!enabled) ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    return pressed;
  };

  if (const auto* d = std::get_if<app::modals::RenameTabDialog>(&modal)) {
    ImGui::SetNextItemWidth(card.x - 24 * f.scale);
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    char buf[256];
    const std::size_t n = std::min(d->name.size(), sizeof(buf) - 1);
    std::copy_n(d->name.data(), n, buf);
    buf[n] = '\0';
    ImGui::PushStyleColor(ImGuiCol_FrameBg, to_imvec(p.surface_input));
    if (ImGui::InputTextWithHint("##tab-name", "New name", buf, sizeof(buf))) {
      send(app::modals::RenameNameEdited{buf});
    }
    ImGui::PopStyleColor();
    ImGui::SetCursorPos(ImVec2(card.x - 12 * f.scale - 2 * button_w - 8 * f.scale, row_y));
    if (button("Cancel", false, true) || closed) send(app::modals::RenameCancelled{});
    ImGui::SameLine(0, 8 * f.scale);
    if (button("Ok", true, !d->name.empty())) send(app::modals::RenameSubmitted{});
  } else if (const auto* c = std::get_if<app::modals::ConfirmCloseTab>(&modal)) {
    ImGui::TextColored(to_imvec(p.text_primary), "%s", "Are you sure you want to close this tab?");
    ImGui::SetCursorPos(ImVec2(card.x - 12 * f.scale - 2 * button_w - 8 * f.scale, row_y));
    if (button("Cancel", false, true) || closed) send(app::modals::CloseTabCancelled{});
    ImGui::SameLine(0, 8 * f.scale);
    if (button("Close", true, true)) send(app::modals::CloseTabConfirmed{c->tab});
  }
  ImGui::End();
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor(2);
}

}  // namespace vantrell::gui::view

// The modal layer of a window: at most one dialog over the window's content. Centred dialogs
// sit on an inert veil, placed by the modal positioner and drawn in the shared dialog frame
// (card, 30-pixel title bar with its close button, padded body, button row); the connections
// list hangs from the top-right corner and closes on a press beside it.
#include <imgui.h>

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/market/exchange.h"
#include "src/gui/labels/exchange_order.h"
#include "src/gui/text/text.h"
#include "src/gui/view/header.h"
#include "src/gui/view/icons.h"
#include "src/gui/view/theme_style.h"
#include "src/gui/widget/modal_positioner.h"
#include "src/gui/widget/notifications_panel.h"

namespace vantrell::gui::view {

namespace {

using storage::theme::StyleKey;
using text::TextKey;

constexpr float kCardPadding = 1.0f;
constexpr float kCardRadius = 5.0f;
constexpr float kTitleBarHeight = 30.0f;
constexpr float kTitleBarRadius = 4.0f;
constexpr float kTitlePadLeft = 10.0f;
constexpr float kTitlePadRight = 8.0f;
constexpr float kTitleSize = 13.0f;
constexpr float kCloseIcon = 16.0f;
constexpr float kClosePadding = 5.0f;
constexpr float kBodyPadding = 10.0f;
constexpr float kButtonWidth = 80.0f;
constexpr float kButtonSpacing = 10.0f;
constexpr float kButtonPadY = 5.0f;
constexpr float kButtonPadX = 10.0f;
constexpr float kTextLineHeight = 1.3f;

constexpr ImGuiWindowFlags kLayerFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing;

// The dialog being drawn: its card's screen rectangle and where its body starts.
struct Card {
  ImVec2 min;
  ImVec2 size;
  float body_top = 0;
  bool close_pressed = false;
};

// The veil over the whole window; a press on it sends nothing.
void veil(const Frame& f) {
  ImGui::SetNextWindowPos(f.origin);
  ImGui::SetNextWindowSize(f.size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec(f.styles->palette.scrim));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##modal-backdrop", nullptr, kLayerFlags);
  ImGui::InvisibleButton("##backdrop", f.size);
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
}

// Opens the card's window at `min` with the shared frame drawn: background and border,
// title bar with the title and the close button. The caller draws the body and calls
// end_card().
Card begin_card(std::string_view title, ImVec2 min, ImVec2 size, const Frame& f,
                ViewContext& ctx) {
  const auto& p = f.styles->palette;
  const float s = f.scale;
  ImGui::SetNextWindowPos(min);
  ImGui::SetNextWindowSize(size);
  ImGui::SetNextWindowFocus();
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::Begin("##dialog-card", nullptr, kLayerFlags & ~ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 max(min.x + size.x, min.y + size.y);
  draw->AddRectFilled(min, max, to_u32(p.surface_raised), kCardRadius * s);
  draw->AddRect(min, max, to_u32(p.border), kCardRadius * s, 0, 1.0f);

  // The title bar sits inside the card's 1-pixel padding with its top corners rounded.
  const float pad = kCardPadding * s;
  const ImVec2 bar_min(min.x + pad, min.y + pad);
  const ImVec2 bar_max(max.x - pad, bar_min.y + kTitleBarHeight * s);
  draw->AddRectFilled(bar_min, bar_max, to_u32(p.surface_base), kTitleBarRadius * s,
                      ImDrawFlags_RoundCornersTop);
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.weight = widget::FontWeight::Semibold,
                                                       .size = kTitleSize});
    const ImVec2 ts = ImGui::CalcTextSize(title.data(), title.data() + title.size());
    draw->AddText(ImVec2(bar_min.x + kTitlePadLeft * s, bar_min.y + (bar_max.y - bar_min.y - ts.y) * 0.5f),
                  to_u32(p.text_primary), title.data(), title.data() + title.size());
  }
  Card card{min, size, bar_max.y, false};
  const float side = (kCloseIcon + 2 * kClosePadding) * s;
  const ImVec2 cmin(bar_max.x - kTitlePadRight * s - side,
                    bar_min.y + (bar_max.y - bar_min.y - side) * 0.5f);
  ImGui::SetCursorScreenPos(cmin);
  card.close_pressed = ImGui::InvisibleButton("##dialog-close", ImVec2(side, side));
  const bool hovered = ImGui::IsItemHovered();
  const auto& st = *f.styles;
  if (hovered) {
    draw->AddRectFilled(cmin, ImVec2(cmin.x + side, cmin.y + side),
                        to_u32(st[StyleKey::IconButtonHoverBackground]), 3 * s);
  }
  draw_icon(draw, Icon::Cross, ImVec2(cmin.x + kClosePadding * s, cmin.y + kClosePadding * s),
            kCloseIcon * s,
            to_u32(hovered ? st[StyleKey::IconButtonHoverBody] : st[StyleKey::IconButtonBody]));
  ImGui::SetCursorScreenPos(ImVec2(min.x + (kCardPadding + kBodyPadding) * s,
                                   card.body_top + kBodyPadding * s));
  return card;
}

void end_card() { ImGui::End(); }

// A dialog button of the given width (0: as wide as its label); the confirming button in the
// primary style, the others secondary. A disabled button sends nothing.
bool dialog_button(std::string_view label, ImVec2 at, float width, bool primary, bool enabled,
                   const Frame& f) {
  const auto& st = *f.styles;
  const float s = f.scale;
  const ImVec2 ts = ImGui::CalcTextSize(label.data(), label.data() + label.size());
  const ImVec2 size(width > 0 ? width * s : ts.x + 2 * kButtonPadX * s,
                    ts.y + 2 * kButtonPadY * s);
  ImGui::SetCursorScreenPos(at);
  ImGui::PushID(label.data(), label.data() + label.size());
  const bool pressed = ImGui::InvisibleButton("##button", size) && enabled;
  const bool hovered = enabled && ImGui::IsItemHovered();
  const bool held = enabled && ImGui::IsItemActive();
  ImGui::PopID();
  StyleKey bg, fg, border;
  if (primary) {
    bg = !enabled ? StyleKey::ButtonsPrimaryDisabledBackground
         : held   ? StyleKey::ButtonsPrimaryPressedBackground
         : hovered ? StyleKey::ButtonsPrimaryHoveredBackground
                   : StyleKey::ButtonsPrimaryBackground;
    fg = !enabled ? StyleKey::ButtonsPrimaryDisabledText
         : hovered ? StyleKey::ButtonsPrimaryHoveredText
                   : StyleKey::ButtonsPrimaryText;
    border = StyleKey::ButtonsPrimaryBorder;
  } else {
    bg = !enabled ? StyleKey::ButtonsSecondaryDisabledBackground
         : held   ? StyleKey::ButtonsSecondaryPressedBackground
         : hovered ? StyleKey::ButtonsSecondaryHoveredBackground
                   : StyleKey::ButtonsSecondaryBackground;
    fg = !enabled ? StyleKey::ButtonsSecondaryDisabledText
         : hovered ? StyleKey::ButtonsSecondaryHoveredText
                   : StyleKey::ButtonsSecondaryText;
    border = StyleKey::ButtonsSecondaryBorder;
  }
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 max(at.x + size.x, at.y + size.y);
  draw->AddRectFilled(at, max, to_u32(st[bg]), 4 * s);
  draw->AddRect(at, max, to_u32(st[border]), 4 * s);
  draw->AddText(ImVec2(at.x + (size.x - ts.x) * 0.5f, at.y + (size.y - ts.y) * 0.5f),
                to_u32(st[fg]), label.data(), label.data() + label.size());
  return pressed;
}

float button_height(const Frame& f) {
  return ImGui::GetFontSize() + 2 * kButtonPadY * f.scale;
}

// The button row at the bottom of a card, pushed to the right: buttons 80 wide, 10 apart.
ImVec2 button_row_origin(const Card& card, int buttons, const Frame& f) {
  const float s = f.scale;
  const float width = buttons * kButtonWidth * s + (buttons - 1) * kButtonSpacing * s;
  return ImVec2(card.min.x + card.size.x - (kCardPadding + kBodyPadding) * s - width,
                card.min.y + card.size.y - (kCardPadding + kBodyPadding) * s - button_height(f));
}

// A fixed dialog centred over its veil.
ImVec2 centred(ImVec2 size, const Frame& f) {
  const geometry::Point at = widget::modal_position({f.size.x, f.size.y}, {size.x, size.y}, {0, 0});
  return ImVec2(f.origin.x + at.x, f.origin.y + at.y);
}

void confirm_close_tab(const app::modals::ConfirmCloseTab& d, const Frame& f, ViewContext& ctx,
                       text::Language lang) {
  const auto& p = f.styles->palette;
  const ImVec2 size(350 * f.scale, 130 * f.scale);
  veil(f);
  Card card = begin_card(text::text(TextKey::DialogCloseTabTitle, lang), centred(size, f), size, f, ctx);
  const std::string_view q = text::text(TextKey::DialogCloseTabQuestion, lang);
  ImGui::GetWindowDrawList()->AddText(ImGui::GetCursorScreenPos(), to_u32(p.text_primary), q.data(),
                                      q.data() + q.size());
  const ImVec2 row = button_row_origin(card, 2, f);
  auto send = [&](app::ModalsMessage m) { ctx.emit(app::Modals{ctx.window, std::move(m)}); };
  if (dialog_button(text::text(TextKey::DialogCancel, lang), row, kButtonWidth, false, true, f) ||
      card.close_pressed) {
    send(app::modals::CloseTabCancelled{});
  }
  if (dialog_button(text::text(TextKey::DialogClose, lang),
                    ImVec2(row.x + (kButtonWidth + kButtonSpacing) * f.scale, row.y), kButtonWidth,
                    true, true, f)) {
    send(app::modals::CloseTabConfirmed{d.tab});
  }
  end_card();
}

void rename_tab(const app::modals::RenameTabDialog& d, const Frame& f, ViewContext& ctx,
                text::Language lang) {
  const auto& p = f.styles->palette;
  const float s = f.scale;
  const ImVec2 size(350 * s, 150 * s);
  veil(f);
  Card card = begin_card(text::text(TextKey::DialogRenameTabTitle, lang), centred(size, f), size, f, ctx);
  auto send = [&](app::ModalsMessage m) { ctx.emit(app::Modals{ctx.window, std::move(m)}); };
  ImGui::SetNextItemWidth(size.x - 2 * (kCardPadding + kBodyPadding) * s);
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  char buf[256];
  const std::size_t n = std::min(d.name.size(), sizeof(buf) - 1);
  std::copy_n(d.name.data(), n, buf);
  buf[n] = '\0';
  ImGui::PushStyleColor(ImGuiCol_FrameBg, to_imvec(p.surface_input));
  ImGui::PushStyleColor(ImGuiCol_Border, to_imvec(p.border_input));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(5 * s, 5 * s));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  const std::string hint(text::text(TextKey::DialogRenameTabPlaceholder, lang));
  if (ImGui::InputTextWithHint("##tab-name", hint.c_str(), buf, sizeof(buf))) {
    send(app::modals::RenameNameEdited{buf});
  }
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(2);
  const ImVec2 row = button_row_origin(card, 2, f);
  if (dialog_button(text::text(TextKey::DialogCancel, lang), row, kButtonWidth, false, true, f) ||
      card.close_pressed) {
    send(app::modals::RenameCancelled{});
  }
  if (dialog_button(text::text(TextKey::DialogOk, lang),
                    ImVec2(row.x + (kButtonWidth + kButtonSpacing) * s, row.y), kButtonWidth, true,
                    !d.name.empty(), f)) {
    send(app::modals::RenameSubmitted{});
  }
  end_card();
}

void linked_modules_notice(const Frame& f, ViewContext& ctx, text::Language lang) {
  const auto& p = f.styles->palette;
  const ImVec2 size(350 * f.scale, 150 * f.scale);
  veil(f);
  Card card = begin_card(text::text(TextKey::DialogLinkedModulesTitle, lang), centred(size, f), size, f, ctx);
  const std::string_view t = text::text(TextKey::DialogLinkedModulesText, lang);
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec(p.warning));
  ImGui::PushTextWrapPos(card.min.x + size.x - (kCardPadding + kBodyPadding) * f.scale);
  ImGui::TextUnformatted(t.data(), t.data() + t.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  if (dialog_button(text::text(TextKey::DialogClose, lang), button_row_origin(card, 1, f),
                    kButtonWidth, false, true, f) ||
      card.close_pressed) {
    ctx.emit(app::Modals{ctx.window, app::modals::LinkedModulesDismissed{}});
  }
  end_card();
}

void about(const Frame& f, ViewContext& ctx, text::Language lang) {
  const auto& p = f.styles->palette;
  const float s = f.scale;
  const ImVec2 size(500 * s, 230 * s);
  veil(f);
  const std::string title = fmt::format(fmt::runtime(std::string(text::text(TextKey::AboutTitle, lang))),
                                        "Vantrell");
  Card card = begin_card(title, centred(size, f), size, f, ctx);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float logo = 80 * s;
  draw_logo(draw, at, logo, to_u32(p.accent), to_u32(p.text_on_accent));
  {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 14.0f});
    const float x = at.x + logo + 20 * s;
    const std::string_view label = text::text(TextKey::AboutVersion, lang);
    const float line = ImGui::GetFontSize() * kTextLineHeight;
    const float y = at.y + (logo - line) * 0.5f;
    draw->AddText(ImVec2(x, y), to_u32(p.text_muted), label.data(), label.data() + label.size());
    draw->AddText(ImVec2(x + 60 * s, y), to_u32(p.text_primary), VANTRELL_VERSION);
  }
  const std::string_view close = text::text(TextKey::DialogClose, lang);
  const float width = (ImGui::CalcTextSize(close.data(), close.data() + close.size()).x +
                       2 * kButtonPadX * s) / s;
  const ImVec2 row = button_row_origin(card, 1, f);
  if (dialog_button(close, ImVec2(row.x + (kButtonWidth - width) * s, row.y), 0, false, true, f) ||
      card.close_pressed) {
    ctx.emit(app::Modals{ctx.window, app::modals::CloseModal{}});
  }
  end_card();
}

// The connections list: hangs from the top-right corner, as high as its content; a press
// beside it closes it.
void connections(const app::App& app, const app::modals::Connections& d, const Frame& f,
                 ViewContext& ctx, text::Language lang) {
  const auto& p = f.styles->palette;
  const float s = f.scale;
  // No exchange adapter is loaded into the App yet, so there are no authenticated
  // connections to list.
  (void)app;
  const auto groups = labels::group_connections({});

  // Height of the content: title bar, then either the hint or the groups.
  float body = 0;
  {
    widget::ScopedFont small(ctx.fonts, widget::FontKey{.size = 13.0f});
    const float line = ImGui::GetFontSize() * kTextLineHeight;
    if (groups.empty()) {
      body = line;
    } else {
      for (const auto& [category, entries] : groups) {
        body += 11 * s * kTextLineHeight + 12 * s;
        body += entries.size() * (line + 8 * s) + 8 * s * (entries.size() - 1);
      }
    }
  }
  const ImVec2 size(320 * s, (2 * kCardPadding + kTitleBarHeight + 2 * kBodyPadding) * s + body);
  const float top = std::max(0.0f, 40 + d.dy) * s;
  const float right = std::max(0.0f, 50 - d.dx) * s;
  const ImVec2 min(f.origin.x + f.size.x - right - size.x, f.origin.y + top);

  // The transparent layer beside the card: a press closes the list.
  ImGui::SetNextWindowPos(f.origin);
  ImGui::SetNextWindowSize(f.size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##connections-layer", nullptr, kLayerFlags);
  if (ImGui::InvisibleButton("##beside", f.size)) {
    ctx.emit(app::Modals{ctx.window, app::modals::CloseModal{}});
  }
  ImGui::End();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();

  Card card = begin_card(text::text(TextKey::ConnectionsTitle, lang), min, size, f, ctx);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImVec2 at = ImGui::GetCursorScreenPos();
  // The title bar, beside its close button, drags the list.
  {
    const float close = (kCloseIcon + 2 * kClosePadding + kTitlePadRight) * s;
    const float bar_top = min.y + kCardPadding * s;
    ImGui::SetCursorScreenPos(ImVec2(min.x + kCardPadding * s, bar_top));
    ImGui::InvisibleButton("##connections-drag",
                           ImVec2(std::max(1.0f, size.x - 2 * kCardPadding * s - close),
                                  kTitleBarHeight * s));
    if (ImGui::IsItemActivated()) {
      ctx.emit(app::Modals{ctx.window, app::modals::DragStart{
                                           static_cast<std::uint8_t>(widget::ModalId::Connections)}});
    }
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    ImGui::SetCursorScreenPos(at);
  }
  if (groups.empty()) {
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
    const std::string_view none = text::text(TextKey::ConnectionsNone, lang);
    draw->AddText(at, to_u32(p.text_secondary), none.data(), none.data() + none.size());
  }
  for (const auto& [category, entries] : groups) {
    {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 11.0f});
      const std::string_view label = labels::connection_category_label(category);
      draw->AddText(ImVec2(at.x + 4 * s, at.y + 6 * s), to_u32(p.text_secondary), label.data(),
                    label.data() + label.size());
      at.y += ImGui::GetFontSize() * kTextLineHeight + 12 * s;
    }
    widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 13.0f});
    for (const labels::ConnectionEntry& e : entries) {
      const float line = ImGui::GetFontSize() * kTextLineHeight;
      draw_icon(draw, Icon::Plug, ImVec2(at.x + 8 * s, at.y + 4 * s + (line - 14 * s) * 0.5f), 14 * s,
                to_u32(e.connected ? p.success : p.danger));
      const std::string name = fmt::format("{} {}", core::market::to_string(e.exchange.name),
                                           core::market::to_string(e.exchange.market_type));
      draw->AddText(ImVec2(at.x + 30 * s, at.y + 4 * s), to_u32(p.text_primary), name.c_str());
      at.y += line + 16 * s;
    }
  }
  if (card.close_pressed) ctx.emit(app::Modals{ctx.window, app::modals::CloseModal{}});
  end_card();
}

// The notifications panel floats over the window's top-right corner without a veil; its
// messages go to the update.
void notifications(const app::App& app, const app::modals::Notifications& d, const Frame& f,
                   ViewContext& ctx, text::Language lang) {
  std::optional<labels::PanelSize> stored;
  if (const auto& size = app.config.general.notifications_modal_size) {
    stored = labels::PanelSize{size->first, size->second};
  }
  widget::NotificationsPanelState state;
  state.selected = static_cast<labels::NotificationCategory>(
      std::min<std::uint8_t>(d.category, labels::kNotificationCategoryCount - 1));
  const widget::NotificationsPanelInput in{
      .theme = *f.styles, .language = lang, .stored_size = stored, .state = state};
  for (const widget::NotificationsPanelMessage& m :
       widget::notifications_panel_view(in, ctx.fonts, f.scale)) {
    std::visit(
        [&](const auto& msg) {
          using M = std::decay_t<decltype(msg)>;
          namespace np = widget::notifications_panel;
          if constexpr (std::is_same_v<M, np::SelectCategory>) {
            ctx.emit(app::Modals{ctx.window, app::modals::NotificationsCategory{
                                                 static_cast<std::uint8_t>(msg.category)}});
          } else if constexpr (std::is_same_v<M, np::ClearAll>) {
            ctx.emit(app::Modals{ctx.window, app::modals::NotificationsCleared{}});
          } else if constexpr (std::is_same_v<M, np::Close>) {
            ctx.emit(app::Modals{ctx.window, app::modals::CloseModal{}});
          } else {
            ctx.emit(app::Modals{ctx.window,
                                 app::modals::NotificationsResized{msg.size.width, msg.size.height}});
          }
        },
        m);
  }
}

}  // namespace

void modal_layer(const app::App& app, const Frame& f, ViewContext& ctx) {
  auto it = app.windows.find(ctx.window);
  if (it == app.windows.end() || !it->second.modal) return;
  const text::Language lang = view_language(app);
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, app::modals::ConfirmCloseTab>) {
          confirm_close_tab(m, f, ctx, lang);
        } else if constexpr (std::is_same_v<M, app::modals::RenameTabDialog>) {
          rename_tab(m, f, ctx, lang);
        } else if constexpr (std::is_same_v<M, app::modals::LinkedModulesNotice>) {
          linked_modules_notice(f, ctx, lang);
        } else if constexpr (std::is_same_v<M, app::modals::About>) {
          about(f, ctx, lang);
        } else if constexpr (std::is_same_v<M, app::modals::Connections>) {
          connections(app, m, f, ctx, lang);
        } else if constexpr (std::is_same_v<M, app::modals::Notifications>) {
          notifications(app, m, f, ctx, lang);
        }
      },
      *it->second.modal);
}

}  // namespace vantrell::gui::view

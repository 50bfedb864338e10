#include "src/gui/widget/notifications_panel.h"

#include <algorithm>

namespace vantrell::gui::widget {

using labels::PanelSize;
using notifications_panel::Grip;
using storage::theme::StyleKey;

namespace {

constexpr float kMinWidth = 280.0f;
constexpr float kMinHeight = 240.0f;
constexpr float kTabRadius = 4.0f;
// The cross on its 24-unit grid.
constexpr float kCrossGrid = 24.0f;
constexpr float kCrossNear = 5.7f;
constexpr float kCrossFar = 18.3f;
constexpr float kCrossThickness = 2.0f;

}  // namespace

NotificationsPanelLayout notifications_panel_layout(geometry::Rect window,
                                                    labels::PanelOffset offset,
                                                    std::optional<PanelSize> stored_size) {
  const labels::PanelPlacement placement =
      labels::notifications_panel_placement(offset, stored_size);
  NotificationsPanelLayout l;
  const float w = placement.size.width;
  const float h = placement.size.height;
  l.panel = geometry::Rect{window.x + window.width - placement.right_margin - w,
                           window.y + placement.top_margin, w, h};
  const float g = labels::kNotificationsPanelGrip;
  const geometry::Rect& p = l.panel;
  l.grips = {GripRect{Grip::Left, geometry::Rect{p.x, p.y, g, h - g}},
             GripRect{Grip::Bottom, geometry::Rect{p.x + g, p.y + h - g, w - g, g}},
             GripRect{Grip::BottomLeft, geometry::Rect{p.x, p.y + h - g, g, g}}};
  return l;
}

PanelSize resized_panel_size(Grip grip, PanelSize current, float dx, float dy) {
  PanelSize size = current;
  if (grip == Grip::Left || grip == Grip::BottomLeft) size.width -= dx;
  if (grip == Grip::Bottom || grip == Grip::BottomLeft) size.height += dy;
  size.width = std::max(size.width, kMinWidth);
  size.height = std::max(size.height, kMinHeight);
  return size;
}

CloseCross close_cross(geometry::Rect box) {
  const float unit = std::min(box.width, box.height) / kCrossGrid;
  // Centred in a box that is not square.
  const float x0 = box.x + (box.width - unit * kCrossGrid) * 0.5f;
  const float y0 = box.y + (box.height - unit * kCrossGrid) * 0.5f;
  const auto at = [&](float gx, float gy) {
    return geometry::Point{x0 + gx * unit, y0 + gy * unit};
  };
  CloseCross c;
  c.strokes = {CrossStroke{at(kCrossNear, kCrossNear), at(kCrossFar, kCrossFar)},
               CrossStroke{at(kCrossFar, kCrossNear), at(kCrossNear, kCrossFar)}};
  c.thickness = kCrossThickness * unit;
  return c;
}

storage::theme::Color notification_level_color(const storage::theme::ThemeStyles& theme,
                                               std::uint8_t level) {
  switch (level) {
    case 0:
      return theme[StyleKey::ToastInfo];
    case 1:
      return theme[StyleKey::ToastWarning];
    default:
      return theme[StyleKey::ToastError];
  }
}

ButtonStyle notification_category_tab_style(const storage::theme::ThemeStyles& theme, bool selected,
                                            ButtonStatus status) {
  ButtonStyle s;
  s.border.radius = kTabRadius;
  const bool hovered = status == ButtonStatus::Hovered || status == ButtonStatus::Pressed;
  if (selected) {
    s.background =
        theme[hovered ? StyleKey::TabsActiveHoverBackground : StyleKey::TabsActiveBackground];
    s.text = theme[StyleKey::TabsActiveText];
  } else if (hovered) {
    s.background = theme[StyleKey::TabsHoverBackground];
    s.text = theme[StyleKey::TabsHoverText];
  } else {
    s.background = theme[StyleKey::TabsInactiveBackground];
    s.text = theme[StyleKey::TabsInactiveText];
  }
  return s;
}

}  // namespace vantrell::gui::widget

// Drawing with ImGui.
#include <imgui.h>

#include <string>

namespace vantrell::gui::widget {

namespace {

using storage::theme::Color;

ImU32 col(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}
ImVec4 vec(const Color& c) {
  return ImVec4(c.r, c.g, c.b, c.a);
}

ButtonStatus status_of_last_item() {
  if (ImGui::IsItemActive()) return ButtonStatus::Pressed;
  if (ImGui::IsItemHovered()) return ButtonStatus::Hovered;
  return ButtonStatus::Active;
}

// A text button at the cursor: the label padded (pv, ph) with the style of its state.
template <class StyleOf>
bool text_button(const char* id, std::string_view label, const FontKey& key, float pv, float ph,
                 StyleOf style_of, FontProvider& fonts, float scale) {
  ScopedFont font(fonts, key);
  const ImVec2 ts = ImGui::CalcTextSize(label.data(), label.data() + label.size());
  const ImVec2 size(ts.x + ph * 2 * scale, ts.y + pv * 2 * scale);
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const bool pressed = ImGui::InvisibleButton(id, size);
  const ButtonStyle s = style_of(status_of_last_item());
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 max(min.x + size.x, min.y + size.y);
  if (s.background) draw->AddRectFilled(min, max, col(*s.background), s.border.radius * scale);
  if (s.border.width > 0) {
    draw->AddRect(min, max, col(s.border.color), s.border.radius * scale, ImDrawFlags_None,
                  s.border.width * scale);
  }
  draw->AddText(ImVec2(min.x + ph * scale, min.y + pv * scale), col(s.text), label.data(),
                label.data() + label.size());
  return pressed;
}

void draw_text(std::string_view text, const FontKey& key, const Color& color, FontProvider& fonts) {
  ScopedFont font(fonts, key);
  ImGui::PushStyleColor(ImGuiCol_Text, vec(color));
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

bool close_button(const storage::theme::ThemeStyles& theme, float scale) {
  const float side = kNotificationsCloseButton * scale;
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const bool pressed = ImGui::InvisibleButton("close", ImVec2(side, side));
  const bool hovered = ImGui::IsItemHovered();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 max(min.x + side, min.y + side);
  draw->AddRectFilled(
      min, max,
      col(theme[hovered ? StyleKey::IconButtonHoverBackground : StyleKey::IconButtonBackground]),
      kTabRadius * scale);
  const float icon = kNotificationsCloseIcon * scale;
  const float inset = (side - icon) * 0.5f;
  const CloseCross cross = close_cross(geometry::Rect{min.x + inset, min.y + inset, icon, icon});
  const ImU32 body = col(theme[hovered ? StyleKey::IconButtonHoverBody : StyleKey::IconButtonBody]);
  for (const CrossStroke& s : cross.strokes) {
    draw->AddLine(ImVec2(s.from.x, s.from.y), ImVec2(s.to.x, s.to.y), body, cross.thickness);
  }
  return pressed;
}

ImGuiMouseCursor grip_cursor(Grip grip) {
  switch (grip) {
    case Grip::Left:
      return ImGuiMouseCursor_ResizeEW;
    case Grip::Bottom:
      return ImGuiMouseCursor_ResizeNS;
    case Grip::BottomLeft:
      break;
  }
  return ImGuiMouseCursor_ResizeNESW;
}

}  // namespace

std::optional<NotificationsPanelMessage> notification_category_tab(
    const storage::theme::ThemeStyles& theme, std::string_view label,
    labels::NotificationCategory category, labels::NotificationCategory selected,
    FontProvider& fonts, float scale) {
  const bool is_selected = category == selected;
  ImGui::PushID(static_cast<int>(category));
  const bool pressed = text_button(
      "tab", label, FontKey{.size = kNotificationTabTextSize}, kNotificationTabPaddingV,
      kNotificationTabPaddingH,
      [&](ButtonStatus status) {
        return notification_category_tab_style(theme, is_selected, status);
      },
      fonts, scale);
  ImGui::PopID();
  if (!pressed) return std::nullopt;
  return notifications_panel::SelectCategory{category};
}

std::vector<NotificationsPanelMessage> notifications_panel_view(const NotificationsPanelInput& in,
                                                                FontProvider& fonts, float scale) {
  std::vector<NotificationsPanelMessage> out;
  // The copy is taken first: no lock is held while the widgets are built.
  const std::vector<labels::Notification> records = in.history.snapshot();
  const std::vector<labels::Notification> shown =
      labels::notifications_in_category(records, in.state.selected);
  const labels::NotificationsPanelTexts texts = labels::notifications_panel_texts(in.language);
  const storage::theme::ThemeStyles& theme = in.theme;

  const ImGuiViewport* vp = ImGui::GetMainViewport();
  const geometry::Rect window{vp->Pos.x / scale, vp->Pos.y / scale, vp->Size.x / scale,
                              vp->Size.y / scale};
  const NotificationsPanelLayout layout =
      notifications_panel_layout(window, in.state.offset, in.stored_size);
  const geometry::Rect& p = layout.panel;
  ImGui::SetNextWindowPos(ImVec2(p.x * scale, p.y * scale));
  ImGui::SetNextWindowSize(ImVec2(p.width * scale, p.height * scale));
  const float pad = kNotificationsPanelPadding * scale;
  ImGui::PushStyleColor(ImGuiCol_WindowBg, vec(theme[StyleKey::ToastBackground]));
  ImGui::PushStyleColor(ImGuiCol_Border, vec(theme[StyleKey::ToastBorder]));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, kNotificationsPanelRadius * scale);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, kNotificationsPanelBorder * scale);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(pad, pad));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                      ImGuiWindowFlags_NoScrollWithMouse;
  const bool visible = ImGui::Begin("##notifications-panel", nullptr, kFlags);
  ImGui::PopStyleVar(4);
  ImGui::PopStyleColor(2);
  if (!visible) {
    ImGui::End();
    return out;
  }
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float inner_width = p.width * scale - pad * 2;

  // Header: the title and the close cross at the right end.
  const float header_h = kNotificationsCloseButton * scale;
  {
    ScopedFont font(fonts, FontKey{.size = kNotificationsTitleSize});
    const float text_h = ImGui::GetFontSize();
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + (header_h - text_h) * 0.5f));
    ImGui::PushStyleColor(ImGuiCol_Text, vec(theme[StyleKey::ToastText]));
    ImGui::TextUnformatted(texts.title.data(), texts.title.data() + texts.title.size());
    ImGui::PopStyleColor();
  }
  ImGui::SetCursorScreenPos(ImVec2(origin.x + inner_width - header_h, origin.y));
  if (close_button(theme, scale)) out.emplace_back(notifications_panel::Close{});

  // Tabs.
  float y = origin.y + header_h + 8.0f * scale;
  float x = origin.x;
  float tabs_h = 0;
  for (std::size_t i = 0; i < labels::kNotificationCategoryCount; ++i) {
    ImGui::SetCursorScreenPos(ImVec2(x, y));
    const auto category = static_cast<labels::NotificationCategory>(i);
    if (auto m = notification_category_tab(theme, texts.tabs[i], category, in.state.selected, fonts,
                                           scale)) {
      out.push_back(std::move(*m));
    }
    x = ImGui::GetItemRectMax().x + kNotificationTabSpacing * scale;
    tabs_h = std::max(tabs_h, ImGui::GetItemRectSize().y);
  }
  y += tabs_h + 8.0f * scale;

  // The footer's height, to leave room for it below the list.
  float clear_h = 0;
  {
    ScopedFont font(fonts, FontKey{.size = kNotificationsClearSize});
    clear_h = ImGui::GetFontSize() + kNotificationTabPaddingV * 2 * scale;
  }
  const float footer_gap = 8.0f * scale;
  const float list_h =
      std::max(1.0f, origin.y + p.height * scale - pad * 2 - y - clear_h - footer_gap);

  // The list, scrolling inside its own region.
  ImGui::SetCursorScreenPos(ImVec2(origin.x, y));
  ImGui::BeginChild("##notifications-list", ImVec2(inner_width, list_h), false,
                    ImGuiWindowFlags_NoBackground);
  if (shown.empty()) {
    const float empty_pad = kNotificationEmptyPadding * scale;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(at.x + empty_pad, at.y + empty_pad));
    draw_text(texts.empty, FontKey{.size = kNotificationsEmptySize}, theme.palette.text_muted,
              fonts);
    ImGui::Dummy(ImVec2(1, empty_pad));
  } else {
    const float spacing = kNotificationLineSpacing * scale;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const labels::Notification& n = shown[i];
      if (i > 0) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float mid = at.y + spacing;
        draw->AddLine(ImVec2(at.x, mid), ImVec2(at.x + inner_width, mid),
                      col(theme[StyleKey::ToastBorder]), std::max(1.0f, scale));
        ImGui::Dummy(ImVec2(1, spacing * 2));
      }
      // The line: mark, title and time, baseline-centred on the title's line.
      const ImVec2 line = ImGui::GetCursorScreenPos();
      float line_h = 0;
      {
        ScopedFont font(fonts, FontKey{.size = kNotificationTitleSize});
        line_h = ImGui::GetFontSize();
      }
      float lx = line.x;
      const auto piece = [&](std::string_view text, float size, const Color& color) {
        ScopedFont font(fonts, FontKey{.size = size});
        const float h = ImGui::GetFontSize();
        draw->AddText(ImVec2(lx, line.y + (line_h - h) * 0.5f), col(color), text.data(),
                      text.data() + text.size());
        lx += ImGui::CalcTextSize(text.data(), text.data() + text.size()).x + spacing;
      };
      piece(labels::notification_level_mark(n.level), kNotificationMarkSize,
            notification_level_color(theme, n.level));
      piece(n.title, kNotificationTitleSize, theme[StyleKey::ToastText]);
      piece(labels::notification_time_text(n.time), kNotificationTimeSize,
            theme.palette.text_muted);
      ImGui::Dummy(ImVec2(std::max(1.0f, lx - line.x - spacing), line_h));
      if (!n.message.empty()) {
        ImGui::Dummy(ImVec2(1, 2.0f * scale));
        ScopedFont font(fonts, FontKey{.size = kNotificationMessageSize});
        ImGui::PushStyleColor(ImGuiCol_Text, vec(theme.palette.text_secondary));
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(n.message.data(), n.message.data() + n.message.size());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
      }
    }
  }
  ImGui::EndChild();

  // Footer.
  ImGui::SetCursorScreenPos(ImVec2(origin.x, y + list_h + footer_gap));
  const bool clear = text_button(
      "clear-all", texts.clear_all, FontKey{.size = kNotificationsClearSize},
      kNotificationTabPaddingV, kNotificationTabPaddingH,
      [&](ButtonStatus status) {
        ButtonStyle s;
        s.border = Border{theme[StyleKey::ButtonsSecondaryBorder], 1.0f, kTabRadius};
        const bool hovered = status != ButtonStatus::Active;
        s.background = theme[hovered ? StyleKey::ButtonsSecondaryHoveredBackground
                                     : StyleKey::ButtonsSecondaryBackground];
        s.text =
            theme[hovered ? StyleKey::ButtonsSecondaryHoveredText : StyleKey::ButtonsSecondaryText];
        return s;
      },
      fonts, scale);
  if (clear) out.emplace_back(notifications_panel::ClearAll{});

  // Grips over the edges, drawn last so they take the pointer first; they reach into the
  // window's padding, which the content clipping leaves out.
  const PanelSize current{p.width, p.height};
  ImGui::PushClipRect(ImVec2(p.x * scale, p.y * scale),
                      ImVec2((p.x + p.width) * scale, (p.y + p.height) * scale), false);
  for (const GripRect& g : layout.grips) {
    ImGui::SetCursorScreenPos(ImVec2(g.rect.x * scale, g.rect.y * scale));
    ImGui::PushID(static_cast<int>(g.grip));
    ImGui::InvisibleButton("grip", ImVec2(std::max(1.0f, g.rect.width * scale),
                                          std::max(1.0f, g.rect.height * scale)));
    const bool active = ImGui::IsItemActive();
    if (active || ImGui::IsItemHovered()) ImGui::SetMouseCursor(grip_cursor(g.grip));
    const ImVec2 delta = ImGui::GetIO().MouseDelta;
    if (active && (delta.x != 0 || delta.y != 0)) {
      out.emplace_back(notifications_panel::Resize{
          g.grip, resized_panel_size(g.grip, current, delta.x / scale, delta.y / scale)});
    }
    ImGui::PopID();
  }
  ImGui::PopClipRect();
  ImGui::PopStyleVar();
  ImGui::End();
  return out;
}

}  // namespace vantrell::gui::widget

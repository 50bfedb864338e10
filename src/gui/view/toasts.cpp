// The notification cards of the main window.
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <string>

#include "src/gui/view/header.h"
#include "src/gui/view/icons.h"
#include "src/gui/view/theme_style.h"
#include "src/gui/widget/toast_timers.h"

namespace vantrell::gui::view {

namespace {

using storage::theme::Color;

constexpr float kTop = 35.0f;
constexpr float kRight = 10.0f;
constexpr float kSpacing = 10.0f;
constexpr float kWidth = 300.0f;
constexpr float kPadding = 10.0f;
constexpr float kIcon = 48.0f;

Color kind_color(app::ToastKind kind, const storage::theme::ThemeStyles& s) {
  switch (kind) {
    case app::ToastKind::Error:
      return s.palette.danger;
    case app::ToastKind::Success:
      return s.palette.success;
    case app::ToastKind::Neutral:
    case app::ToastKind::Info:
      break;
  }
  return s.palette.info;
}

// The kind's sign in a 48-pixel square: an error sign, a bar, an "i" or a check mark.
void kind_icon(ImDrawList* d, app::ToastKind kind, ImVec2 min, float size, ImU32 c) {
  const float u = size / 16.0f;
  const ImVec2 center(min.x + 8 * u, min.y + 8 * u);
  switch (kind) {
    case app::ToastKind::Error:
      d->AddTriangle(ImVec2(center.x, min.y + 1.5f * u), ImVec2(min.x + 15 * u, min.y + 14 * u),
                     ImVec2(min.x + 1 * u, min.y + 14 * u), c, 1.2f * u);
      d->AddLine(ImVec2(center.x, min.y + 6 * u), ImVec2(center.x, min.y + 10 * u), c, 1.4f * u);
      d->AddCircleFilled(ImVec2(center.x, min.y + 12 * u), 0.8f * u, c);
      break;
    case app::ToastKind::Neutral:
      d->AddCircle(center, 6.5f * u, c, 32, 1.2f * u);
      d->AddLine(ImVec2(min.x + 5 * u, center.y), ImVec2(min.x + 11 * u, center.y), c, 1.4f * u);
      break;
    case app::ToastKind::Info:
      draw_icon(d, Icon::Info, min, size, c);
      break;
    case app::ToastKind::Success:
      d->AddCircle(center, 6.5f * u, c, 32, 1.2f * u);
      d->AddPolyline(std::array{ImVec2(min.x + 5 * u, min.y + 8.5f * u),
                                ImVec2(min.x + 7.2f * u, min.y + 10.5f * u),
                                ImVec2(min.x + 11.2f * u, min.y + 5.8f * u)}
                         .data(),
                     3, c, 0, 1.4f * u);
      break;
  }
}

}  // namespace

void toast_overlay(const app::App& app, const Frame& f, ViewContext& ctx) {
  auto& timers = ctx.memory.state<widget::ToastTimers>(ImGui::GetID("##toasts"));
  const widget::ToastTick tick =
      widget::tick_toasts(timers, app.toasts.size(), ctx.memory.now(), app::kToastTimeout);
  for (std::size_t i : tick.expired) ctx.emit(app::Toast{app::toast::Dismiss{i}});
  if (tick.next_deadline) ctx.memory.request_redraw_at(*tick.next_deadline);
  if (app.toasts.empty()) return;

  const auto& s = *f.styles;
  const float scale = f.scale;
  float y = f.origin.y + kTop * scale;
  const float width = kWidth * scale;
  const float x = f.origin.x + f.size.x - kRight * scale - width;
  for (std::size_t i = 0; i < app.toasts.size(); ++i) {
    if (std::find(tick.expired.begin(), tick.expired.end(), i) != tick.expired.end()) continue;
    const app::ToastItem& item = app.toasts[i];
    ImGui::SetNextWindowPos(ImVec2(x, y));
    ImGui::SetNextWindowSize(ImVec2(width, 0));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec(s.palette.surface_raised));
    ImGui::PushStyleColor(ImGuiCol_Border, to_imvec(s.palette.border));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kPadding * scale, kPadding * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    const std::string id = "##toast" + std::to_string(i);
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // A card is measured in its first frame and shown in the next.
    if (ImGui::IsWindowAppearing()) ctx.memory.request_redraw_at(ctx.memory.now());
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float icon = kIcon * scale;
    const float cross = 16 * scale;
    kind_icon(draw, item.kind, start, icon, to_u32(kind_color(item.kind, s)));
    const float text_x = start.x + icon + 10 * scale;
    const float text_w = std::max(10.0f, width - 2 * kPadding * scale - icon - 10 * scale - cross - 10 * scale);
    ImGui::SetCursorScreenPos(ImVec2(text_x, start.y));
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(text_x + text_w - ImGui::GetWindowPos().x);
    {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.weight = widget::FontWeight::Semibold});
      ImGui::TextColored(to_imvec(s.palette.text_primary), "%s", item.title.c_str());
    }
    {
      widget::ScopedFont font(ctx.fonts, widget::FontKey{.size = 14.0f});
      ImGui::TextColored(to_imvec(s.palette.text_secondary), "%s", item.body.c_str());
    }
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    const float bottom = std::max(ImGui::GetItemRectMax().y, start.y + icon);
    ImGui::SetCursorScreenPos(ImVec2(start.x + width - 2 * kPadding * scale - cross, start.y));
    if (ImGui::InvisibleButton("##dismiss", ImVec2(cross, cross))) {
      widget::stop_toast(timers, i);
      ctx.emit(app::Toast{app::toast::Dismiss{i}});
    }
    draw_icon(draw, Icon::Cross, ImGui::GetItemRectMin(), cross,
              to_u32(ImGui::IsItemHovered() ? s.palette.text_primary : s.palette.text_muted));
    ImGui::SetCursorScreenPos(ImVec2(start.x, bottom));
    ImGui::Dummy(ImVec2(0, 0));
    y += ImGui::GetWindowSize().y + kSpacing * scale;
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
  }
}

}  // namespace vantrell::gui::view

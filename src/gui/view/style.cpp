#include "src/gui/view/style.h"

#include <imgui.h>

#include "src/gui/view/colors.h"

namespace vantrell::gui::view {

void apply_neutral_style(float scale) {
  ImGuiStyle style;
  ImGui::StyleColorsDark(&style);
  style.WindowPadding = ImVec2(0, 0);
  style.WindowRounding = 0;
  style.WindowBorderSize = 0;
  style.ChildRounding = 0;
  style.ChildBorderSize = 0;
  style.FrameRounding = 3;
  style.PopupRounding = 4;
  style.ScrollbarRounding = 3;
  style.GrabRounding = 3;
  style.TabRounding = 3;
  style.ItemSpacing = ImVec2(5, 5);
  style.FramePadding = ImVec2(5, 3);

  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = rgb(neutral::kText);
  c[ImGuiCol_TextDisabled] = rgb(neutral::kTextDim);
  c[ImGuiCol_WindowBg] = rgb(neutral::kWindowBackground);
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_PopupBg] = rgb(0x23262B);
  c[ImGuiCol_Border] = rgb(neutral::kDivider);
  c[ImGuiCol_Separator] = rgb(neutral::kDivider);
  c[ImGuiCol_FrameBg] = rgb(0x2A2D33);
  c[ImGuiCol_FrameBgHovered] = rgb(0x33373E);
  c[ImGuiCol_FrameBgActive] = rgb(0x3B4048);
  c[ImGuiCol_Button] = rgb(0x2A2D33);
  c[ImGuiCol_ButtonHovered] = rgb(0x363A42);
  c[ImGuiCol_ButtonActive] = rgb(0x41464F);
  c[ImGuiCol_Header] = rgb(0x2A2D33);
  c[ImGuiCol_HeaderHovered] = rgb(0x363A42);
  c[ImGuiCol_HeaderActive] = rgb(0x41464F);
  c[ImGuiCol_ScrollbarBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_CheckMark] = rgb(neutral::kAccent);
  c[ImGuiCol_SliderGrab] = rgb(neutral::kAccent);
  c[ImGuiCol_TextSelectedBg] = rgb(neutral::kAccent, 0.35f);

  style.ScaleAllSizes(scale);
  ImGui::GetStyle() = style;
}

}  // namespace vantrell::gui::view

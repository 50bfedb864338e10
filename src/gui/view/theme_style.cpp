#include "src/gui/view/theme_style.h"

namespace vantrell::gui::view {

using storage::theme::StyleKey;

void apply_theme_colors(const storage::theme::ThemeStyles& s) {
  const auto& p = s.palette;
  ImVec4* c = ImGui::GetStyle().Colors;
  c[ImGuiCol_Text] = to_imvec(p.text_primary);
  c[ImGuiCol_TextDisabled] = to_imvec(p.text_disabled);
  c[ImGuiCol_WindowBg] = to_imvec(p.surface_base);
  c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_PopupBg] = to_imvec(s[StyleKey::ModalBackground]);
  c[ImGuiCol_Border] = to_imvec(s[StyleKey::ModalBorder]);
  c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_FrameBg] = to_imvec(s[StyleKey::TextInputBackground]);
  c[ImGuiCol_FrameBgHovered] = to_imvec(p.surface_hover);
  c[ImGuiCol_FrameBgActive] = to_imvec(p.surface_hover);
  c[ImGuiCol_TitleBg] = to_imvec(s[StyleKey::HeaderBackground]);
  c[ImGuiCol_TitleBgActive] = to_imvec(s[StyleKey::HeaderBackground]);
  c[ImGuiCol_TitleBgCollapsed] = to_imvec(s[StyleKey::HeaderBackground]);
  c[ImGuiCol_MenuBarBg] = to_imvec(s[StyleKey::HeaderBackground]);
  c[ImGuiCol_ScrollbarBg] = to_imvec(s[StyleKey::ScrollableTrack]);
  c[ImGuiCol_ScrollbarGrab] = to_imvec(s[StyleKey::ScrollableScroller]);
  c[ImGuiCol_ScrollbarGrabHovered] = to_imvec(s[StyleKey::ScrollableHoveredScrollbar]);
  c[ImGuiCol_ScrollbarGrabActive] = to_imvec(s[StyleKey::ScrollableDraggedScrollbar]);
  c[ImGuiCol_CheckMark] = to_imvec(s[StyleKey::CheckboxIcon]);
  c[ImGuiCol_SliderGrab] = to_imvec(p.accent);
  c[ImGuiCol_SliderGrabActive] = to_imvec(p.accent_hover);
  c[ImGuiCol_Button] = to_imvec(s[StyleKey::ButtonsSecondaryBackground]);
  c[ImGuiCol_ButtonHovered] = to_imvec(s[StyleKey::ButtonsSecondaryHoveredBackground]);
  c[ImGuiCol_ButtonActive] = to_imvec(s[StyleKey::ButtonsSecondaryPressedBackground]);
  c[ImGuiCol_Header] = to_imvec(s[StyleKey::PickListPrimaryMenuSelectedBackground]);
  c[ImGuiCol_HeaderHovered] = to_imvec(p.surface_hover);
  c[ImGuiCol_HeaderActive] = to_imvec(p.surface_hover);
  c[ImGuiCol_Separator] = to_imvec(p.border);
  c[ImGuiCol_SeparatorHovered] = to_imvec(s[StyleKey::PaneGridHoveredSplit]);
  c[ImGuiCol_SeparatorActive] = to_imvec(s[StyleKey::PaneGridPickedSplit]);
  c[ImGuiCol_Tab] = to_imvec(s[StyleKey::TabsInactiveBackground]);
  c[ImGuiCol_TabHovered] = to_imvec(s[StyleKey::TabsHoverBackground]);
  c[ImGuiCol_TabActive] = to_imvec(s[StyleKey::TabsActiveBackground]);
  c[ImGuiCol_TabUnfocused] = to_imvec(s[StyleKey::TabsInactiveBackground]);
  c[ImGuiCol_TabUnfocusedActive] = to_imvec(s[StyleKey::TabsActiveBackground]);
  c[ImGuiCol_PlotHistogram] = to_imvec(s[StyleKey::ProgressBar]);
  c[ImGuiCol_TextSelectedBg] = to_imvec(s[StyleKey::TextInputSelection]);
  c[ImGuiCol_DragDropTarget] = to_imvec(s[StyleKey::PaneGridHoveredRegionBorder]);
  c[ImGuiCol_NavHighlight] = to_imvec(p.focus);
  c[ImGuiCol_ModalWindowDimBg] = to_imvec(p.scrim);
}

}  // namespace vantrell::gui::view

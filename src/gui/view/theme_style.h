#pragma once
// Theme colours as ImGui colours. Included only by this folder's .cpp files (ImGui types).
#include <imgui.h>

#include "src/storage/theme/styles.h"

namespace vantrell::gui::view {

inline ImVec4 to_imvec(const storage::theme::Color& c) {
  return ImVec4(c.r, c.g, c.b, c.a);
}
inline ImU32 to_u32(const storage::theme::Color& c) {
  return ImGui::ColorConvertFloat4ToU32(to_imvec(c));
}

// Sets the current context's style colours from the theme (sizes stay as they are).
void apply_theme_colors(const storage::theme::ThemeStyles& styles);

}  // namespace vantrell::gui::view

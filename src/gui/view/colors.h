#pragma once
// Colour helpers for this folder's .cpp files (ImGui types).
#include <imgui.h>

#include <cstdint>

namespace vantrell::gui::view {

inline ImVec4 rgb(std::uint32_t hex, float alpha = 1.0f) {
  return ImVec4(static_cast<float>((hex >> 16) & 0xFF) / 255.0f,
                static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
                static_cast<float>(hex & 0xFF) / 255.0f, alpha);
}

inline ImU32 rgb_u32(std::uint32_t hex, float alpha = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(rgb(hex, alpha));
}

}  // namespace vantrell::gui::view

#pragma once
// The neutral dark look used until themes are applied. Light header: no ImGui.
#include <cstdint>

namespace vantrell::gui::view {

// Colours as 0xRRGGBB.
namespace neutral {
inline constexpr std::uint32_t kWindowBackground = 0x1B1D21;
inline constexpr std::uint32_t kTitleBarBackground = 0x141518;
inline constexpr std::uint32_t kDivider = 0x34373D;
inline constexpr std::uint32_t kText = 0xD8DADF;
inline constexpr std::uint32_t kTextDim = 0x8A8F98;
inline constexpr std::uint32_t kTabArea = 0x202328;
inline constexpr std::uint32_t kAccent = 0x3D7EFF;
}  // namespace neutral

// Sets the current ImGui context's style to the neutral dark look at `scale`.
void apply_neutral_style(float scale);

}  // namespace vantrell::gui::view

#pragma once
// The header's icons, drawn as vector shapes into a square at any size and in one colour.
// Internal to src/gui/view (ImGui types).
#include <imgui.h>

namespace vantrell::gui::view {

enum class Icon { Cross, Plus, Gear, Bell, LockOpen, LockClosed, Plug, LogFile, Info };

// Draws `icon` into the square at `min` with side `size`.
void draw_icon(ImDrawList* draw, Icon icon, ImVec2 min, float size, ImU32 color);

}  // namespace vantrell::gui::view

#pragma once
// The header's icons, drawn as vector shapes into a square at any size and in one colour.
// Internal to src/gui/view (ImGui types).
#include <imgui.h>

namespace vantrell::gui::view {

enum class Icon { Cross, Plus, Gear, Bell, LockOpen, LockClosed, Plug, LogFile, Info };

// Draws `icon` into the square at `min` with side `size`.
void draw_icon(ImDrawList* draw, Icon icon, ImVec2 min, float size, ImU32 color);

// The application's logo in the square at `min`: a rounded tile with a "V" stroke.
void draw_logo(ImDrawList* draw, ImVec2 min, float size, ImU32 tile, ImU32 mark);

}  // namespace vantrell::gui::view

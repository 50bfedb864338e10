#pragma once
// The drawing helpers that the pane views share (draw.cpp and the kinds' views): boxes and
// colours, centred texts and notices, the rule under a header, table header cells with their
// resize handles, cell texts and the themed button. Includes ImGui: for the .cpp files of
// this folder only.
#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>

#include "src/gui/geometry/pane_grid.h"
#include "src/gui/panes/draw.h"
#include "src/gui/widget/fonts.h"

namespace vantrell::gui::panes {

using storage::theme::Color;
using storage::theme::StyleKey;

inline constexpr float kPi = 3.14159265358979f;

ImU32 col(const Color& c);
ImVec4 v4(const Color& c);

struct Box {
  ImVec2 min;
  ImVec2 max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  ImVec2 center() const { return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
  bool contains(ImVec2 p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
};

Box to_box(geometry::Rect r);

void centered_text(ImDrawList* draw, DrawContext& ctx, const Box& box, std::string_view text,
                   const Color& color, float size = widget::kDefaultTextSize);

// A centred notice: size 12, text_muted.
void notice(ImDrawList* draw, DrawContext& ctx, const Box& box, std::string_view text);

// A rule 1 unit thick along the top of `box`.
void horizontal_rule(ImDrawList* draw, const Box& box, const Color& color, float scale);

// The body of a kind whose own view is not given yet: the loading state, under a rule in the
// palette's border colour for the kinds whose body starts with one.
void draw_pending_body(const BodyView& view, bool rule);

// A column's resize handle: 5 units wide at `at`, `height` high, in the palette's border
// colour. While it is dragged it answers the column's new width (the width when the drag
// began plus the pointer's travel, within 40..800), when that differs from `width`.
std::optional<float> resize_handle(const char* id, ImVec2 at, float height, float width,
                                   DrawContext& ctx, bool interactive);

// A header title cell at size 12 in text_muted; a sortable one is a click area with the
// hover highlight. Returns true when clicked.
bool header_cell(ImDrawList* draw, const std::string& title, ImVec2 min, ImVec2 size, bool right,
                 bool sortable, DrawContext& ctx, bool interactive);

// A text in a cell `width` wide at `x`, centred on the row.
void cell_text(ImDrawList* draw, std::string_view text, float x, float width, float row_y,
               float row_h, bool right, const Color& color);

// A button in one of the theme's button styles; returns true when pressed (never while
// disabled).
bool styled_button(const char* label, bool primary, bool enabled, DrawContext& ctx);

}  // namespace vantrell::gui::panes

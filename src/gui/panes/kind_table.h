#pragma once
// The table of pane kinds: one row per kind of core's `PaneKind`, in its order, giving the
// kind's title, icon, place in an empty pane's chooser and its functions (the shared state it
// is in, its body view). The chooser, the content view's dispatch and the pane titles read
// it. A new pane kind is its state and view in a file of its own under kinds/, its
// alternative in `PaneContent` and one row here. Light header: no ImGui.
#include <cstdint>
#include <span>
#include <string_view>

#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

// The line figure of a kind's icon (24 by 24).
enum class PaneIcon : std::uint8_t { Strokes, Axes, Star, Triangle, SixStrokes, Gauge, Dollar };

struct PaneTitle {
  std::string_view english;
  std::string_view russian;
};

struct PaneKindRow {
  PaneKind kind;
  PaneTitle title;
  PaneIcon icon;
  std::uint8_t chooser_place;  // 1, 2, ...: its place among the chooser's kinds; 0: not offered
  // The state the content is in; none: always its body.
  ContentState (*state)(const PaneContent& content);
  // Draws the body (for an empty pane, the chooser).
  void (*draw_body)(const BodyView& view);
};

// Every row, in `PaneKind` order.
std::span<const PaneKindRow> pane_kind_rows();
// The row of a kind (the empty pane's for a number past the last kind).
const PaneKindRow& pane_kind_row(PaneKind kind);

std::string_view pane_kind_title(PaneKind kind, Language language);
PaneIcon pane_kind_icon(PaneKind kind);

}  // namespace vantrell::gui::panes

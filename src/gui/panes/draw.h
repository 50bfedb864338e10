#pragma once
// Drawing the pane bodies with the GUI toolkit. Called between the toolkit's frame begin and
// end, inside a window; emits PaneMessages and changes nothing. Light header: no ImGui.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/gui/geometry/pane_grid.h"
#include "src/gui/panes/helpers.h"
#include "src/gui/panes/kind_table.h"
#include "src/gui/panes/link_picker.h"
#include "src/gui/panes/messages.h"
#include "src/gui/panes/pane.h"
#include "src/gui/widget/fonts.h"
#include "src/gui/widget/view_memory.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::panes {

struct DrawContext {
  widget::FontProvider& fonts;
  widget::ViewMemory& memory;
  const storage::theme::ThemeStyles& theme;
  Language language = Language::English;
  float scale = 1.0f;
  // The settings' compact table prices (small prices in the compact form).
  bool compact_table_prices = false;
  // The settings' display offset from UTC, in seconds east (screener times).
  std::int32_t utc_offset_seconds = 0;
  // The user's connections in order (the trading panes order their exchanges by them).
  std::vector<ConnectionRef> connections;
};

// What a kind's body view draws from and into: the pane, every pane (for the link group), the
// body's area in screen coordinates, the context, whether it takes input (not while the
// link-group picker is open) and the messages it emits.
struct BodyView {
  const PaneRecord& pane;
  const PaneList& all_panes;
  geometry::Rect area;
  DrawContext& ctx;
  bool interactive = true;
  std::vector<PaneMessage>& out;
};

// The body of one pane in `area` (screen coordinates): its frame, its content (a shared state,
// or its kind's view from the pane-kind table), the link-group picker while open; Focus on
// pointer entry and exit.
void draw_pane_body(std::uint64_t pane_id, const PaneRecord& pane, const PaneList& all_panes,
                    const LinksSettings& links, geometry::Rect area, DrawContext& ctx,
                    std::vector<PaneMessage>& out);

// The one-letter market badge (16 by 16) at the cursor position, with its delayed tooltip;
// true when it was pressed.
bool draw_market_badge(std::string_view label, DrawContext& ctx);

// The labelled input row of the trading panes: label, one input or a pair, suffix.
struct InputRowView {
  std::string id;  // unique within the pane
  ValueText value;
  std::optional<std::string> label;
  float label_width = 0;
  std::optional<std::string> suffix;
  float suffix_width = 0;
  bool editable = true;
  bool invalid = false;
};

struct InputRowResult {
  std::optional<ValueText> edited;  // the whole new value after an edit
  bool middle_pressed = false;      // a middle-button press on an input
};

// Draws the row at the cursor position, `width` wide. A row that is not editable shows its
// text and reports no edit.
InputRowResult draw_input_row(const InputRowView& row, float width, DrawContext& ctx);

// Installs a text layout for measuring that asks the toolkit with the given fonts (GUI
// thread; the provider must outlive the measuring).
void install_toolkit_text_layout(widget::FontProvider& fonts);

}  // namespace vantrell::gui::panes

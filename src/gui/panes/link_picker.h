#pragma once
// The link-group picker of a pane and the pane frame's style. Pure.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "src/gui/panes/pane.h"
#include "src/gui/widget/callbacks.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::panes {

// The `Links` section of the pane settings.
struct LinksSettings {
  std::uint32_t count = 100;
  bool show_linked = true;
  bool show_linked_quote = false;
};

struct LinkEntry {
  std::string label;                // "clear" or the group number
  std::optional<std::string> link;  // what SetLink carries: none for "clear"
  std::optional<SymbolPair> instrument;
  std::optional<std::string> instrument_text;  // shown beside the label (may be empty)
};

struct LinkPicker {
  std::vector<LinkEntry> entries;
  float label_width = 50.0f;
};

inline constexpr float kLinkPickerHeight = 500.0f;
inline constexpr float kLinkPickerSpacing = 3.0f;
inline constexpr float kLinkPickerPadding = 5.0f;
inline constexpr float kLinkInstrumentSize = 14.0f;

// Group name -> instrument of a linked order-book, chart or auto-order pane (a later pane of
// the same group wins).
std::unordered_map<std::string, SymbolPair> link_group_map(const PaneList& panes);

LinkPicker link_picker(const PaneRecord& pane, const PaneList& all_panes,
                       const LinksSettings& links);

// The pane body's box: `pane.background`, radius 5, and a border: 5 wide in `long`/`short`
// for a loaded auto-order pane with a job, else 2 wide in `pane.shadow` when focused, else
// none.
widget::BoxStyle pane_frame_style(const PaneRecord& pane, const storage::theme::ThemeStyles& theme);

}  // namespace vantrell::gui::panes

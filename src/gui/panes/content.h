#pragma once
// What a pane's content view shows: the state that its kind's row of the pane-kind table
// answers (the chooser of an empty pane, one of the shared states: loading, not found, not
// on spot, spread loading; or the body of its kind), and the texts of the shared states.
// Pure.
#include <string_view>

#include "src/gui/panes/kind_table.h"
#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

ContentState content_state(const PaneContent& content);

// The texts of the shared states.
inline constexpr std::string_view kLoadingText = "Loading…";
inline constexpr std::string_view kSpreadLoadingText = "Загрузка спреда…";
// The not-on-spot text of an order-book or chart pane.
std::string_view not_on_spot_text(PaneKind kind, Language language);

}  // namespace vantrell::gui::panes

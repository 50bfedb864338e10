#pragma once
// The table pane (trades, positions or balances). Until the table views are given, the body
// is the loading state. Light header: no ImGui.
#include <cstdint>

#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

struct TableContent {
  std::uint8_t table = 0;  // trades, positions, balances
};

void draw_table_body(const TableContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes

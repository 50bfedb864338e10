#pragma once
// The chart drawing records. One definition serves the drawings store and the chart panes of
// older layouts, which keep a chart's drawings in the pane itself; it is declared with the
// drawings store.
#include "core/storage/ui_state/drawings.h"

namespace vantrell::core::storage::layout::panes {

using storage::ui_state::Cross;
using storage::ui_state::Custom;
using storage::ui_state::Drawing;
using storage::ui_state::DrawingColor;
using storage::ui_state::DrawingId;
using storage::ui_state::DrawingPoint;
using storage::ui_state::DrawingsState;
using storage::ui_state::DrawingStyle;
using storage::ui_state::HLine;
using storage::ui_state::HorizontalLine;
using storage::ui_state::HorizontalRay;
using storage::ui_state::LineStyle;
using storage::ui_state::RawStyle;
using storage::ui_state::Ray;
using storage::ui_state::Rect;
using storage::ui_state::Themed;
using storage::ui_state::ThemedColor;
using storage::ui_state::TrendLine;
using storage::ui_state::VLine;

}  // namespace vantrell::core::storage::layout::panes

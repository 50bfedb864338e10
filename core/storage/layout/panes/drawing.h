#pragma once
// The chart drawing records. One definition serves the drawings store and the chart panes of
// older layouts, which keep a chart's drawings in the pane itself; it is declared with the
// drawings store.
#include "core/storage/ui_state/drawings.h"

namespace vantrell::core::layout::panes {

using storage::stores::Cross;
using storage::stores::Custom;
using storage::stores::Drawing;
using storage::stores::DrawingColor;
using storage::stores::DrawingId;
using storage::stores::DrawingPoint;
using storage::stores::DrawingsState;
using storage::stores::DrawingStyle;
using storage::stores::HLine;
using storage::stores::HorizontalLine;
using storage::stores::HorizontalRay;
using storage::stores::LineStyle;
using storage::stores::RawStyle;
using storage::stores::Ray;
using storage::stores::Rect;
using storage::stores::Themed;
using storage::stores::ThemedColor;
using storage::stores::TrendLine;
using storage::stores::VLine;

}  // namespace vantrell::core::layout::panes

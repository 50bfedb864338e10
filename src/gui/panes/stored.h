#pragma once
// A stored pane of the window layout (core/storage/layout/tree) as the pane body reads it when the
// pane opens: its kind, link group and what its stored state names (exchange, instrument,
// the watchlist's and the screener's settings). Instruments start loading; the run-time
// parts of a record (book, candles, rows) come later from the panes' own data.
#include "core/storage/layout/tree/configuration.h"
#include "src/gui/panes/pane.h"

namespace vantrell::gui::panes {

PaneRecord pane_record_from_stored(const core::storage::layout::tree::Pane& pane);

}  // namespace vantrell::gui::panes

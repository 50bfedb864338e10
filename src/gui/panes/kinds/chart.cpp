#include "src/gui/panes/kinds/chart.h"

#include "src/gui/panes/view_kit.h"

namespace vantrell::gui::panes {

ContentState chart_state(const ChartContent& c) {
  if (c.instrument == InstrumentState::Loading) return ContentState::Loading;
  if (c.instrument == InstrumentState::NotFound) return ContentState::NotFound;
  if (c.spread_request_pending || (c.secondary_set && !c.secondary_candles_present)) {
    return ContentState::SpreadLoading;
  }
  if (!c.candles_present) {
    return c.not_offered_on_spot ? ContentState::NotOnSpot : ContentState::Loading;
  }
  return ContentState::Body;
}

void draw_chart_body(const ChartContent&, const BodyView& view) {
  draw_pending_body(view, true);
}

}  // namespace vantrell::gui::panes

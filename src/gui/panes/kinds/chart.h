#pragma once
// The chart pane: its exchange and instrument, whether the candles (and a spread chart's
// second leg) have arrived. Until the chart canvas is given, the body is a rule over the
// loading state. Light header: no ImGui.
#include "src/gui/panes/vocabulary.h"

namespace vantrell::gui::panes {

struct ChartContent {
  ExchangeName exchange = ExchangeName::Binance;
  SymbolPair symbol;
  InstrumentState instrument = InstrumentState::Loading;
  bool candles_present = false;
  bool not_offered_on_spot = false;
  bool spread_request_pending = false;
  bool secondary_set = false;
  bool secondary_candles_present = false;
};

// Loading or not found while the instrument is; spread loading while a spread chart waits
// for its second leg; then loading (or not on spot) until the candles are present.
ContentState chart_state(const ChartContent& content);
void draw_chart_body(const ChartContent& content, const BodyView& view);

}  // namespace vantrell::gui::panes

#pragma once
// The stored state of one chart pane in the window layout, and the drawings of one chart.
//
// Both records are templates over the drawing record, which the drawings store declares:
// `DrawingsState<Drawing>` and `ChartPane<Drawing>`. A chart pane without a secondary chart
// is written without the three `secondary_*` keys:
//
//   (
//       exchange: (name: Binance, market_type: Futures),
//       symbol_pair: (base: "BTC", quote: "USDT"),
//       time_frame: (unit: Minute, interval: 15),
//       volume: true,
//       drawings_panel: false,
//       drawings_panel_pinned: false,
//       drawings: (items: [], next_id: 0, locked: []),
//   )
#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"

namespace vantrell::core::storage::settings::panes {

// Identifies a drawing within one chart's drawings.
using DrawingId = std::uint64_t;

// The id type of a drawing record's sets; a drawing record may name an id of its own (the
// drawings store's ids are newtypes, written in parentheses in RON).
template <class Drawing>
struct DrawingIdOf {
  using type = DrawingId;
};

// The drawings of one chart: each drawing with its id, the id the next new drawing gets, and
// the ids of the locked drawings (each once, ascending). Nothing ties the three together on
// reading: ids are taken as they stand.
template <class Drawing>
struct DrawingsState {
  using Id = typename DrawingIdOf<Drawing>::type;
  std::vector<std::pair<Id, Drawing>> items;
  std::uint64_t next_id = 0;
  std::set<Id> locked;
  friend bool operator==(const DrawingsState&, const DrawingsState&) = default;
  BOOST_DESCRIBE_CLASS(DrawingsState, (), (items, next_id, locked), (), ())
};
template <class Drawing>
void serde_record(serde::RecordBuilder<DrawingsState<Drawing>>& r) {
  r.name("DrawingsState");
  r.field(&DrawingsState<Drawing>::locked).defaulted();
}

// One chart pane: its market, time frame, volume flag, drawings and drawings panel, and the
// market of its secondary chart.
template <class Drawing>
struct ChartPane {
  market::Exchange exchange;
  market::SymbolPair symbol_pair;
  market::TimeFrame time_frame;
  bool volume = false;
  bool drawings_panel = false;
  bool drawings_panel_pinned = false;
  DrawingsState<Drawing> drawings;
  std::optional<market::Exchange> secondary_exchange;
  std::optional<market::SymbolPair> secondary_symbol_pair;
  std::optional<std::string> secondary_symbol;
  friend bool operator==(const ChartPane&, const ChartPane&) = default;
  BOOST_DESCRIBE_CLASS(ChartPane, (),
                       (exchange, symbol_pair, time_frame, volume, drawings_panel,
                        drawings_panel_pinned, drawings, secondary_exchange, secondary_symbol_pair,
                        secondary_symbol),
                       (), ())
};
template <class Drawing>
void serde_record(serde::RecordBuilder<ChartPane<Drawing>>& r) {
  using P = ChartPane<Drawing>;
  r.name("ChartPane");
  r.field(&P::drawings_panel).defaulted();
  r.field(&P::drawings_panel_pinned).defaulted();
  r.field(&P::drawings).defaulted();
  // Left out while absent, so a positional record may end before them too.
  r.field(&P::secondary_exchange).defaulted().omit_if_absent();
  r.field(&P::secondary_symbol_pair).defaulted().omit_if_absent();
  r.field(&P::secondary_symbol).defaulted().omit_if_absent();
}

}  // namespace vantrell::core::storage::settings::panes

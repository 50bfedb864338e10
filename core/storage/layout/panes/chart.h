#pragma once
// The stored state of a chart pane: the full pane, or the reduced pane that only follows a
// linked pane's instrument.
//
//   Chart((
//       exchange: (name: Binance, market_type: Futures),
//       symbol_pair: (base: "BTC", quote: "USDT"),
//       time_frame: (unit: Minute, interval: 15),
//       volume: true,
//       drawings_panel: false,
//       drawings_panel_pinned: false,
//       drawings: (items: [], next_id: 0, locked: []),
//   ))
//   EmptyLinked((exchange: (...), symbol: (...), time_frame: (...)))
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/serde/record.h"
#include "core/storage/layout/panes/drawing.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/market/time_frame.h"

namespace vantrell::core::storage::layout::panes {

// One chart pane: its market, time frame, volume flag, drawings and drawings panel, and the
// market of its secondary chart.
template <class D>
struct ChartPaneOf {
  market::Exchange exchange;
  market::SymbolPair symbol_pair;
  market::TimeFrame time_frame;
  bool volume = false;
  bool drawings_panel = false;
  bool drawings_panel_pinned = false;
  ui_state::DrawingsStateOf<D> drawings;
  std::optional<market::Exchange> secondary_exchange;
  std::optional<market::SymbolPair> secondary_symbol_pair;
  std::optional<std::string> secondary_symbol;
  static constexpr std::string_view debug_name = "ChartPane";
  friend bool operator==(const ChartPaneOf&, const ChartPaneOf&) = default;
  BOOST_DESCRIBE_CLASS(ChartPaneOf, (),
                       (exchange, symbol_pair, time_frame, volume, drawings_panel,
                        drawings_panel_pinned, drawings, secondary_exchange, secondary_symbol_pair,
                        secondary_symbol),
                       (), ())
};
template <class D>
void serde_record(serde::RecordBuilder<ChartPaneOf<D>>& r) {
  using P = ChartPaneOf<D>;
  r.name("ChartPane");
  r.field(&P::drawings_panel).defaulted();
  r.field(&P::drawings_panel_pinned).defaulted();
  r.field(&P::drawings).defaulted();
  // Left out while absent, so a positional record may end before them too.
  r.field(&P::secondary_exchange).defaulted().omit_if_absent();
  r.field(&P::secondary_symbol_pair).defaulted().omit_if_absent();
  r.field(&P::secondary_symbol).defaulted().omit_if_absent();
}

// One chart pane (the three `secondary_*` keys are written only when present).
using ChartPane = ChartPaneOf<Drawing>;

// A chart pane that only follows its link: note `symbol`, where the full pane has
// `symbol_pair`.
struct ChartEmptyLinkedPane {
  market::Exchange exchange;
  market::SymbolPair symbol;
  market::TimeFrame time_frame;
  friend bool operator==(const ChartEmptyLinkedPane&, const ChartEmptyLinkedPane&) = default;
};
BOOST_DESCRIBE_STRUCT(ChartEmptyLinkedPane, (), (exchange, symbol, time_frame))
inline void serde_record(serde::RecordBuilder<ChartEmptyLinkedPane>& r) {
  r.name("ChartEmptyLinkedPane");
}

// The cases of `ChartPaneState`, each holding its record.
struct ChartPaneCase {
  ChartPane pane;
  friend bool operator==(const ChartPaneCase&, const ChartPaneCase&) = default;
};
BOOST_DESCRIBE_STRUCT(ChartPaneCase, (), (pane))
inline void serde_record(serde::RecordBuilder<ChartPaneCase>& r) {
  r.name("Chart").shape(serde::Shape::Newtype);
}

struct ChartEmptyLinkedCase {
  ChartEmptyLinkedPane pane;
  friend bool operator==(const ChartEmptyLinkedCase&, const ChartEmptyLinkedCase&) = default;
};
BOOST_DESCRIBE_STRUCT(ChartEmptyLinkedCase, (), (pane))
inline void serde_record(serde::RecordBuilder<ChartEmptyLinkedCase>& r) {
  r.name("EmptyLinked").shape(serde::Shape::Newtype);
}

struct ChartPaneState : std::variant<ChartPaneCase, ChartEmptyLinkedCase> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<ChartPaneState>& v) {
  v.name("ChartPaneState");
}

}  // namespace vantrell::core::storage::layout::panes

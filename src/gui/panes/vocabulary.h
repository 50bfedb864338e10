#pragma once
// The words that every pane kind's state and view share: the kind (core's stored numbering),
// the exchange, the instrument and its loading state, the order side, the language, the
// number texts of the trading forms and the content state a pane is in. The kinds' own
// headers (kinds/) build on this one only, so that pane.h can gather them. Light header:
// no ImGui.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "core/storage/layout/tree/pane_content.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/order_book/types.h"
#include "src/gui/text/text.h"

namespace vantrell::gui::panes {

using core::storage::layout::tree::PaneKind;
using core::market::ExchangeName;
using core::market::SymbolPair;
using core::order_book::Side;
using text::Language;

enum class InstrumentState : std::uint8_t { Loading, NotFound, Loaded };

// One number text or a pair of number texts (a range), as typed.
using ValueText = std::variant<std::string, std::pair<std::string, std::string>>;

// What a pane's content view shows: the chooser of an empty pane, one of the states that
// every kind shares (loading, not found, not on spot, spread loading) or the body of its
// kind.
enum class ContentState : std::uint8_t {
  Chooser,
  Loading,
  NotFound,
  NotOnSpot,
  SpreadLoading,
  Body,
};

// The bounds of a table column's width set by its resize handle (watchlist, screener).
inline constexpr float kMinColumnWidth = 40.0f;
inline constexpr float kMaxColumnWidth = 800.0f;

// What a kind's body view draws from and into (draw.h).
struct BodyView;

}  // namespace vantrell::gui::panes

#pragma once
// The screener's list rows as data: for one event in the pane's mode, its cells in the
// visible-column order (text, width, alignment, tone), the action column's star and ban
// marks, the selection and the messages of each control. Pure; screener.cpp lays them out.
//
//   auto row = screener_row(pane, mode, visible_screener_columns(pane, mode), signal,
//                           utc_offset_seconds, selected_id);
//   if (row) ...  // none: Density mode draws no row for another kind of event
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/market/exchange.h"
#include "core/screener/records/signals.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "src/gui/panes/helpers.h"
#include "src/gui/panes/kinds/screener.h"
#include "src/gui/panes/messages.h"

namespace vantrell::gui::panes {

using core::screener::records::Signal;

// The palette colour of a cell or mark.
enum class RowTone : std::uint8_t {
  Primary,
  Secondary,
  Muted,
  Accent,
  Danger,
  Success,
  Long,
  Short
};

// One exchange of a brash or prints event's exchange cell: the exchange the reader knows
// (shown with its market badges) or the service's text (shown as "name·SF").
struct SignalExchange {
  std::string text;  // as the event names it (the first spelling met)
  std::optional<core::market::ExchangeName> known;
  bool spot = false;
  bool futures = false;
  friend bool operator==(const SignalExchange&, const SignalExchange&) = default;
};

struct ScreenerRowCell {
  std::uint8_t key = 0;  // the column key of the mode's table
  float width = 0;       // units
  Align align = Align::Left;
  std::string text;
  RowTone tone = RowTone::Primary;
  // The density exchange cell's market badge: "S" or "F".
  std::optional<std::string> badge;
  // A brash or prints exchange cell: its exchanges in display order.
  std::vector<SignalExchange> exchanges;
  friend bool operator==(const ScreenerRowCell&, const ScreenerRowCell&) = default;
};

struct ScreenerRowView {
  std::string id;      // the event's
  std::string symbol;  // as the event names it
  std::vector<ScreenerRowCell> cells;
  bool favorite = false;     // "★" in accent, else "☆" in text_secondary
  bool blacklisted = false;  // the ban icon in danger, else text_secondary
  bool selected = false;     // surface_hover behind the whole row
  float hover_alpha = 0.4f;  // the hover highlight's share of surface_hover's alpha
  ScreenerMessage select;
  std::optional<ScreenerMessage> right_press;  // Density rows
  ScreenerMessage star;
  ScreenerMessage ban;
};

inline constexpr std::string_view kFavoriteStar = "★";
inline constexpr std::string_view kPlainStar = "☆";

// The exchange a service's exchange text names: the name in any case, a "_futures" or
// "_spot" ending allowed; none for a text that names no exchange.
std::optional<core::market::ExchangeName> exchange_from_text(std::string_view text);

// The exchanges of an event's exchange cell: its spot and futures lists merged into one entry
// per exchange with both flags. Exchanges the reader knows come first, by group
// (centralised, decentralised, XPBee, Alor) and a fixed rank within the group; other names
// follow in name order.
std::vector<SignalExchange> signal_exchanges(const Signal& signal);
// The name of an exchange as shown in place of its icon ("Binance", "Okx").
std::string_view exchange_display_name(core::market::ExchangeName name);
// An entry as text: "Binance·SF", "okx·S", "dex·F".
std::string signal_exchange_text(const SignalExchange& exchange);

// The row of `signal` in `mode` with the columns `visible` (keys of the mode's table, as
// visible_screener_columns gives them); none when the mode draws no row for the signal.
std::optional<ScreenerRowView> screener_row(const core::storage::layout::screener::ScreenerPane& pane,
                                            ScreenerMode mode,
                                            const std::vector<std::uint8_t>& visible,
                                            const Signal& signal, std::int32_t utc_offset_seconds,
                                            const std::optional<std::string>& selected_id);

}  // namespace vantrell::gui::panes

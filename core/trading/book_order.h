#pragma once
// What one click, hotkey or smart-level event in an order-book pane turns into: the order
// builder (an intent and the pane's book state in, one PlaceOrder or a refusal out) and the
// rule that moves a dragged stop-loss or take-profit order to another price. Both are pure:
// they send nothing and change nothing but the log.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "base/decimal/decimal.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/order_book/types.h"
#include "core/trading/place_order.h"

namespace vantrell::core::order_book {
struct OrderBookView;
}

namespace vantrell::core::trading {

using order_book::CurrencyType;

// The armed click mode of a pane; kNoClickMode when none is armed.
enum class ClickMode : std::uint8_t {
  Scaling = 0,
  VolumeFillRegulator = 1,
  PlaceClosingPositionOrder = 2,
  PlaceStopLossMarket = 3,
  PlaceTakeProfitMarket = 4,
  PlaceTrailingStop = 5,
  PlaceStopLimit = 6,
  PlaceStopMarket = 7,
  AddLevel = 8,
  AddSignalLevel = 9,
};
inline constexpr std::uint8_t kNoClickMode = 255;

// What the builder reads of the pane's ladder view.
struct BookSnapshot {
  Decimal best_bid;
  Decimal best_ask;
  std::optional<Decimal> position_size;  // signed: positive long, negative short
  std::optional<Decimal> close_size;     // when set, closing orders use it instead of |size|
  Decimal available_base;                // spot base balance that can be sold
  Decimal spot_base_qty;                 // spot base quantity a full close sells
};
BookSnapshot book_snapshot(const order_book::OrderBookView& view);

namespace intent {
struct CloseAtMarket {};
struct AtPrice {
  Side side;
  Decimal price;
};
struct Market {
  Side side;
};
struct MarketQty {
  Side side;
  Decimal qty;
};
struct LimitQty {
  Side side;
  Decimal price;
  Decimal qty;
};
struct SmlStopLoss {
  Side entry_side;
  Decimal entry_price;
  Decimal stop_percent;
  Decimal qty;
};
}  // namespace intent
using OrderIntent = std::variant<intent::CloseAtMarket, intent::AtPrice, intent::Market,
                                 intent::MarketQty, intent::LimitQty, intent::SmlStopLoss>;

struct OrderBuilderInput {
  market::SymbolPair pair;
  // A fresh client order id of the pane's exchange (the configured prefix and a random part).
  std::function<std::string()> new_client_id;
  Decimal price_precision;  // price tick; 0 for none
  Decimal qty_step;         // the pane's size precision
  // The value of the active volume preset; none when the active label is a range, does not
  // parse, or the active index lies beyond the list.
  std::optional<Decimal> active_preset;
  CurrencyType volumes_currency = CurrencyType::Base;
  std::optional<BookSnapshot> book;
  OrderIntent intent = intent::CloseAtMarket{};
  market::MarketType market_type = market::MarketType::Futures;
  std::uint8_t click_mode = kNoClickMode;
};

// Why no order was built. Without text nothing is shown; with text (a refused trailing-stop
// click) the caller shows it under the title "Trailing stop".
struct Refusal {
  std::optional<std::string> text;
  friend bool operator==(const Refusal&, const Refusal&) = default;
};
using BuiltOrder = std::expected<PlaceOrder, Refusal>;

BuiltOrder build_book_order(const OrderBuilderInput& input);

// The quantity of a preset at `price`: a quote amount is converted into base units and
// floored to the step; a base or lot amount is taken as typed. None when price or step is not
// positive or there is no preset.
std::optional<Decimal> preset_order_qty(const std::optional<Decimal>& preset,
                                        const Decimal& step, const Decimal& price,
                                        CurrencyType currency);

struct ClosingSize {
  bool long_position = false;
  Side side = Side::Sell;
  Decimal qty;
  friend bool operator==(const ClosingSize&, const ClosingSize&) = default;
};
// The side and quantity that close the pane's position or (on spot) its base holding.
std::optional<ClosingSize> closing_order_size(const OrderBuilderInput& input);

// Logs WARN "Trailing stop not placed" and gives the reason back.
std::string reject_trailing_stop(std::string reason);

// ---- moving conditional orders -----------------------------------------------------------

struct MoveRequest {
  market::SymbolPair pair;
  std::function<std::string()> new_client_id;
  Decimal target;  // the row the orders were dropped on
  Decimal source;  // the row the drag started on
  Decimal best_bid;
  Decimal best_ask;
};

struct ConditionalMove {
  std::string old_order_id;
  PlaceOrder order;
  friend bool operator==(const ConditionalMove&, const ConditionalMove&) = default;
};

// The replacement of one dragged order, or none: orders that are not stop-loss or take-profit
// orders of the terminal, trailing stops and stop-limits whose shifted limit would not be
// positive are skipped silently; a missing trigger, a type that cannot move and a target that
// would fire at once are skipped with a warning.
std::optional<ConditionalMove> conditional_order_move(const MoveRequest& request,
                                                      const AccountOrder& order);

// True when a drag of this order can lead to a move: a stop-loss or take-profit stop order of
// the terminal. Other conditional kinds never move, so their drag is not started.
bool is_movable_conditional(const AccountOrder& order);

}  // namespace vantrell::core::trading

#include "core/trading/book_order.h"

#include "base/log/log.h"
#include "core/order_book/view.h"

namespace vantrell::core::trading {
namespace {

constexpr const char* kPlaceOrderTarget = "vantrell::gui::panes::order_book::place_order";
constexpr const char* kTradingTarget = "vantrell::gui::panes::order_book::trading";

using market::MarketType;

Side opposite(Side s) {
  return s == Side::Buy ? Side::Sell : Side::Buy;
}

std::string make_id(const std::function<std::string()>& f) {
  return f ? f() : new_client_id();
}

std::string prefixed(OrderIdKind kind, const std::function<std::string()>& f) {
  return std::string(order_id_kind_prefix(kind)) + make_id(f);
}

PlaceOrder base_order(const OrderBuilderInput& in, OrderType type, Side side, Decimal qty) {
  PlaceOrder o;
  o.pair = in.pair;
  o.market_type = in.market_type;
  o.order_type = type;
  o.side = side;
  o.qty = qty;
  return o;
}

std::optional<Decimal> mid_price(const BookSnapshot& b) {
  if (!b.best_bid.is_positive() || !b.best_ask.is_positive()) return std::nullopt;
  return (b.best_bid + b.best_ask) / Decimal(2);
}

Decimal close_qty(const BookSnapshot& b) {
  return b.close_size ? *b.close_size : b.position_size->abs();
}

bool has_open_position(const std::optional<BookSnapshot>& b) {
  return b && b->position_size && !b->position_size->is_zero();
}

// A conditional order fires when the price rises to its trigger for a buy stop-loss or a sell
// take-profit, and when it falls there for a sell stop-loss or a buy take-profit.
bool fires_on_rise(OrderIdKind kind, Side side) {
  const bool take_profit = kind == OrderIdKind::TakeProfit;
  const bool sell = side == Side::Sell;
  return take_profit == sell;
}

BuiltOrder refuse() {
  return std::unexpected(Refusal{});
}

BuiltOrder limit_order_at_price(const OrderBuilderInput& in, Side side, const Decimal& price) {
  const auto qty = preset_order_qty(in.active_preset, in.qty_step, price, in.volumes_currency);
  if (!qty) return refuse();
  PlaceOrder o = base_order(in, OrderType::Limit, side, *qty);
  o.price = price;
  o.client_id = make_id(in.new_client_id);
  return o;
}

BuiltOrder close_at_market(const OrderBuilderInput& in) {
  if (!has_open_position(in.book)) return refuse();
  const BookSnapshot& b = *in.book;
  Decimal qty = close_qty(b);
  bool reduce = true;
  if (in.market_type == MarketType::Spot) {
    qty = b.spot_base_qty.floor_to_step(in.qty_step);
    reduce = false;
  }
  if (!qty.is_positive()) return refuse();
  const Side side = b.position_size->is_positive() ? Side::Sell : Side::Buy;
  PlaceOrder o = base_order(in, OrderType::Market, side, qty);
  o.reduce_only = reduce;
  o.client_id = make_id(in.new_client_id);
  return o;
}

BuiltOrder closing_limit(const OrderBuilderInput& in, Side side, const Decimal& price) {
  if (in.market_type == MarketType::Spot) {
    if (side == Side::Buy) return limit_order_at_price(in, side, price);
    if (!in.book) return refuse();
    PlaceOrder o =
        base_order(in, OrderType::Limit, Side::Sell, in.book->spot_base_qty.floor_to_step(in.qty_step));
    o.price = price;
    o.client_id = make_id(in.new_client_id);
    return o;
  }
  if (!in.book || !in.book->position_size) return refuse();
  const Decimal size = *in.book->position_size;
  const bool adds = (size.is_positive() && side == Side::Buy) ||
                    (size.is_negative() && side == Side::Sell);
  if (size.is_zero() || adds) return limit_order_at_price(in, side, price);
  PlaceOrder o = base_order(in, OrderType::Limit, side, close_qty(*in.book));
  o.price = price;
  o.reduce_only = in.market_type != MarketType::Moex;
  o.client_id = make_id(in.new_client_id);
  return o;
}

BuiltOrder protective_stop(const OrderBuilderInput& in, const Decimal& price) {
  const auto c = closing_order_size(in);
  if (!c) return refuse();
  const auto mid = in.book ? mid_price(*in.book) : std::nullopt;
  if (!mid) return refuse();
  // The price, not the mode, says which kind the order is: beyond the mid price in the
  // position's favour it takes profit, otherwise it stops the loss.
  const bool beyond = c->long_position ? price > *mid : price < *mid;
  const OrderIdKind kind = beyond ? OrderIdKind::TakeProfit : OrderIdKind::StopLoss;
  PlaceOrder o = base_order(in, OrderType::StopMarket, c->side, c->qty);
  o.trigger_price = price;
  o.reduce_only = true;
  // The direction follows from the kind and the side, so a click exactly at the mid price
  // gives a stop that fires on the move against the position, never at once the other way.
  o.trigger_above = fires_on_rise(kind, c->side);
  o.client_id = prefixed(kind, in.new_client_id);
  return o;
}

BuiltOrder trailing_stop(const OrderBuilderInput& in, const Decimal& price) {
  if (!in.book || !in.book->position_size) {
    return std::unexpected(Refusal{reject_trailing_stop("Нет открытой позиции")});
  }
  const Decimal size = *in.book->position_size;
  if (size.is_zero()) return std::unexpected(Refusal{reject_trailing_stop("Объём позиции нулевой")});
  const Decimal mid = (in.book->best_bid + in.book->best_ask) / Decimal(2);
  if (!mid.is_positive()) {
    return std::unexpected(Refusal{reject_trailing_stop("Нет текущей цены — стакан пуст")});
  }
  const bool is_long = size.is_positive();
  if (is_long && !(price < mid)) {
    return std::unexpected(Refusal{reject_trailing_stop("Для лонга кликните ниже средней цены")});
  }
  if (!is_long && !(price > mid)) {
    return std::unexpected(Refusal{reject_trailing_stop("Для шорта кликните выше средней цены")});
  }
  const Decimal offset = (price - mid).abs() / mid * Decimal(100);
  PlaceOrder o = base_order(in, OrderType::TrailingStop, is_long ? Side::Sell : Side::Buy,
                            close_qty(*in.book));
  o.trail_offset = TrailOffset::percent(offset);
  o.reduce_only = true;
  o.client_id = prefixed(OrderIdKind::Trailing, in.new_client_id);
  return o;
}

BuiltOrder conditional_entry(const OrderBuilderInput& in, Side side, const Decimal& price,
                             bool stop_limit) {
  const auto mid = in.book ? mid_price(*in.book) : std::nullopt;
  if (!mid) return refuse();
  const auto qty = preset_order_qty(in.active_preset, in.qty_step, price, in.volumes_currency);
  if (!qty) return refuse();
  PlaceOrder o =
      base_order(in, stop_limit ? OrderType::StopLimit : OrderType::StopMarket, side, *qty);
  if (has_open_position(in.book)) {
    const bool is_long = in.book->position_size->is_positive();
    o.reduce_only = (is_long && side == Side::Sell) || (!is_long && side == Side::Buy);
  }
  o.trigger_price = price;
  if (stop_limit) o.price = price;
  o.trigger_above = price >= *mid;
  o.client_id = prefixed(side == Side::Buy ? OrderIdKind::LimitBuy : OrderIdKind::LimitSell,
                         in.new_client_id);
  return o;
}

BuiltOrder at_price(const OrderBuilderInput& in, const intent::AtPrice& a) {
  switch (in.click_mode) {
    case static_cast<std::uint8_t>(ClickMode::PlaceClosingPositionOrder):
      return closing_limit(in, a.side, a.price);
    case static_cast<std::uint8_t>(ClickMode::PlaceStopLossMarket):
    case static_cast<std::uint8_t>(ClickMode::PlaceTakeProfitMarket):
      return protective_stop(in, a.price);
    case static_cast<std::uint8_t>(ClickMode::PlaceTrailingStop):
      return trailing_stop(in, a.price);
    case static_cast<std::uint8_t>(ClickMode::PlaceStopLimit):
      return conditional_entry(in, a.side, a.price, true);
    case static_cast<std::uint8_t>(ClickMode::PlaceStopMarket):
      return conditional_entry(in, a.side, a.price, false);
    default:
      return limit_order_at_price(in, a.side, a.price);
  }
}

BuiltOrder market(const OrderBuilderInput& in, const intent::Market& m) {
  if (!in.book) return refuse();
  const Decimal price = m.side == Side::Buy ? in.book->best_ask : in.book->best_bid;
  if (!price.is_positive()) return refuse();
  const auto qty = preset_order_qty(in.active_preset, in.qty_step, price, in.volumes_currency);
  if (!qty) return refuse();
  PlaceOrder o = base_order(in, OrderType::Market, m.side, *qty);
  o.client_id = make_id(in.new_client_id);
  return o;
}

BuiltOrder sml_stop_loss(const OrderBuilderInput& in, const intent::SmlStopLoss& s) {
  const Decimal pct = s.stop_percent / Decimal(100);
  const Decimal factor = s.entry_side == Side::Buy ? Decimal(1) - pct : Decimal(1) + pct;
  Decimal stop = s.entry_price * factor;
  if (!in.price_precision.is_zero()) {
    stop = (stop / in.price_precision).round_dp(0, RoundingMode::HalfEven) * in.price_precision;
  }
  if (!stop.is_positive()) return refuse();
  PlaceOrder o = base_order(in, OrderType::StopMarket, opposite(s.entry_side), s.qty);
  o.trigger_price = stop;
  o.reduce_only = true;
  o.trigger_above = s.entry_side == Side::Sell;
  o.client_id = prefixed(OrderIdKind::StopLoss, in.new_client_id);
  return o;
}

}  // namespace

BookSnapshot book_snapshot(const order_book::OrderBookView& view) {
  BookSnapshot b;
  b.best_bid = view.best_bid;
  b.best_ask = view.best_ask;
  if (view.position) b.position_size = view.position->size;
  b.available_base = view.base_free;
  b.spot_base_qty = view.base_balance;
  return b;
}

std::optional<Decimal> preset_order_qty(const std::optional<Decimal>& preset,
                                        const Decimal& step, const Decimal& price,
                                        CurrencyType currency) {
  if (!price.is_positive() || !step.is_positive() || !preset) return std::nullopt;
  if (currency == CurrencyType::Quote) return (*preset / price).floor_to_step(step);
  return *preset;
}

std::optional<ClosingSize> closing_order_size(const OrderBuilderInput& in) {
  if (!in.book) return std::nullopt;
  if (has_open_position(in.book)) {
    const bool is_long = in.book->position_size->is_positive();
    return ClosingSize{is_long, is_long ? Side::Sell : Side::Buy, close_qty(*in.book)};
  }
  if (in.market_type == MarketType::Spot && in.book->available_base.is_positive()) {
    const Decimal qty = in.book->available_base.floor_to_step(in.qty_step);
    if (qty.is_positive()) return ClosingSize{true, Side::Sell, qty};
  }
  return std::nullopt;
}

std::string reject_trailing_stop(std::string reason) {
  VLOG_WARN(kPlaceOrderTarget, "Trailing stop not placed", kv("reason", reason));
  return reason;
}

BuiltOrder build_book_order(const OrderBuilderInput& in) {
  return std::visit(
      [&](const auto& it) -> BuiltOrder {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, intent::CloseAtMarket>) {
          return close_at_market(in);
        } else if constexpr (std::is_same_v<T, intent::AtPrice>) {
          return at_price(in, it);
        } else if constexpr (std::is_same_v<T, intent::Market>) {
          return market(in, it);
        } else if constexpr (std::is_same_v<T, intent::MarketQty>) {
          PlaceOrder o = base_order(in, OrderType::Market, it.side, it.qty);
          o.client_id = make_id(in.new_client_id);
          return o;
        } else if constexpr (std::is_same_v<T, intent::LimitQty>) {
          PlaceOrder o = base_order(in, OrderType::Limit, it.side, it.qty);
          o.price = it.price;
          o.client_id = make_id(in.new_client_id);
          return o;
        } else {
          return sml_stop_loss(in, it);
        }
      },
      in.intent);
}

bool is_movable_conditional(const AccountOrder& order) {
  const auto kind = classify_order_id_prefix(order);
  return kind && (*kind == OrderIdKind::StopLoss || *kind == OrderIdKind::TakeProfit) &&
         (order.order_type == OrderType::StopMarket || order.order_type == OrderType::StopLimit);
}

std::optional<ConditionalMove> conditional_order_move(const MoveRequest& req,
                                                      const AccountOrder& order) {
  const auto kind = classify_order_id_prefix(order);
  if (!kind || (*kind != OrderIdKind::StopLoss && *kind != OrderIdKind::TakeProfit) ||
      order.order_type == OrderType::TrailingStop) {
    return std::nullopt;
  }
  const std::string client_id = prefixed(*kind, req.new_client_id);
  const std::string client_text = order.client_id.value_or("");
  if (!order.trigger_price) {
    VLOG_WARN(kPlaceOrderTarget, "Conditional move skipped: order has no trigger price",
              kv("order_id", order.order_id), kv("client_id", client_text),
              kv("order_type", order_type_name(order.order_type)));
    return std::nullopt;
  }
  if (order.order_type == OrderType::Limit || order.order_type == OrderType::Market) {
    VLOG_WARN(kPlaceOrderTarget, "Conditional move skipped: order type is not movable",
              kv("order_id", order.order_id), kv("client_id", client_text),
              kv("order_type", order_type_name(order.order_type)),
              kv("trigger_price", order.trigger_price->to_string()));
    return std::nullopt;
  }
  std::optional<Decimal> price;
  if (order.order_type == OrderType::StopLimit) {
    price = req.target + (order.price - *order.trigger_price);
    if (!price->is_positive()) return std::nullopt;
  }
  const bool rise = fires_on_rise(*kind, order.side);
  if (req.best_bid.is_positive() && req.best_ask.is_positive()) {
    const bool immediate = rise ? req.target <= req.best_ask : req.target >= req.best_bid;
    if (immediate) {
      VLOG_WARN(kTradingTarget, "Conditional move skipped: would trigger immediately",
                kv("order_id", order.order_id), kv("source", req.source.to_string()),
                kv("target", req.target.to_string()), kv("best_bid", req.best_bid.to_string()),
                kv("best_ask", req.best_ask.to_string()));
      return std::nullopt;
    }
  }
  PlaceOrder o;
  o.pair = req.pair;
  o.client_id = client_id;
  o.qty = order.qty;
  o.price = price;
  o.trigger_price = req.target;
  o.side = order.side;
  o.reduce_only = order.reduce_only;
  o.trigger_above = rise;
  o.market_type = market::MarketType::Futures;
  o.order_type = order.order_type;
  return ConditionalMove{order.order_id, std::move(o)};
}

}  // namespace vantrell::core::trading

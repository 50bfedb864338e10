#include "core/exchanges/binance_api/order_params.h"

#include <algorithm>
#include <cctype>

namespace vantrell::core::exchanges::binance_api {

namespace {

using trading::OrderIdKind;
using trading::OrderType;
using trading::Side;

std::string plain(const Decimal& d) { return d.to_string(); }

std::string choose_type(const trading::PlaceOrder& order) {
  const bool spot = order.market_type == market::MarketType::Spot;
  const auto kind = trading::client_id_kind(order.client_id);
  // Profit side: a sell that fires on the way up or a buy that fires on the way down.
  const bool profit_side = (order.side == Side::Sell && order.trigger_above) ||
                           (order.side == Side::Buy && !order.trigger_above);
  const bool limit_kind = kind == OrderIdKind::LimitBuy || kind == OrderIdKind::LimitSell;
  switch (order.order_type) {
    case OrderType::Limit:
      return "LIMIT";
    case OrderType::Market:
      return "MARKET";
    case OrderType::TrailingStop:
      return "TRAILING_STOP_MARKET";
    case OrderType::StopMarket:
      if (kind == OrderIdKind::TakeProfit || (limit_kind && profit_side)) {
        return spot ? "TAKE_PROFIT" : "TAKE_PROFIT_MARKET";
      }
      // Spot has no STOP_MARKET: its market stop is STOP_LOSS (with stopPrice).
      return spot ? "STOP_LOSS" : "STOP_MARKET";
    case OrderType::StopLimit:
      if (kind == OrderIdKind::TakeProfit || (limit_kind && profit_side)) {
        return spot ? "TAKE_PROFIT_LIMIT" : "TAKE_PROFIT";
      }
      return spot ? "STOP_LOSS_LIMIT" : "STOP";
  }
  return "LIMIT";
}

}  // namespace

BinanceOrderParams binance_order_params(const trading::PlaceOrder& order) {
  const bool spot = order.market_type == market::MarketType::Spot;
  BinanceOrderParams p;
  p.symbol = order.pair.base + order.pair.quote;
  p.new_client_order_id = order.client_id;
  p.side = order.side == Side::Buy ? "BUY" : "SELL";
  p.type = choose_type(order);
  p.quantity = order.qty;
  if (order.order_type != OrderType::TrailingStop) {
    p.price = order.price;
    p.stop_price = order.trigger_price;
  }
  if (order.trail_offset && order.trail_offset->kind == trading::TrailOffset::Kind::Percent) {
    const Decimal lo = Decimal::with_scale(1, 1);
    const Decimal hi = Decimal::with_scale(50, 1);
    Decimal rate = std::clamp(order.trail_offset->value, lo, hi);
    p.callback_rate = rate.round_dp(1, RoundingMode::HalfEven);
  }
  if (order.order_type == OrderType::Limit || order.order_type == OrderType::StopLimit) {
    p.time_in_force = "GTC";
  }
  if (!spot) {
    p.reduce_only = order.reduce_only;
    if (order.order_type == OrderType::StopMarket || order.order_type == OrderType::StopLimit ||
        order.order_type == OrderType::TrailingStop) {
      p.algo_type = "CONDITIONAL";
    }
  }
  return p;
}

void apply_position_mode(BinanceOrderParams& params, bool hedge_mode) {
  if (!hedge_mode || !params.reduce_only.has_value()) return;  // spot has no reduce-only
  const bool buy = params.side == "BUY";
  const bool closing = *params.reduce_only;
  params.position_side = (buy != closing) ? "LONG" : "SHORT";
  params.reduce_only.reset();
}

JsonValue order_params_json(const BinanceOrderParams& p) {
  std::vector<std::pair<std::string, JsonValue>> m;
  if (p.algo_type) m.emplace_back("algoType", JsonValue::string(*p.algo_type));
  if (p.callback_rate) m.emplace_back("callbackRate", JsonValue::string(plain(*p.callback_rate)));
  if (p.new_client_order_id) {
    m.emplace_back("newClientOrderId", JsonValue::string(*p.new_client_order_id));
  }
  if (p.position_side) m.emplace_back("positionSide", JsonValue::string(*p.position_side));
  if (p.price) m.emplace_back("price", JsonValue::string(plain(*p.price)));
  m.emplace_back("quantity", JsonValue::string(plain(p.quantity)));
  if (p.reduce_only) m.emplace_back("reduceOnly", JsonValue::boolean(*p.reduce_only));
  m.emplace_back("side", JsonValue::string(p.side));
  if (p.stop_price) m.emplace_back("stopPrice", JsonValue::string(plain(*p.stop_price)));
  m.emplace_back("symbol", JsonValue::string(p.symbol));
  if (p.time_in_force) m.emplace_back("timeInForce", JsonValue::string(*p.time_in_force));
  m.emplace_back("type", JsonValue::string(p.type));
  return JsonValue::object(std::move(m));
}

JsonValue cancel_params_json(std::string_view symbol, std::uint64_t order_id) {
  std::vector<std::pair<std::string, JsonValue>> m;
  m.emplace_back("orderId", JsonValue::unsigned_integer(order_id));
  m.emplace_back("symbol", JsonValue::string(std::string(symbol)));
  return JsonValue::object(std::move(m));
}

std::optional<std::uint64_t> numeric_order_id(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (v > (UINT64_MAX - digit) / 10) return std::nullopt;
    v = v * 10 + digit;
  }
  return v;
}

bool is_benign_cancel_race(std::string_view error_text) {
  if (error_text.find("-2011") != std::string_view::npos) return true;
  if (error_text.find("-2013") != std::string_view::npos) return true;
  std::string lower(error_text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("unknown order sent") != std::string::npos ||
         lower.find("order does not exist") != std::string::npos;
}

exchange_core::OrderForm order_form_of(const BinanceOrderParams& p) {
  exchange_core::OrderForm f;
  f.symbol = p.symbol;
  f.side = p.side == "BUY" ? exchange_core::FormSide::Buy : exchange_core::FormSide::Sell;
  f.type = p.type;
  f.quantity = p.quantity;
  f.price = p.price;
  f.trigger_price = p.stop_price;
  f.callback_rate = p.callback_rate;
  f.reduce_only = p.reduce_only;
  f.time_in_force = p.time_in_force;
  f.client_order_id = p.new_client_order_id;
  if (p.position_side) {
    f.position_side = *p.position_side == "LONG" ? exchange_core::FormPositionSide::Long
                                                 : exchange_core::FormPositionSide::Short;
  }
  return f;
}

}  // namespace vantrell::core::exchanges::binance_api

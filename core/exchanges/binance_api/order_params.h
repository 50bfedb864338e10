#pragma once
// Binance's order parameters: the translation of a PlaceOrder into the WebSocket API's
// "order.place" parameters (type choice by order type, market, client-id kind and trigger
// direction), its REST order form, the cancel parameters and the small id rules of cancels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/json_value.h"
#include "core/trading/place_order.h"
#include "exchanges/binance/rest/orders.h"

namespace vantrell::core::exchanges::binance_api {

struct BinanceOrderParams {
  std::string symbol;
  std::optional<std::string> new_client_order_id;
  std::string side;  // "BUY" / "SELL"
  std::string type;  // "LIMIT", "MARKET", "STOP_MARKET", ...
  Decimal quantity;
  std::optional<Decimal> price;
  std::optional<Decimal> stop_price;
  std::optional<Decimal> callback_rate;
  std::optional<std::string> time_in_force;
  std::optional<bool> reduce_only;
  std::optional<std::string> algo_type;
  std::optional<std::string> position_side;  // "LONG" / "SHORT": futures in hedge mode

  friend bool operator==(const BinanceOrderParams&, const BinanceOrderParams&) = default;
};

// A futures order of a hedge-mode account names the position it acts on instead of saying
// reduce-only (which Binance refuses there): an opening order acts on the side it opens (BUY:
// LONG, SELL: SHORT), a reduce-only one on the side it closes (SELL: LONG, BUY: SHORT). A
// one-way account (or spot) keeps the order as it is.
void apply_position_mode(BinanceOrderParams& params, bool hedge_mode);

// The translation; pure, never fails.
BinanceOrderParams binance_order_params(const trading::PlaceOrder& order);

// The parameter object, keys in byte order (algoType, callbackRate, newClientOrderId,
// positionSide, price, quantity, reduceOnly, side, stopPrice, symbol, timeInForce, type),
// decimals as plain text.
JsonValue order_params_json(const BinanceOrderParams& params);

// {"orderId": <number>, "symbol": <text>}
JsonValue cancel_params_json(std::string_view symbol, std::uint64_t order_id);

// An order id as Binance cancels take it: an optional "+", then decimal digits within the
// unsigned 64-bit range. Local ids (UUIDs, client ids) give none.
std::optional<std::uint64_t> numeric_order_id(std::string_view text);

// A cancel answer that only means the order is already gone: "-2011", "-2013", or the texts
// "unknown order sent" / "order does not exist" in any letter case.
bool is_benign_cancel_race(std::string_view error_text);

// The same order in the connector's REST form: the type, prices, flags and client id as
// they are; the time in force "GTC" as Gtc (the only one the translation sets).
::vantrell::exchanges::binance::OrderForm order_form_of(const BinanceOrderParams& params);

}  // namespace vantrell::core::exchanges::binance_api

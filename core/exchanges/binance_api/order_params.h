#pragma once
// Binance's order parameters: the translation of a PlaceOrder into the WebSocket API's
// "order.place" parameters (type choice by order type, market, client-id kind and trigger
// direction), the cancel parameters, the REST form encoding that Binance-style REST APIs
// share, and the small id rules of cancels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/json_value.h"
#include "core/trading/place_order.h"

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

  friend bool operator==(const BinanceOrderParams&, const BinanceOrderParams&) = default;
};

// The translation; pure, never fails.
BinanceOrderParams binance_order_params(const trading::PlaceOrder& order);

// The parameter object, keys in byte order (algoType, callbackRate, newClientOrderId, price,
// quantity, reduceOnly, side, stopPrice, symbol, timeInForce, type), decimals as plain text.
JsonValue order_params_json(const BinanceOrderParams& params);

// {"orderId": <number>, "symbol": <text>}
JsonValue cancel_params_json(std::string_view symbol, std::uint64_t order_id);

// An order id as Binance cancels take it: an optional "+", then decimal digits within the
// unsigned 64-bit range. Local ids (UUIDs, client ids) give none.
std::optional<std::uint64_t> numeric_order_id(std::string_view text);

// A cancel answer that only means the order is already gone: "-2011", "-2013", or the texts
// "unknown order sent" / "order does not exist" in any letter case.
bool is_benign_cancel_race(std::string_view error_text);

// The REST form of one order in Binance's naming (the Binance-style REST APIs that take an
// order as query parameters).
enum class FormSide : std::uint8_t { Buy, Sell };
enum class FormPositionSide : std::uint8_t { Both, Long, Short };
enum class FormTimeInForce : std::uint8_t { Gtc, Ioc, Fok, Gtx, Hidden };
enum class FormOrderType : std::uint8_t {
  Limit,
  Market,
  StopMarket,
  Stop,
  TakeProfitMarket,
  TakeProfit,
  TrailingStopMarket,
  LimitMaker,  // written "LIMIT", like Limit
};

struct OrderForm {
  std::string symbol;
  std::optional<std::string> newClientOrderId;
  std::optional<Decimal> quantity;
  std::optional<Decimal> price;
  std::optional<Decimal> stopPrice;
  std::optional<Decimal> callbackRate;
  std::optional<Decimal> activationPrice;
  FormSide side = FormSide::Buy;
  std::optional<bool> reduceOnly;
  std::optional<bool> closePosition;
  std::optional<FormPositionSide> positionSide;
  std::optional<FormTimeInForce> timeInForce;
  FormOrderType type = FormOrderType::Limit;
};

// The pairs in Binance's order: symbol, side, type, quantity, price, timeInForce,
// newClientOrderId, stopPrice, callbackRate, activationPrice, reduceOnly, closePosition,
// positionSide; each only when present.
std::vector<std::pair<std::string, std::string>> order_form_params(const OrderForm& form);

}  // namespace vantrell::core::exchanges::binance_api

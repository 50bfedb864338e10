#pragma once
// Binance's order requests over REST: the one order form both markets' REST order requests
// are written from, the futures algo (conditional) orders, the cancels and the futures
// cancel-all, and the spot OCO list cancel. All signed; the answers are Binance's records.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/records/ws_api.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/binance/rest/market.h"

namespace vantrell::exchanges::binance {

enum class PositionSide : std::uint8_t { Both, Long, Short };

// One order in Binance's REST naming. With `algoType` set the order goes to the futures
// algo-order service, which names three fields differently (see `order_form_params`).
struct OrderForm {
  std::optional<std::string> algoType;  // "CONDITIONAL"
  std::string symbol;
  records::BinanceSide side = records::BinanceSide::Buy;
  std::string type;  // "LIMIT", "MARKET", "STOP_MARKET", "STOP_LOSS", ...
  std::optional<Decimal> quantity;
  std::optional<Decimal> price;
  std::optional<Decimal> stopPrice;  // the trigger price
  std::optional<Decimal> callbackRate;
  std::optional<Decimal> activationPrice;
  std::optional<bool> reduceOnly;
  // Closes the whole position when the trigger fires (STOP_MARKET, TAKE_PROFIT_MARKET).
  std::optional<bool> closePosition;
  std::optional<TimeInForce> timeInForce;
  std::optional<std::string> newClientOrderId;
  std::optional<PositionSide> positionSide;

  friend bool operator==(const OrderForm&, const OrderForm&) = default;
};

// The query pairs in this order, each only when present: algoType, symbol, side, type,
// quantity, price, stopPrice, callbackRate, activationPrice, reduceOnly, closePosition,
// timeInForce, newClientOrderId, positionSide. With an algo type the trigger is written
// `triggerPrice`, the activation price `activatePrice` and the client id `clientAlgoId`.
// Decimals in their plain text with their scale, flags as "true"/"false". An order that
// closes the whole position carries neither quantity nor reduceOnly: Binance refuses both
// beside closePosition=true.
QueryParams order_form_params(const OrderForm& form);

// A signed request whose answer is only checked: an answer that is Binance's error object
// ({"code": <negative>, "msg": ..}) fails with it whatever the HTTP status; any other JSON
// answer is success.
boost::asio::awaitable<std::expected<void, BinanceError>> send_signed_ack(const BinanceAuth& auth,
                                                                          HttpMethod method,
                                                                          std::string host,
                                                                          std::string path,
                                                                          QueryParams params);

// Signed POST /fapi/v1/algoOrder with the form's query.
BinanceResult<records::AlgoOrderResponse> place_algo_order(const BinanceAuth& auth, OrderForm form);
// Signed DELETE /fapi/v1/algoOrder: symbol, algoId; the answer is only checked.
BinanceResult<void> cancel_algo_order(const BinanceAuth& auth, std::string symbol,
                                      std::uint64_t algo_id);
// Signed GET /fapi/v1/openAlgoOrders (no parameters of its own).
BinanceResult<std::vector<records::AlgoOrderResponse>> fetch_open_algo_orders(
    const BinanceAuth& auth);
// Signed DELETE of one regular order (/api/v3/order or /fapi/v1/order): symbol, orderId; the
// answer is only checked.
BinanceResult<void> cancel_order(const BinanceAuth& auth, BinanceMarket market, std::string symbol,
                                 std::uint64_t order_id);
// Signed DELETE /fapi/v1/allOpenOrders: symbol. The answer is Binance's {code, msg}; code 200
// (or 0) means done.
BinanceResult<records::ServerResponse> cancel_all_futures_orders(const BinanceAuth& auth,
                                                                 std::string symbol);
// Signed DELETE /api/v3/orderList: symbol, orderListId.
BinanceResult<records::OcoOrderResponse> cancel_order_list(const BinanceAuth& auth,
                                                           std::string symbol,
                                                           std::int64_t list_id);

}  // namespace vantrell::exchanges::binance

#pragma once
// Binance's order requests over REST: Binance's names for exchange-core's order form (the
// regular names and the futures algo service's), the futures algo (conditional) orders, the
// cancels and the futures cancel-all, and the spot OCO list cancel. All signed; the answers
// are Binance's records.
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
#include "exchanges/exchange-core/rest/order_form.h"

namespace vantrell::exchanges::binance {

using exchange_core::OrderForm;

// Binance's REST names of the order form: symbol, side, type, quantity, price, stopPrice,
// callbackRate, activationPrice, reduceOnly, closePosition, timeInForce, newClientOrderId,
// positionSide; "BUY"/"SELL", "BOTH"/"LONG"/"SHORT". Type and time in force are Binance's texts
// ("LIMIT", "STOP_MARKET", "STOP_LOSS", ...; "GTC", ...).
extern const exchange_core::OrderFormNames kOrderFormNames;
// The futures algo-order service's: the trigger is `triggerPrice`, the activation price
// `activatePrice` and the client id `clientAlgoId`; the rest as above.
extern const exchange_core::OrderFormNames kAlgoOrderFormNames;

// The regular order's query pairs (exchange-core's order, Binance's names).
QueryParams order_form_params(const OrderForm& form);
// The algo order's: algoType=CONDITIONAL first, then the form under the algo service's names.
QueryParams algo_order_form_params(const OrderForm& form);

// A signed request whose answer is only checked: an answer that is Binance's error object
// ({"code": <negative>, "msg": ..}) fails with it whatever the HTTP status; any other JSON
// answer is success.
boost::asio::awaitable<std::expected<void, BinanceError>> send_signed_ack(const BinanceAuth& auth,
                                                                          HttpMethod method,
                                                                          std::string host,
                                                                          std::string path,
                                                                          QueryParams params);

// Signed POST /fapi/v1/algoOrder with the form's algo query.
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

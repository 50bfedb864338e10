#include "exchanges/binance/rest/orders.h"

#include "base/serde/codecs/json_value.h"

namespace vantrell::exchanges::binance {

const exchange_core::OrderFormNames kOrderFormNames{.symbol = "symbol",
                                                    .side = "side",
                                                    .type = "type",
                                                    .quantity = "quantity",
                                                    .price = "price",
                                                    .trigger_price = "stopPrice",
                                                    .callback_rate = "callbackRate",
                                                    .activation_price = "activationPrice",
                                                    .reduce_only = "reduceOnly",
                                                    .close_position = "closePosition",
                                                    .time_in_force = "timeInForce",
                                                    .client_order_id = "newClientOrderId",
                                                    .position_side = "positionSide",
                                                    .sides = {"BUY", "SELL"},
                                                    .position_sides = {"BOTH", "LONG", "SHORT"}};

const exchange_core::OrderFormNames kAlgoOrderFormNames = [] {
  exchange_core::OrderFormNames names = kOrderFormNames;
  names.trigger_price = "triggerPrice";
  names.activation_price = "activatePrice";
  names.client_order_id = "clientAlgoId";
  return names;
}();

QueryParams order_form_params(const OrderForm& form) {
  return exchange_core::order_form_params(form, kOrderFormNames);
}

QueryParams algo_order_form_params(const OrderForm& form) {
  QueryParams out{{"algoType", "CONDITIONAL"}};
  auto rest = exchange_core::order_form_params(form, kAlgoOrderFormNames);
  out.insert(out.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return out;
}

boost::asio::awaitable<std::expected<void, BinanceError>> send_signed_ack(const BinanceAuth& auth,
                                                                          HttpMethod method,
                                                                          std::string host,
                                                                          std::string path,
                                                                          QueryParams params) {
  auto reply = co_await send_signed<JsonValue>(auth, method, std::move(host), std::move(path),
                                               std::move(params));
  if (!reply) co_return std::unexpected(std::move(reply.error()));
  const JsonValue* code = reply->find("code");
  const JsonValue* msg = reply->find("msg");
  if (code && code->type() == JsonValue::Type::Int && code->as_int() < 0) {
    const std::string text = msg && msg->is_string() ? msg->as_string() : std::string();
    BinanceError error(binance_error::Binance{
        records::server_error_text(records::ServerResponse{code->as_int(), text})});
    co_return std::unexpected(std::move(error));
  }
  co_return std::expected<void, BinanceError>{};
}

BinanceResult<records::AlgoOrderResponse> place_algo_order(const BinanceAuth& auth,
                                                           OrderForm form) {
  return send_signed<records::AlgoOrderResponse>(
      auth, HttpMethod::Post, rest_host(BinanceMarket::Futures), "/fapi/v1/algoOrder",
      algo_order_form_params(form));
}

BinanceResult<void> cancel_algo_order(const BinanceAuth& auth, std::string symbol,
                                      std::uint64_t algo_id) {
  QueryParams query{{"symbol", std::move(symbol)}, {"algoId", std::to_string(algo_id)}};
  return send_signed_ack(auth, HttpMethod::Delete, rest_host(BinanceMarket::Futures),
                         "/fapi/v1/algoOrder", std::move(query));
}

BinanceResult<std::vector<records::AlgoOrderResponse>> fetch_open_algo_orders(
    const BinanceAuth& auth) {
  return send_signed<std::vector<records::AlgoOrderResponse>>(
      auth, HttpMethod::Get, rest_host(BinanceMarket::Futures), "/fapi/v1/openAlgoOrders",
      QueryParams{});
}

BinanceResult<void> cancel_order(const BinanceAuth& auth, BinanceMarket market, std::string symbol,
                                 std::uint64_t order_id) {
  QueryParams query{{"symbol", std::move(symbol)}, {"orderId", std::to_string(order_id)}};
  return send_signed_ack(auth, HttpMethod::Delete, rest_host(market),
                         market == BinanceMarket::Spot ? "/api/v3/order" : "/fapi/v1/order",
                         std::move(query));
}

BinanceResult<records::ServerResponse> cancel_all_futures_orders(const BinanceAuth& auth,
                                                                 std::string symbol) {
  QueryParams query{{"symbol", std::move(symbol)}};
  return send_signed<records::ServerResponse>(auth, HttpMethod::Delete,
                                              rest_host(BinanceMarket::Futures),
                                              "/fapi/v1/allOpenOrders", std::move(query));
}

BinanceResult<records::OcoOrderResponse> cancel_order_list(const BinanceAuth& auth,
                                                           std::string symbol,
                                                           std::int64_t list_id) {
  QueryParams query{{"symbol", std::move(symbol)}, {"orderListId", std::to_string(list_id)}};
  return send_signed<records::OcoOrderResponse>(auth, HttpMethod::Delete,
                                                rest_host(BinanceMarket::Spot), "/api/v3/orderList",
                                                std::move(query));
}

}  // namespace vantrell::exchanges::binance

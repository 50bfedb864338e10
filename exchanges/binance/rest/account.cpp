#include "exchanges/binance/rest/account.h"

#include "base/serde/codecs/json_value.h"
#include "exchanges/exchange-core/errors/time_sync_error.h"

namespace vantrell::exchanges::binance {

std::expected<exchange_core::Url, BinanceError> time_url(BinanceMarket market) {
  return build_url(rest_host(market),
                   market == BinanceMarket::Spot ? "/api/v3/time" : "/fapi/v1/time", QueryParams{});
}

BinanceResult<DateTime> fetch_server_time(exchange_core::Url url, ClientCache client) {
  std::optional<std::string> no_key;
  auto reply = co_await send_request<records::ServerTime>(HttpMethod::Get, std::move(url),
                                                          std::move(no_key), std::move(client));
  if (!reply) co_return std::unexpected(std::move(reply.error()));
  co_return reply->serverTime;
}

namespace {

class BinanceTimeProvider final : public exchange_core::ServerTimeProvider {
 public:
  BinanceTimeProvider(exchange_core::Url url, ClientCache client)
      : url_(std::move(url)), client_(std::move(client)) {}

  boost::asio::awaitable<std::expected<DateTime, ErrorBox>> server_time() override {
    exchange_core::Url url = url_;
    ClientCache client = client_;
    auto time = co_await fetch_server_time(std::move(url), std::move(client));
    if (!time) co_return std::unexpected(ErrorBox(std::move(time.error())));
    co_return *time;
  }

 private:
  exchange_core::Url url_;
  ClientCache client_;
};

}  // namespace

std::shared_ptr<exchange_core::ServerTimeProvider> binance_time_provider(exchange_core::Url url,
                                                                         ClientCache client) {
  return std::make_shared<BinanceTimeProvider>(std::move(url), std::move(client));
}

BinanceResult<BinanceAuth> start_auth(BinanceMarket market, std::string api_key,
                                      std::string api_secret, ClientCache client,
                                      exchange_core::TimeSyncSettings settings) {
  auto url = time_url(market);
  if (!url) co_return std::unexpected(std::move(url.error()));
  auto provider = binance_time_provider(std::move(*url), client);
  auto sync = co_await exchange_core::sync_time_offset(std::move(provider), settings);
  if (!sync) {
    BinanceError error(std::move(sync.error()));
    co_return std::unexpected(std::move(error));
  }
  BinanceAuth auth;
  auth.api_key = std::move(api_key);
  auth.api_secret = std::move(api_secret);
  auth.time_sync = std::make_shared<exchange_core::TimeOffsetSync>(std::move(*sync));
  auth.proxy = std::shared_ptr<exchange_core::ProxyProvider>(client, &client->provider());
  auth.client = std::move(client);
  co_return auth;
}

BinanceResult<std::vector<records::AccountOrder>> fetch_spot_open_orders(const BinanceAuth& auth) {
  return send_signed<std::vector<records::AccountOrder>>(
      auth, HttpMethod::Get, rest_host(BinanceMarket::Spot), "/api/v3/openOrders", QueryParams{});
}

BinanceResult<records::AccountOrder> cancel_spot_order(const BinanceAuth& auth, std::string symbol,
                                                       std::uint64_t order_id) {
  QueryParams params{{"symbol", std::move(symbol)}, {"orderId", std::to_string(order_id)}};
  return send_signed<records::AccountOrder>(
      auth, HttpMethod::Delete, rest_host(BinanceMarket::Spot), "/api/v3/order", std::move(params));
}

BinanceResult<records::AccountInformation> fetch_futures_account(const BinanceAuth& auth) {
  return send_signed<records::AccountInformation>(
      auth, HttpMethod::Get, rest_host(BinanceMarket::Futures), "/fapi/v2/account", QueryParams{});
}

BinanceResult<bool> fetch_hedge_mode(const BinanceAuth& auth) {
  auto reply = co_await send_signed<records::PositionMode>(
      auth, HttpMethod::Get, rest_host(BinanceMarket::Futures), "/fapi/v1/positionSide/dual",
      QueryParams{});
  if (!reply) co_return std::unexpected(std::move(reply.error()));
  co_return reply->dualSidePosition;
}

BinanceResult<std::vector<records::AccountOrder>> fetch_futures_open_orders(
    const BinanceAuth& auth) {
  return send_signed<std::vector<records::AccountOrder>>(auth, HttpMethod::Get,
                                                         rest_host(BinanceMarket::Futures),
                                                         "/fapi/v1/openOrders", QueryParams{});
}

BinanceResult<std::vector<records::AccountTrade>> fetch_user_trades_window(const BinanceAuth& auth,
                                                                           std::string symbol,
                                                                           std::int64_t start_ms,
                                                                           std::int64_t end_ms) {
  QueryParams params{{"symbol", std::move(symbol)},
                     {"startTime", std::to_string(start_ms)},
                     {"endTime", std::to_string(end_ms)},
                     {"limit", "1000"}};
  return send_signed<std::vector<records::AccountTrade>>(auth, HttpMethod::Get,
                                                         rest_host(BinanceMarket::Futures),
                                                         "/fapi/v1/userTrades", std::move(params));
}

BinanceResult<std::vector<records::AccountTrade>> fetch_user_trades(const BinanceAuth& auth,
                                                                    std::string symbol) {
  QueryParams params{{"symbol", std::move(symbol)}, {"limit", "1000"}};
  return send_signed<std::vector<records::AccountTrade>>(auth, HttpMethod::Get,
                                                         rest_host(BinanceMarket::Futures),
                                                         "/fapi/v1/userTrades", std::move(params));
}

BinanceResult<records::SpotAccountInformation> fetch_spot_account(const BinanceAuth& auth) {
  return send_signed<records::SpotAccountInformation>(
      auth, HttpMethod::Get, rest_host(BinanceMarket::Spot), "/api/v3/account", QueryParams{});
}

BinanceResult<std::vector<records::SpotAccountTrade>> fetch_spot_trades(
    const BinanceAuth& auth, std::string symbol, std::optional<TimeWindow> window) {
  QueryParams params{{"symbol", std::move(symbol)}};
  if (window) {
    params.emplace_back("startTime", std::to_string(window->start_ms));
    params.emplace_back("endTime", std::to_string(window->end_ms));
  }
  params.emplace_back("limit", "1000");
  return send_signed<std::vector<records::SpotAccountTrade>>(
      auth, HttpMethod::Get, rest_host(BinanceMarket::Spot), "/api/v3/myTrades", std::move(params));
}

BinanceResult<std::vector<records::IncomeEntry>> fetch_income(const BinanceAuth& auth,
                                                              std::string income_type,
                                                              TimeWindow window) {
  QueryParams params{{"incomeType", std::move(income_type)},
                     {"startTime", std::to_string(window.start_ms)},
                     {"endTime", std::to_string(window.end_ms)},
                     {"limit", "1000"}};
  return send_signed<std::vector<records::IncomeEntry>>(auth, HttpMethod::Get,
                                                        rest_host(BinanceMarket::Futures),
                                                        "/fapi/v1/income", std::move(params));
}

BinanceResult<std::vector<records::SymbolLeverage>> fetch_symbol_config(const BinanceAuth& auth,
                                                                        std::string symbol) {
  QueryParams params{{"symbol", std::move(symbol)}};
  return send_signed<std::vector<records::SymbolLeverage>>(auth, HttpMethod::Get,
                                                           rest_host(BinanceMarket::Futures),
                                                           "/fapi/v1/symbolConfig",
                                                           std::move(params));
}

BinanceResult<records::SymbolLeverage> change_leverage(const BinanceAuth& auth, std::string symbol,
                                                       std::uint32_t leverage) {
  QueryParams params{{"symbol", std::move(symbol)}, {"leverage", std::to_string(leverage)}};
  return send_signed<records::SymbolLeverage>(auth, HttpMethod::Post,
                                              rest_host(BinanceMarket::Futures),
                                              "/fapi/v1/leverage", std::move(params));
}

BinanceResult<std::vector<records::SymbolLeverageBracket>> fetch_leverage_brackets(
    const BinanceAuth& auth, std::string symbol) {
  QueryParams params{{"symbol", std::move(symbol)}};
  return send_signed<std::vector<records::SymbolLeverageBracket>>(
      auth, HttpMethod::Get, rest_host(BinanceMarket::Futures), "/fapi/v1/leverageBracket",
      std::move(params));
}

std::string_view time_in_force_text(TimeInForce tif) {
  switch (tif) {
    case TimeInForce::Gtc:
      return "GTC";
    case TimeInForce::Ioc:
      return "IOC";
    case TimeInForce::Fok:
      return "FOK";
    case TimeInForce::Gtx:
      return "GTX";
    case TimeInForce::Gtd:
      return "GTD";
    case TimeInForce::GteGtc:
      return "GTE_GTC";
  }
  return "GTC";
}

QueryParams oco_order_params(const OcoOrderRequest& r) {
  QueryParams p;
  p.emplace_back("symbol", r.symbol);
  p.emplace_back("side", r.side == records::BinanceSide::Sell ? "SELL" : "BUY");
  p.emplace_back("quantity", r.quantity.to_string());
  p.emplace_back("aboveType", r.above_type);
  if (r.above_price) p.emplace_back("abovePrice", r.above_price->to_string());
  if (r.above_stop_price) p.emplace_back("aboveStopPrice", r.above_stop_price->to_string());
  if (r.above_client_order_id) p.emplace_back("aboveClientOrderId", *r.above_client_order_id);
  p.emplace_back("belowType", r.below_type);
  if (r.below_price) p.emplace_back("belowPrice", r.below_price->to_string());
  if (r.below_stop_price) p.emplace_back("belowStopPrice", r.below_stop_price->to_string());
  if (r.below_client_order_id) p.emplace_back("belowClientOrderId", *r.below_client_order_id);
  if (r.list_client_order_id) p.emplace_back("listClientOrderId", *r.list_client_order_id);
  auto limit_type = [](const std::string& type) {
    return type == "STOP_LOSS_LIMIT" || type == "TAKE_PROFIT_LIMIT";
  };
  if (r.time_in_force) {
    std::string tif(time_in_force_text(*r.time_in_force));
    if (limit_type(r.above_type)) p.emplace_back("aboveTimeInForce", tif);
    if (limit_type(r.below_type)) p.emplace_back("belowTimeInForce", tif);
  }
  return p;
}

BinanceResult<records::OcoOrderResponse> post_oco_order_list(const BinanceAuth& auth,
                                                             OcoOrderRequest request) {
  return send_signed<records::OcoOrderResponse>(auth, HttpMethod::Post,
                                                rest_host(BinanceMarket::Spot),
                                                "/api/v3/orderList/oco", oco_order_params(request));
}

namespace {

template <class Reply>
BinanceResult<Reply> listen_key_request(const BinanceAuth& auth, HttpMethod method) {
  auto url = build_url(rest_host(BinanceMarket::Futures), "/fapi/v1/listenKey", QueryParams{});
  if (!url) co_return std::unexpected(std::move(url.error()));
  exchange_core::Url ready = std::move(*url);
  std::optional<std::string> key(auth.api_key);
  ClientCache client = auth.client;
  co_return co_await send_request<Reply>(method, std::move(ready), std::move(key),
                                         std::move(client));
}

}  // namespace

BinanceResult<records::ListenKey> create_futures_listen_key(const BinanceAuth& auth) {
  return listen_key_request<records::ListenKey>(auth, HttpMethod::Post);
}

BinanceResult<JsonValue> keep_alive_futures_listen_key(const BinanceAuth& auth) {
  return listen_key_request<JsonValue>(auth, HttpMethod::Put);
}

BinanceResult<JsonValue> close_futures_listen_key(const BinanceAuth& auth) {
  return listen_key_request<JsonValue>(auth, HttpMethod::Delete);
}

}  // namespace vantrell::exchanges::binance

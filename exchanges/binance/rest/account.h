#pragma once
// Binance server time, account sign-in and the signed account requests of the connector.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/serde/json_value.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/records/market.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/binance/rest/market.h"
#include "exchanges/exchange-core/rest/time_sync.h"

namespace vantrell::exchanges::binance {

// "/api/v3/time" or "/fapi/v1/time" on the market's REST host.
std::expected<exchange_core::Url, BinanceError> time_url(BinanceMarket market);

// GET of the time URL without key; the server's clock.
BinanceResult<DateTime> fetch_server_time(exchange_core::Url time_url, ClientCache client);

// The provider the time sync asks: failures reach it as BinanceError texts.
std::shared_ptr<exchange_core::ServerTimeProvider> binance_time_provider(
    exchange_core::Url time_url, ClientCache client);

// Credentials of an account with a running time sync (5 samples at once, then hourly).
// `client` is the account's per-proxy client cache (it carries the proxy provider).
BinanceResult<BinanceAuth> start_auth(BinanceMarket market, std::string api_key,
                                      std::string api_secret, ClientCache client,
                                      exchange_core::TimeSyncSettings settings = {});

// Signed GET /api/v3/openOrders (all symbols).
BinanceResult<std::vector<records::AccountOrder>> fetch_spot_open_orders(const BinanceAuth& auth);
// Signed GET /fapi/v1/openOrders (all symbols).
BinanceResult<std::vector<records::AccountOrder>> fetch_futures_open_orders(
    const BinanceAuth& auth);
// Signed GET /fapi/v1/userTrades: symbol, startTime, endTime (both inclusive), limit 1000.
BinanceResult<std::vector<records::AccountTrade>> fetch_user_trades_window(const BinanceAuth& auth,
                                                                           std::string symbol,
                                                                           std::int64_t start_ms,
                                                                           std::int64_t end_ms);
// Signed GET /fapi/v1/userTrades of one symbol without a window (Binance answers the most
// recent fills of the last 7 days): symbol, limit 1000. Binance refuses the request without a
// symbol, so there is no form for the whole account.
BinanceResult<std::vector<records::AccountTrade>> fetch_user_trades(const BinanceAuth& auth,
                                                                    std::string symbol);

// Signed GET /api/v3/account: the spot balances.
BinanceResult<records::SpotAccountInformation> fetch_spot_account(const BinanceAuth& auth);

// A time window in milliseconds, both ends inclusive.
struct TimeWindow {
  std::int64_t start_ms = 0;
  std::int64_t end_ms = 0;
};
// Signed GET /api/v3/myTrades: symbol, then startTime and endTime when a window is given,
// then limit 1000. Without a window Binance answers the most recent fills.
BinanceResult<std::vector<records::SpotAccountTrade>> fetch_spot_trades(
    const BinanceAuth& auth, std::string symbol, std::optional<TimeWindow> window);

// Signed GET /fapi/v1/income: incomeType, startTime, endTime, limit 1000.
BinanceResult<std::vector<records::IncomeEntry>> fetch_income(const BinanceAuth& auth,
                                                              std::string income_type,
                                                              TimeWindow window);

// Signed GET /fapi/v1/symbolConfig: symbol.
BinanceResult<std::vector<records::SymbolLeverage>> fetch_symbol_config(const BinanceAuth& auth,
                                                                        std::string symbol);
// Signed POST /fapi/v1/leverage: symbol, leverage.
BinanceResult<records::SymbolLeverage> change_leverage(const BinanceAuth& auth, std::string symbol,
                                                       std::uint32_t leverage);
// Signed GET /fapi/v1/leverageBracket: symbol.
BinanceResult<std::vector<records::SymbolLeverageBracket>> fetch_leverage_brackets(
    const BinanceAuth& auth, std::string symbol);

enum class TimeInForce : std::uint8_t { Gtc, Ioc, Fok, Gtx, Gtd, GteGtc };
std::string_view time_in_force_text(TimeInForce tif);

// A spot OCO list as the adapter fills it in; written out field by field.
struct OcoOrderRequest {
  std::string symbol;
  records::BinanceSide side = records::BinanceSide::Sell;
  Decimal quantity;
  std::string above_type;
  std::optional<Decimal> above_price;
  std::optional<Decimal> above_stop_price;
  std::optional<std::string> above_client_order_id;
  std::string below_type;
  std::optional<Decimal> below_price;
  std::optional<Decimal> below_stop_price;
  std::optional<std::string> below_client_order_id;
  std::optional<std::string> list_client_order_id;
  std::optional<TimeInForce> time_in_force;
};
// The query parameters of the list before timestamp and signature.
QueryParams oco_order_params(const OcoOrderRequest& request);
// Signed POST /api/v3/orderList/oco.
BinanceResult<records::OcoOrderResponse> post_oco_order_list(const BinanceAuth& auth,
                                                             OcoOrderRequest request);

// Signed DELETE /api/v3/order: symbol, orderId.
BinanceResult<records::AccountOrder> cancel_spot_order(const BinanceAuth& auth, std::string symbol,
                                                       std::uint64_t order_id);
// Signed GET /fapi/v2/account: balances and positions (also the futures credentials probe).
BinanceResult<records::AccountInformation> fetch_futures_account(const BinanceAuth& auth);
// Signed GET /fapi/v1/positionSide/dual: true when the futures account is in hedge mode
// (a long and a short position per symbol), false in one-way mode.
BinanceResult<bool> fetch_hedge_mode(const BinanceAuth& auth);

// Futures listen key: POST creates (API key header only), PUT extends, DELETE closes. The key
// is a secret: it goes only into the private stream's address.
BinanceResult<records::ListenKey> create_futures_listen_key(const BinanceAuth& auth);
BinanceResult<JsonValue> keep_alive_futures_listen_key(const BinanceAuth& auth);
BinanceResult<JsonValue> close_futures_listen_key(const BinanceAuth& auth);

}  // namespace vantrell::exchanges::binance

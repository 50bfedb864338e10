#pragma once
// Binance server time, account sign-in and the signed account requests of the connector.
#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <memory>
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
std::shared_ptr<exchange_core::ServerTimeProvider> binance_time_provider(exchange_core::Url time_url,
                                                                         ClientCache client);

// Credentials of an account with a running time sync (5 samples at once, then hourly).
// `client` is the account's per-proxy client cache (it carries the proxy provider).
BinanceResult<BinanceAuth> start_auth(BinanceMarket market, std::string api_key,
                                      std::string api_secret, ClientCache client,
                                      exchange_core::TimeSyncSettings settings = {});

// Signed GET /api/v3/openOrders (all symbols).
BinanceResult<std::vector<records::AccountOrder>> fetch_spot_open_orders(const BinanceAuth& auth);
// Signed DELETE /api/v3/order: symbol, orderId.
BinanceResult<records::AccountOrder> cancel_spot_order(const BinanceAuth& auth,
                                                       std::string symbol,
                                                       std::uint64_t order_id);
// Signed GET /fapi/v2/account: balances and positions (also the futures credentials probe).
BinanceResult<records::AccountInformation> fetch_futures_account(const BinanceAuth& auth);

// Futures listen key: POST creates (API key header only), PUT extends, DELETE closes. The key
// is a secret: it goes only into the private stream's address.
BinanceResult<records::ListenKey> create_futures_listen_key(const BinanceAuth& auth);
BinanceResult<JsonValue> keep_alive_futures_listen_key(const BinanceAuth& auth);
BinanceResult<JsonValue> close_futures_listen_key(const BinanceAuth& auth);

}  // namespace vantrell::exchanges::binance

#pragma once
// An account's "User data" stream. Per connection:
//
//   1. the private connection: spot the WebSocket API with the signed user-data subscription,
//      futures a listen key and the private stream (kept alive by the connector);
//   2. the initial load over REST, four queries together: open orders, open algo orders
//      (futures), recent fills (futures) and the account (balances, positions);
//   3. on an account without positions, the fills of the held coins of the last 30 days
//      (the average entry price back-fill: spot the most recent fills, since Binance takes at
//      most a day per spot window; futures in 7-day windows);
//   4. the complete record is published into the session's user-data slot and merged into the
//      account's order books; then every event is applied under the slot's lock;
//   5. when the connection fails or closes, the account's orders and position leave its books
//      at once (the slot keeps its last record, marked stale) and the runner reconnects.
//
// Logs never carry the account's figures, keys or the listen key: counts and kinds only.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/async.h"
#include "core/account/registry.h"
#include "core/exchanges/api/types.h"
#include "core/exchanges/binance_api/account_rest.h"
#include "core/exchanges/binance_api/oco_lists.h"
#include "core/exchanges/binance_api/user_data.h"
#include "core/exchanges/common/account_state.h"
#include "core/stream/env.h"
#include "core/stream/runner.h"
#include "core/stream/start.h"

namespace vantrell::core::exchanges::binance_api {

struct UserDataContext {
  MarketType market = MarketType::Spot;
  SharedAuth auth;
  account::RegistryHandle registry;
  std::shared_ptr<KnownAlgoIds> algo_ids = std::make_shared<KnownAlgoIds>();
  // The account's spot OCO lists, kept by the list-status events; may be null.
  std::shared_ptr<OcoLists> oco_lists;
  // The session's stop flag: once set, nothing more is published.
  std::shared_ptr<const std::atomic<bool>> stopped;
  // Hands the symbols of the open positions to the book-ticker stream; may be empty.
  std::function<void(std::vector<std::string>)> follow_position_symbols;
  // Futures: told the account's position mode (true: hedge) at every initial load; may be
  // empty.
  std::function<void(bool)> on_position_mode;
  // How long the connection may stay without a frame; none: the market's limit below.
  std::optional<stream::Duration> idle_limit;
};

// Binance pings the spot WebSocket API every 20 s and the futures private stream every
// 3 minutes; a connection silent for a few of those is taken as lost.
inline constexpr std::chrono::seconds kSpotUserDataIdleLimit{60};
inline constexpr std::chrono::seconds kFuturesUserDataIdleLimit{600};

// The symbols whose futures fills the initial load asks for: those of the loaded record's
// positions and open orders and those of the account's fills in the stored trade log.
std::vector<std::string> futures_fill_symbols(const common::AccountSnapshot& record,
                                              std::string_view api_key);

// Assets whose fills are never back-filled (dollar coins and the fee coin).
bool skips_entry_backfill(std::string_view asset);

// Steps 2 and 3: the complete record of the account (every part marked). A failed query
// leaves its part empty and is logged; it never fails the load.
Awaitable<common::AccountSnapshot> load_initial_account(const UserDataContext& context);

// One connection; ends only with an error ("Connection closed" when the stream ends, the idle
// timeout when no frame came for the idle limit).
Awaitable<stream::ConnectionResult> run_user_data_connection(
    common::UserDataControl control, UserDataContext context,
    stream::StreamEnv env = stream::StreamEnv::system());

// Starts the stream on the current runtime with the standard reconnect policy.
stream::StreamHandle<std::optional<common::AccountSnapshot>> start_user_data_stream(
    common::UserDataControl control, UserDataContext context);

}  // namespace vantrell::core::exchanges::binance_api

#pragma once
// Signed-in Bybit accounts: the session record (REST client with its server-time sync, the
// "User data" and "Order commands" streams, the order channel), the adapter's list of them,
// the sign-in shared by prepare_auth and the start-up, and the account streams.
//
// Per API key: none -> (prepare_auth) prepared -> (add_auth) active -> (remove_auth) removed.
// Lock order: the list, then one stream slot at a time.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/async.h"
#include "core/account/registry.h"
#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/bybit_api/order_commands.h"
#include "core/exchanges/common/account_state.h"
#include "core/exchanges/common/sessions.h"
#include "core/exchanges/common/unconfirmed_orders.h"
#include "core/stream/control.h"
#include "core/stream/env.h"
#include "exchanges/bybit/rest/http_client.h"

namespace vantrell::exchange_core {
class ProxyClientCache;
}

namespace vantrell::core::exchanges::bybit_api {

namespace bybit = ::vantrell::exchanges::bybit;

// Silence limits: Bybit's streams answer our pings every 20 s, so three missed pings end a
// connection.
inline constexpr std::chrono::seconds kUserDataIdleLimit{60};
inline constexpr std::chrono::seconds kOrderCommandIdleLimit{60};

struct BybitSession {
  std::string api_key;
  std::shared_ptr<const bybit::BybitHttpClient> client;
  common::UserDataControl user_data =
      stream::new_stream_control<std::optional<common::AccountSnapshot>>();
  stream::StreamControl<std::monostate> order_control = stream::new_stream_control<std::monostate>();
  std::shared_ptr<OrderChannel> orders;
  std::shared_ptr<void> user_data_stream;
  std::shared_ptr<void> order_commands_stream;
  std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
};

struct BybitSessionList {
  mutable std::mutex mutex;
  std::vector<BybitSession> sessions;
  std::set<std::string, std::less<>> removed;
  std::atomic<bool> auth_changed{false};
};
using SharedSessions = std::shared_ptr<BybitSessionList>;

// "API key already exists"
inline constexpr std::string_view kApiKeyExists = "API key already exists";

std::optional<BybitSession> find_session(const BybitSessionList& list, std::string_view api_key);
void install_session(BybitSessionList& list, BybitSession session);
bool remove_sessions(BybitSessionList& list, std::string_view api_key);
std::size_t merge_startup_sessions(BybitSessionList& list, std::vector<BybitSession> sessions);
// Connected means both streams live.
std::vector<std::pair<std::string, bool>> session_states(const BybitSessionList& list);
bool take_session_changes(BybitSessionList& list);

struct SessionStart {
  MarketType market = MarketType::Spot;
  std::shared_ptr<exchange_core::ProxyClientCache> client;
  std::shared_ptr<exchange_core::ProxyProvider> provider;
  account::RegistryHandle registry;
  std::shared_ptr<common::PendingAccountEvents> events;
  // Whether the account streams start (off in tests that drive a session by hand).
  bool start_streams = true;
  stream::StreamEnv env = stream::StreamEnv::system();
};

// The key check and the session: the account's server-time sync (its first measurement must
// succeed), a signed wallet-balance read that proves the key, then both streams.
Awaitable<ApiResult<BybitSession>> prepare_session(SessionStart start, Connection connection);
Awaitable<ApiResult<void>> prepare_sign_in(SessionStart start, Connection connection,
                                           SharedSessions sessions,
                                           std::shared_ptr<common::PreparedAuth<BybitSession>> prepared);
// The stored connections, first per key, all at once; failures logged ("Failed to initialize
// auth"), successes merged; then "Auths initialized".
Awaitable<void> init_auths(SessionStart start, std::vector<Connection> connections,
                           SharedSessions sessions, std::string exchange_text);

// The REST snapshot of an account: balances, open orders (regular and conditional), positions
// (futures) and the latest fills, loaded together.
Awaitable<ApiResult<common::AccountSnapshot>> load_account_snapshot(
    std::shared_ptr<const bybit::BybitHttpClient> client, MarketType market);

// Applies one private message to the account record; false for a topic of the other market.
bool apply_private_data(common::AccountSnapshot& state, const records::PrivateData& data,
                        MarketType market);

// The account's streams (started by prepare_session).
std::shared_ptr<void> start_user_data_stream(const SessionStart& start, const BybitSession& session);
std::shared_ptr<void> start_order_commands(const SessionStart& start, const BybitSession& session);

}  // namespace vantrell::core::exchanges::bybit_api

#include "core/exchanges/binance_api/sign_in.h"

#include <fmt/format.h>

#include "base/async/runtime.h"
#include "base/async/select.h"
#include "base/log/log.h"
#include "core/exchanges/binance_api/order_command_stream.h"
#include "core/exchanges/binance_api/user_data_stream.h"
#include "core/stream/start.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/endpoints.h"
#include "exchanges/binance/ws/ws.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api";

binance::BinanceMarket connector_market(MarketType market) {
  return market == MarketType::Spot ? binance::BinanceMarket::Spot
                                    : binance::BinanceMarket::Futures;
}

// Starts the account's "Order commands" stream on the current runtime.
std::shared_ptr<void> start_order_commands(MarketType market, const BinanceSession& session) {
  auto control = stream::new_stream_control<std::monostate>();
  const std::string url =
      market == MarketType::Spot ? binance::spot_ws_api_url() : binance::futures_ws_api_url();
  stream::StreamKindFns fns;
  fns.stream_type = "Order commands";
  fns.notifies = true;
  fns.run_connection = [channel = session.orders, auth = session.auth, url](
                           const stream::StreamCells& cells, const stream::StreamEnv& env) {
    std::function<void()> live = [cells] {
      stream::set_stream_status(cells, stream::StreamStatus::Live);
    };
    return run_order_command_connection(channel, url, auth, env, kOrderCommandIdleLimit,
                                        std::move(live));
  };
  const std::string key_text = stream::log_safe_key(session.api_key);
  fns.describe = [key_text, market] {
    return fmt::format("Binance {}, API: {}", market == MarketType::Spot ? "Spot" : "Futures",
                       key_text);
  };
  auto kind = stream::make_stream_kind(std::move(fns));
  auto handle =
      stream::start_stream(std::move(kind), control, stream::RetryPolicy::standard(), "Binance");
  return std::make_shared<stream::StreamHandle<std::monostate>>(std::move(handle));
}

std::shared_ptr<void> start_user_data(const SessionStart& start, const BinanceSession& session) {
  UserDataContext context;
  context.market = start.market;
  context.auth = session.auth;
  context.registry = start.registry;
  context.algo_ids = session.algo_ids;
  context.stopped = session.stopped;
  context.oco_lists = session.oco_lists;
  context.follow_position_symbols = start.follow_position_symbols;
  context.on_position_mode = [channel = session.orders](bool hedge) {
    if (channel) channel->set_hedge_mode(hedge);
  };
  auto handle = start_user_data_stream(session.user_data, std::move(context));
  return std::make_shared<stream::StreamHandle<std::optional<common::AccountSnapshot>>>(
      std::move(handle));
}

}  // namespace

std::optional<BinanceSession> find_session(const BinanceSessionList& list,
                                           std::string_view api_key) {
  std::lock_guard lock(list.mutex);
  for (const auto& s : list.sessions) {
    if (s.api_key == api_key) return s;
  }
  return std::nullopt;
}

bool has_session(const BinanceSessionList& list, std::string_view api_key) {
  std::lock_guard lock(list.mutex);
  for (const auto& s : list.sessions) {
    if (s.api_key == api_key) return true;
  }
  return false;
}

void shut_down_session(const BinanceSession& session) {
  if (session.stopped) session.stopped->store(true, std::memory_order_release);
  session.user_data.cells().mark_stale_and_notify();
  if (session.orders) session.orders->clear_sender();
  if (session.order_commands) {
    static_cast<stream::StreamHandle<std::monostate>*>(session.order_commands.get())
        ->control()
        .cells()
        .mark_stale_and_notify();
  }
}

void install_session(BinanceSessionList& list, BinanceSession session) {
  std::vector<BinanceSession> replaced;
  {
    std::lock_guard lock(list.mutex);
    list.removed.erase(session.api_key);
    for (auto it = list.sessions.begin(); it != list.sessions.end();) {
      if (it->api_key == session.api_key) {
        shut_down_session(*it);
        replaced.push_back(std::move(*it));
        it = list.sessions.erase(it);
      } else {
        ++it;
      }
    }
    list.sessions.push_back(std::move(session));
  }
  replaced.clear();  // their streams stop here, outside the lock
  list.auth_changed.store(true, std::memory_order_release);
  request_redraw();
}

bool remove_sessions(BinanceSessionList& list, std::string_view api_key) {
  std::vector<BinanceSession> removed;
  {
    std::lock_guard lock(list.mutex);
    list.removed.emplace(api_key);
    for (auto it = list.sessions.begin(); it != list.sessions.end();) {
      if (it->api_key == api_key) {
        shut_down_session(*it);
        removed.push_back(std::move(*it));
        it = list.sessions.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (removed.empty()) return false;
  removed.clear();
  list.auth_changed.store(true, std::memory_order_release);
  request_redraw();
  return true;
}

std::size_t merge_startup_sessions(BinanceSessionList& list, std::vector<BinanceSession> sessions) {
  std::vector<BinanceSession> dropped;
  std::size_t appended = 0;
  {
    std::lock_guard lock(list.mutex);
    for (auto& session : sessions) {
      const bool removed = list.removed.contains(session.api_key);
      bool present = false;
      for (const auto& s : list.sessions) present = present || s.api_key == session.api_key;
      if (removed || present) {
        dropped.push_back(std::move(session));
        continue;
      }
      list.sessions.push_back(std::move(session));
      ++appended;
    }
  }
  dropped.clear();
  list.auth_changed.store(true, std::memory_order_release);
  request_redraw();
  return appended;
}

BinanceSession open_session(const SessionStart& start, std::string api_key,
                            std::shared_ptr<const binance::BinanceAuth> auth) {
  BinanceSession session;
  session.api_key = std::move(api_key);
  session.auth = std::move(auth);
  session.orders = std::make_shared<OrderChannel>(
      common::UnconfirmedOrders(start.registry, session.api_key, start.events));
  if (start.start_streams && Runtime::current() && session.auth) {
    session.user_data_stream = start_user_data(start, session);
    session.order_commands = start_order_commands(start.market, session);
  }
  return session;
}

Awaitable<ApiResult<BinanceSession>> prepare_session(SessionStart start, Connection connection) {
  auto starting = binance::start_auth(connector_market(start.market), connection.api_key,
                                      connection.api_secret, start.client);
  auto auth = co_await std::move(starting);
  if (!auth) co_return std::unexpected(ErrorBox(std::move(auth.error())));
  auto shared = std::make_shared<const binance::BinanceAuth>(std::move(*auth));
  co_return open_session(start, connection.api_key, std::move(shared));
}

Awaitable<ApiResult<void>> prepare_sign_in(
    SessionStart start, Connection connection, SharedSessions sessions,
    std::shared_ptr<common::PreparedAuth<BinanceSession>> prepared) {
  if (has_session(*sessions, connection.api_key)) {
    co_return std::unexpected(ErrorBox::from_text(std::string(kApiKeyExists)));
  }
  const auto market = connector_market(start.market);
  auto starting =
      binance::start_auth(market, connection.api_key, connection.api_secret, start.client);
  auto auth = co_await std::move(starting);
  if (!auth) co_return std::unexpected(ErrorBox(std::move(auth.error())));
  auto shared = std::make_shared<const binance::BinanceAuth>(std::move(*auth));
  // The credentials are checked before the account's streams start, so a refused key starts
  // nothing and an earlier prepared session stays.
  auto checking = binance::verify_credentials(market, *shared);
  auto checked = co_await std::move(checking);
  if (!checked) co_return std::unexpected(ErrorBox(std::move(checked.error())));
  prepared->prepare(open_session(start, connection.api_key, std::move(shared)));
  co_return ApiResult<void>{};
}

Awaitable<void> init_auths(SessionStart start, std::vector<Connection> connections,
                           SharedSessions sessions, std::string exchange_text) {
  std::vector<Awaitable<ApiResult<BinanceSession>>> sign_ins;
  for (auto& connection : common::first_connection_per_key(std::move(connections))) {
    sign_ins.push_back(prepare_session(start, std::move(connection)));
  }
  auto all = join_all(std::move(sign_ins));
  auto results = co_await std::move(all);
  std::vector<BinanceSession> ready;
  for (auto& result : results) {
    if (!result) {
      VLOG_ERROR(kLogTarget, "Failed to initialize auth", kv("error", result.error().to_string()));
      continue;
    }
    ready.push_back(std::move(*result));
  }
  const std::size_t count = ready.size();
  merge_startup_sessions(*sessions, std::move(ready));
  VLOG_INFO(kLogTarget, "Auths initialized", kv("exchange", exchange_text), kv("count", count));
}

std::optional<AccountSessionHandles> session_handles(const BinanceSessionList& list,
                                                     std::string_view api_key,
                                                     const account::RegistryHandle& registry) {
  auto session = find_session(list, api_key);
  if (!session) return std::nullopt;
  AccountSessionHandles handles;
  handles.books = registry;
  handles.changed = session->user_data.updated;
  handles.user_data = session->user_data;
  const bool live = session->user_data.status() == stream::StreamStatus::Live && session->orders &&
                    session->orders->connected();
  handles.connected = std::make_shared<std::atomic<bool>>(live);
  return handles;
}

std::optional<account::AccountSnapshot> take_account_update(const BinanceSessionList& list,
                                                            std::string_view api_key) {
  std::lock_guard lock(list.mutex);
  for (const auto& s : list.sessions) {
    if (s.api_key == api_key) return common::take_account_update(s.user_data);
  }
  return std::nullopt;
}

}  // namespace vantrell::core::exchanges::binance_api

#include "core/exchanges/bybit_api/sessions.h"

#include <fmt/format.h>

#include "base/async/redraw_signal.h"
#include "base/async/runtime.h"
#include "base/async/select.h"
#include "base/log/log.h"
#include "core/account/snapshot.h"
#include "core/exchanges/bybit_api/conversions.h"
#include "core/exchanges/common/stream_driver.h"
#include "core/exchanges/common/user_data_stream.h"
#include "core/stream/idle.h"
#include "core/stream/start.h"
#include "exchanges/bybit/rest/account.h"
#include "exchanges/bybit/rest/market.h"
#include "exchanges/bybit/ws/ws.h"
#include "exchanges/exchange-core/rest/time_sync.h"

namespace vantrell::core::exchanges::bybit_api {

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::bybit_api";
constexpr std::string_view kUserDataTarget = "vantrell_core::exchanges::bybit_api::ws::user_data";
constexpr std::string_view kOrderTarget = "vantrell_core::exchanges::bybit_api::ws::order_command";

ErrorBox box(bybit::BybitError error) { return ErrorBox(std::move(error)); }

void shut_down(const BybitSession& session) {
  if (session.stopped) session.stopped->store(true, std::memory_order_release);
  session.user_data.cells().mark_stale_and_notify();
  session.order_control.cells().mark_stale_and_notify();
  if (session.orders) session.orders->clear_sender();
}

std::string label(MarketType market, std::string_view api_key) {
  return fmt::format("Bybit {}, API: {}", market == MarketType::Spot ? "Spot" : "Futures",
                     stream::log_safe_key(api_key));
}

// Waits for the reply to `op` on a freshly opened private or trade connection; items of other
// kinds that arrive first are kept in `early`. A refusal or the end of the connection ends the
// wait with the connection's result.
template <class Stream, class Data>
Awaitable<std::optional<stream::ConnectionResult>> await_operation(
    Stream* stream, records::OperationOp op, std::vector<Data>* early, stream::IdleWatch* watch) {
  for (;;) {
    auto next = stream->next();
    auto item = co_await std::move(next);
    if (!item) co_return std::optional<stream::ConnectionResult>(common::stream_driver_detail::closed());
    watch->touch();
    if (!*item) {
      if (common::default_error_step(item->error()) == common::ErrorStep::Skip) continue;
      co_return std::optional<stream::ConnectionResult>(
          std::unexpected(ErrorBox(std::move(item->error()))));
    }
    auto& message = **item;
    if (auto* reply = std::get_if<records::Operation>(&message)) {
      if (reply->op != op) continue;
      if (reply->accepted()) co_return std::nullopt;
      const std::string what = op == records::OperationOp::Auth ? "Login" : "Subscription";
      co_return std::optional<stream::ConnectionResult>(common::stream_driver_detail::refused(
          fmt::format("{} refused: {}", what, reply->ret_msg.value_or(""))));
    }
    if (auto* data = std::get_if<Data>(&message)) early->push_back(std::move(*data));
  }
}

}  // namespace

// ---- the session list -----------------------------------------------------------------------

std::optional<BybitSession> find_session(const BybitSessionList& list, std::string_view api_key) {
  std::lock_guard lock(list.mutex);
  for (const auto& s : list.sessions) {
    if (s.api_key == api_key) return s;
  }
  return std::nullopt;
}

void install_session(BybitSessionList& list, BybitSession session) {
  std::vector<BybitSession> replaced;
  {
    std::lock_guard lock(list.mutex);
    list.removed.erase(session.api_key);
    for (auto it = list.sessions.begin(); it != list.sessions.end();) {
      if (it->api_key == session.api_key) {
        shut_down(*it);
        replaced.push_back(std::move(*it));
        it = list.sessions.erase(it);
      } else {
        ++it;
      }
    }
    list.sessions.push_back(std::move(session));
  }
  replaced.clear();
  list.auth_changed.store(true, std::memory_order_release);
  request_redraw();
}

bool remove_sessions(BybitSessionList& list, std::string_view api_key) {
  std::vector<BybitSession> removed;
  {
    std::lock_guard lock(list.mutex);
    list.removed.emplace(api_key);
    for (auto it = list.sessions.begin(); it != list.sessions.end();) {
      if (it->api_key == api_key) {
        shut_down(*it);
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

std::size_t merge_startup_sessions(BybitSessionList& list, std::vector<BybitSession> sessions) {
  std::vector<BybitSession> dropped;
  std::size_t appended = 0;
  {
    std::lock_guard lock(list.mutex);
    for (auto& session : sessions) {
      bool present = list.removed.contains(session.api_key);
      for (const auto& s : list.sessions) present = present || s.api_key == session.api_key;
      if (present) {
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

std::vector<std::pair<std::string, bool>> session_states(const BybitSessionList& list) {
  std::lock_guard lock(list.mutex);
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& s : list.sessions) {
    const bool live = s.user_data.status() == stream::StreamStatus::Live &&
                      s.order_control.status() == stream::StreamStatus::Live;
    out.emplace_back(s.api_key, live);
  }
  return out;
}

bool take_session_changes(BybitSessionList& list) {
  bool any = list.auth_changed.exchange(false, std::memory_order_acq_rel);
  std::lock_guard lock(list.mutex);
  for (const auto& s : list.sessions) {
    any = s.user_data.take_status_changed() || any;
    any = s.order_control.take_status_changed() || any;
  }
  return any;
}

// ---- sign-in --------------------------------------------------------------------------------

namespace {

BybitSession open_session(const SessionStart& start, std::string api_key,
                          std::shared_ptr<const bybit::BybitHttpClient> client) {
  BybitSession session;
  session.api_key = std::move(api_key);
  session.client = client;
  LinkQuery query = [client, linear = start.market != MarketType::Spot](
                        std::string symbol, std::string link_id) -> Awaitable<LinkQueryAnswer> {
    auto found = co_await bybit::get_order_by_link_id(
        *client, linear ? records::Category::Futures : records::Category::Spot, std::move(symbol),
        std::move(link_id));
    LinkQueryAnswer answer;
    if (!found) {
      answer.error = found.error().to_string();
    } else if (*found) {
      answer.order_id = (*found)->order_id;
    }
    co_return answer;
  };
  session.orders = std::make_shared<OrderChannel>(
      start.market != MarketType::Spot,
      common::UnconfirmedOrders(start.registry, session.api_key, start.events), std::move(query));
  if (start.start_streams && Runtime::current()) {
    session.user_data_stream = start_user_data_stream(start, session);
    session.order_commands_stream = start_order_commands(start, session);
  }
  return session;
}

// The account's client with its server-time sync; the key is proved by a signed read.
Awaitable<ApiResult<std::shared_ptr<const bybit::BybitHttpClient>>> signed_client(
    SessionStart start, Connection connection) {
  bybit::BybitHttpClient client;
  client.client = start.client;
  client.credentials = bybit::BybitCredentials{connection.api_key, connection.api_secret};
  auto syncing = exchange_core::sync_time_offset(bybit::bybit_time_provider(client.public_copy()));
  auto sync = co_await std::move(syncing);
  if (!sync) co_return std::unexpected(ErrorBox(bybit::BybitError(std::move(sync.error()))));
  client.time_sync = std::make_shared<exchange_core::TimeOffsetSync>(std::move(*sync));
  auto probing = bybit::get_wallet_balance(client);
  auto probe = co_await std::move(probing);
  if (!probe) co_return std::unexpected(box(std::move(probe.error())));
  co_return std::make_shared<const bybit::BybitHttpClient>(std::move(client));
}

}  // namespace

Awaitable<ApiResult<BybitSession>> prepare_session(SessionStart start, Connection connection) {
  auto making = signed_client(start, connection);
  auto client = co_await std::move(making);
  if (!client) co_return std::unexpected(std::move(client.error()));
  co_return open_session(start, connection.api_key, std::move(*client));
}

Awaitable<ApiResult<void>> prepare_sign_in(SessionStart start, Connection connection,
                                           SharedSessions sessions,
                                           std::shared_ptr<common::PreparedAuth<BybitSession>> prepared) {
  if (find_session(*sessions, connection.api_key)) {
    co_return std::unexpected(ErrorBox::from_text(std::string(kApiKeyExists)));
  }
  auto preparing = prepare_session(start, std::move(connection));
  auto session = co_await std::move(preparing);
  if (!session) co_return std::unexpected(std::move(session.error()));
  prepared->prepare(std::move(*session));
  co_return ApiResult<void>{};
}

Awaitable<void> init_auths(SessionStart start, std::vector<Connection> connections,
                           SharedSessions sessions, std::string exchange_text) {
  std::vector<Awaitable<ApiResult<BybitSession>>> sign_ins;
  for (auto& connection : common::first_connection_per_key(std::move(connections))) {
    sign_ins.push_back(prepare_session(start, std::move(connection)));
  }
  auto all = join_all(std::move(sign_ins));
  auto results = co_await std::move(all);
  std::vector<BybitSession> ready;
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

// ---- the account record ---------------------------------------------------------------------

Awaitable<ApiResult<common::AccountSnapshot>> load_account_snapshot(
    std::shared_ptr<const bybit::BybitHttpClient> client, MarketType market) {
  const bool futures = market != MarketType::Spot;
  using Positions = std::expected<std::vector<records::Position>, bybit::BybitError>;
  auto no_positions = []() -> Awaitable<Positions> { co_return std::vector<records::Position>{}; };
  auto fills = [](std::shared_ptr<const bybit::BybitHttpClient> c,
                  bool futures) -> Awaitable<ApiResult<std::vector<account::AccountFill>>> {
    std::vector<account::AccountFill> out;
    if (!futures) {
      auto trades = co_await bybit::get_executions(*c, records::Category::Spot, 100);
      if (!trades) co_return std::unexpected(box(std::move(trades.error())));
      for (const auto& t : *trades) {
        if (t.exec_type == records::ExecType::Trade) out.push_back(fill_from_trade(t));
      }
    } else {
      auto log = co_await bybit::get_transaction_log(*c, records::Category::Futures, 50,
                                                     records::TransactionType::Trade);
      if (!log) co_return std::unexpected(box(std::move(log.error())));
      for (const auto& t : *log) out.push_back(fill_from_transaction(t));
    }
    co_return out;
  };
  auto balances = bybit::get_wallet_balance(*client);
  auto orders = bybit::fetch_all_open_orders(*client, futures);
  auto positions = futures ? bybit::fetch_all_positions(*client) : no_positions();
  auto trades = fills(client, futures);
  auto joined = join_all(std::move(balances), std::move(orders), std::move(positions),
                         std::move(trades));
  auto [b, o, p, f] = co_await std::move(joined);
  if (!b) co_return std::unexpected(box(std::move(b.error())));
  if (!o) co_return std::unexpected(box(std::move(o.error())));
  if (!p) co_return std::unexpected(box(std::move(p.error())));
  if (!f) co_return std::unexpected(std::move(f.error()));
  common::AccountSnapshot state;
  for (const auto& coin : *b) common::apply_balance_update(state, to_balance(coin));
  for (const auto& order : *o) {
    account::AccountOrder converted = to_account_order(order);
    state.orders[converted.symbol].insert_or_assign(converted.order_id, converted);
  }
  for (const auto& position : *p) {
    if (!is_flat(position)) account::upsert_position(state, to_position(position));
  }
  state.fills = std::move(*f);
  state.status = true;
  co_return state;
}

bool apply_private_data(common::AccountSnapshot& state, const records::PrivateData& data,
                        MarketType market) {
  const bool futures = market != MarketType::Spot;
  const records::Category mine = futures ? records::Category::Futures : records::Category::Spot;
  bool applied = false;
  if (const auto* positions = std::get_if<std::vector<records::Position>>(&data)) {
    if (!futures) return false;
    for (const auto& p : *positions) {
      account::Position converted = to_position(p);
      // A position worth less than 0.001 is gone.
      const Decimal notional = converted.size * p.entry_price;
      const bool dust = (notional.is_sign_negative() ? -notional : notional) < Decimal::parse_or_panic("0.001");
      if (is_flat(p) || dust) converted.size = Decimal();
      account::upsert_position(state, std::move(converted));
      applied = true;
    }
  } else if (const auto* orders = std::get_if<std::vector<records::AccountOrder>>(&data)) {
    if (orders->empty() || !orders->front().category) {
      VLOG_ERROR(kUserDataTarget, "Unknown order category",
                 kv("order", orders->empty() ? std::string("None") : orders->front().order_id));
      return false;
    }
    for (const auto& o : *orders) {
      if (o.category && *o.category != mine) continue;
      using S = records::OrderStatus;
      common::OrderEventStatus status = common::OrderEventStatus::New;
      switch (o.order_status) {
        case S::New:
        case S::Untriggered:
        case S::Triggered:
          status = common::OrderEventStatus::New;
          break;
        case S::PartiallyFilled:
          status = common::OrderEventStatus::PartiallyFilled;
          break;
        case S::Filled:
          status = common::OrderEventStatus::Filled;
          break;
        default:
          status = common::OrderEventStatus::Canceled;
          break;
      }
      common::apply_open_order_update(state, status, to_account_order(o));
      applied = true;
    }
  } else if (const auto* executions = std::get_if<std::vector<records::Execution>>(&data)) {
    for (const auto& e : *executions) {
      if (e.category != mine || e.exec_type != records::ExecType::Trade) continue;
      common::append_account_fill(state, fill_from_execution(e));
      applied = true;
    }
  } else if (const auto* wallets = std::get_if<std::vector<records::Balances>>(&data)) {
    for (const auto& w : *wallets) {
      for (const auto& coin : w.coin) {
        common::apply_balance_update(state, to_balance(coin));
        applied = true;
      }
    }
  }
  return applied;
}

// ---- the "User data" stream -----------------------------------------------------------------

namespace {

Awaitable<stream::ConnectionResult> apply_user_events(bybit::BybitPrivateStream* connection,
                                                      common::UserDataDriver* driver,
                                                      stream::IdleWatch* watch, MarketType market) {
  for (;;) {
    auto next = connection->next();
    auto item = co_await std::move(next);
    if (!item) co_return common::stream_driver_detail::closed();
    watch->touch();
    if (!*item) {
      if (common::default_error_step(item->error()) == common::ErrorStep::Skip) {
        VLOG_WARN(kUserDataTarget, "Malformed frame skipped", kv("error", item->error().to_string()));
        continue;
      }
      co_return std::unexpected(ErrorBox(std::move(item->error())));
    }
    auto* data = std::get_if<records::PrivateData>(&**item);
    if (!data) continue;
    driver->apply_event([&](common::AccountSnapshot& state) { apply_private_data(state, *data, market); });
  }
}

Awaitable<stream::ConnectionResult> run_user_data_connection(SessionStart start, BybitSession session,
                                                             stream::StreamEnv env) {
  auto [tx, rx] = vantrell::channel<records::WsRequest>();
  auto opening = bybit::connect_private(*session.client->credentials, session.client->time_sync,
                                        start.provider, std::move(rx));
  auto connection = co_await std::move(opening);
  if (!connection) co_return std::unexpected(box(std::move(connection.error())));
  VLOG_INFO(kUserDataTarget, "Connected");
  stream::IdleWatch watch(env, kUserDataIdleLimit);
  tx.send(bybit::login_request());
  std::vector<records::PrivateData> early;
  auto logging_in = await_operation<bybit::BybitPrivateStream, records::PrivateData>(
      &*connection, records::OperationOp::Auth, &early, &watch);
  if (auto ended = co_await std::move(logging_in)) co_return std::move(*ended);
  tx.send(records::new_request(records::RequestOp::Subscribe,
                               {"position", "execution", "order", "wallet"}));
  auto subscribing = await_operation<bybit::BybitPrivateStream, records::PrivateData>(
      &*connection, records::OperationOp::Subscribe, &early, &watch);
  if (auto ended = co_await std::move(subscribing)) co_return std::move(*ended);

  // Events from here on wait in the connection while the snapshot loads: none is lost.
  auto loading = load_account_snapshot(session.client, start.market);
  auto initial = co_await std::move(loading);
  if (!initial) co_return std::unexpected(std::move(initial.error()));
  common::UserDataDriver driver(session.user_data, start.registry, session.api_key);
  driver.set_stopped_flag(session.stopped);
  if (!driver.publish_initial(std::move(*initial))) {
    co_return std::unexpected(ErrorBox::from_text("Session stopped"));
  }
  for (const auto& data : early) {
    driver.apply_event([&](common::AccountSnapshot& state) { apply_private_data(state, data, start.market); });
  }
  watch.touch();
  auto applying = apply_user_events(&*connection, &driver, &watch, start.market);
  auto result = co_await stream::run_with_idle_deadline(watch, std::move(applying));
  driver.on_disconnected();
  co_return result;
}

// ---- the "Order commands" stream ------------------------------------------------------------

struct SenderReset {
  std::shared_ptr<OrderChannel> channel;
  ~SenderReset() {
    if (channel) channel->clear_sender();
  }
};

Awaitable<stream::ConnectionResult> read_replies(bybit::BybitTradeStream* stream,
                                                 stream::IdleWatch* watch,
                                                 std::shared_ptr<OrderChannel> channel) {
  for (;;) {
    auto next = stream->next();
    auto item = co_await std::move(next);
    if (!item) co_return common::stream_driver_detail::closed();
    watch->touch();
    if (!*item) {
      if (common::default_error_step(item->error()) == common::ErrorStep::Skip) continue;
      co_return std::unexpected(ErrorBox(std::move(item->error())));
    }
    if (auto* reply = std::get_if<records::TradeResponse>(&**item)) {
      VLOG_INFO(kOrderTarget, "Received message", kv("msg", bybit::describe_reply(*reply)));
      channel->on_reply(*reply);
    }
  }
}

Awaitable<void> watch_deadlines(std::shared_ptr<OrderChannel> channel, stream::StreamEnv env) {
  for (;;) {
    co_await env.sleep(kOrderAnswerCheckPeriod);
    channel->expire_unanswered(kOrderAnswerDeadline);
  }
}

Awaitable<stream::ConnectionResult> run_order_connection(SessionStart start, BybitSession session,
                                                         stream::StreamCells cells,
                                                         stream::StreamEnv env) {
  auto [tx, rx] = vantrell::channel<records::WsRequest>();
  auto opening = bybit::connect_trade(*session.client->credentials, session.client->time_sync,
                                      start.provider, std::move(rx));
  auto connection = co_await std::move(opening);
  if (!connection) co_return std::unexpected(box(std::move(connection.error())));
  VLOG_INFO(kOrderTarget, "Connected");
  stream::IdleWatch watch(env, kOrderCommandIdleLimit);
  tx.send(bybit::login_request());
  std::vector<records::TradeResponse> early;
  auto logging_in = await_operation<bybit::BybitTradeStream, records::TradeResponse>(
      &*connection, records::OperationOp::Auth, &early, &watch);
  if (auto ended = co_await std::move(logging_in)) co_return std::move(*ended);
  SenderReset reset{session.orders};
  session.orders->set_sender(tx, env.clock);
  stream::set_stream_status(cells, stream::StreamStatus::Live);
  auto reading = read_replies(&*connection, &watch, session.orders);
  auto deadlines = watch_deadlines(session.orders, env);
  auto both = [](Awaitable<stream::ConnectionResult> r, Awaitable<void> d) -> Awaitable<stream::ConnectionResult> {
    auto first = co_await select(std::move(r), std::move(d));
    if (first.index() == 0) co_return std::move(std::get<0>(first));
    co_return common::stream_driver_detail::closed();
  };
  auto result = co_await stream::run_with_idle_deadline(watch, both(std::move(reading), std::move(deadlines)));
  co_return result;
}

}  // namespace

std::shared_ptr<void> start_user_data_stream(const SessionStart& start, const BybitSession& session) {
  stream::StreamKindFns fns;
  fns.stream_type = "User data";
  fns.notifies = true;
  fns.run_connection = [start, session](const stream::StreamCells&, const stream::StreamEnv& env) {
    return run_user_data_connection(start, session, env);
  };
  const std::string text = label(start.market, session.api_key);
  fns.describe = [text] { return text; };
  auto kind = stream::make_stream_kind(std::move(fns));
  auto handle = stream::start_stream(std::move(kind), session.user_data,
                                     stream::RetryPolicy::standard(), "Bybit", start.env);
  return std::make_shared<stream::StreamHandle<std::optional<common::AccountSnapshot>>>(
      std::move(handle));
}

std::shared_ptr<void> start_order_commands(const SessionStart& start, const BybitSession& session) {
  stream::StreamKindFns fns;
  fns.stream_type = "Order commands";
  fns.notifies = true;
  fns.run_connection = [start, session](const stream::StreamCells& cells,
                                        const stream::StreamEnv& env) {
    return run_order_connection(start, session, cells, env);
  };
  const std::string text = label(start.market, session.api_key);
  fns.describe = [text] { return text; };
  auto kind = stream::make_stream_kind(std::move(fns));
  auto handle = stream::start_stream(std::move(kind), session.order_control,
                                     stream::RetryPolicy::standard(), "Bybit", start.env);
  return std::make_shared<stream::StreamHandle<std::monostate>>(std::move(handle));
}

}  // namespace vantrell::core::exchanges::bybit_api

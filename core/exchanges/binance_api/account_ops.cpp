// BinanceApi's account operations: the sessions (sign-in, removal, the trade worker), the
// reads of an account (its change copy, its handles, the connection states) and the history
// requests. The bodies live in sessions.cpp, sign_in.h and account_rest.cpp.
#include <fmt/format.h>

#include "base/async/runtime.h"
#include "base/log/log.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/binance_api/account_rest.h"
#include "core/exchanges/binance_api/adapter.h"
#include "core/exchanges/binance_api/market_streams.h"
#include "core/exchanges/binance_api/sign_in.h"
#include "core/stream/start.h"
#include "exchanges/binance/rest/http_client.h"

namespace vantrell::core::exchanges::binance_api {

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api";

// "No active connection for API key {}", the key shortened as in every log line and error
// text.
std::string no_active_connection_text(std::string_view api_key) {
  return fmt::format("No active connection for API key {}", stream::log_safe_key(api_key));
}

// An error text with the given keys shortened.
std::string without_keys(std::string text, std::initializer_list<std::string_view> keys) {
  for (std::string_view key : keys) {
    if (key.empty()) continue;
    const std::string safe = stream::log_safe_key(key);
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + safe.size())) {
      text.replace(at, key.size(), safe);
    }
  }
  return text;
}

}  // namespace

SessionStart BinanceApi::session_start() const {
  SessionStart start;
  start.market = market_;
  start.client = client_;
  start.registry = registry_;
  start.events = events_;
  // Futures: the book-ticker feed follows the symbols of the accounts' positions.
  if (market_streams_) {
    if (auto slot = market_streams_->book_tickers()) {
      start.follow_position_symbols = [slot](std::vector<std::string> symbols) {
        book_ticker::sync_position_symbols(*slot, std::move(symbols));
      };
    }
  }
  return start;
}

std::optional<BinanceSession> BinanceApi::find_session(std::string_view api_key) const {
  return binance_api::find_session(*sessions_, api_key);
}

std::shared_ptr<OrderChannel> BinanceApi::order_channel(std::string_view api_key) const {
  auto session = find_session(api_key);
  return session ? session->orders : nullptr;
}

void BinanceApi::install_session(BinanceSession session) {
  if (!session.orders) {
    session.orders = std::make_shared<OrderChannel>(
        common::UnconfirmedOrders(registry_, session.api_key, events_));
  }
  binance_api::install_session(*sessions_, std::move(session));
}

void BinanceApi::start_sign_ins(std::vector<Connection> connections) {
  if (!Runtime::current()) return;
  std::string exchange = market_ == MarketType::Spot ? "Binance Spot" : "Binance Futures";
  spawn(init_auths(session_start(), std::move(connections), sessions_, std::move(exchange)))
      .detach();
}

std::optional<account::AccountSnapshot> BinanceApi::take_account_snapshot(
    std::string_view api_key) {
  auto update = take_account_update(*sessions_, api_key);
  // The orders the account's books queued once a position closed go with this take.
  start_position_close_cleanup(api_key);
  return update;
}

std::optional<AccountSessionHandles> BinanceApi::account_session(std::string_view api_key) {
  return session_handles(*sessions_, api_key, registry_);
}

std::vector<std::string> BinanceApi::api_keys() const {
  std::lock_guard lock(sessions_->mutex);
  std::vector<std::string> out;
  for (const auto& s : sessions_->sessions) out.push_back(s.api_key);
  return out;
}

std::vector<std::pair<std::string, bool>> BinanceApi::connection_states() const {
  std::lock_guard lock(sessions_->mutex);
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& s : sessions_->sessions) {
    const bool live =
        s.user_data.status() == stream::StreamStatus::Live && s.orders && s.orders->connected();
    out.emplace_back(s.api_key, live);
  }
  return out;
}

bool BinanceApi::take_auth_changes() {
  bool any = sessions_->auth_changed.exchange(false, std::memory_order_acq_rel);
  std::lock_guard lock(sessions_->mutex);
  for (const auto& s : sessions_->sessions) any = s.user_data.take_status_changed() || any;
  return any;
}

Pending<void> BinanceApi::prepare_auth(Connection connection) {
  return spawn_pending<void>(
      prepare_sign_in(session_start(), std::move(connection), sessions_, prepared_));
}

ApiResult<void> BinanceApi::add_auth(std::string_view api_key) {
  const std::string prepared_key = prepared_->prepared_key().value_or(std::string());
  auto promoted = prepared_->promote(api_key, [this](BinanceSession session) {
    if (!session.orders) {
      session.orders = std::make_shared<OrderChannel>(
          common::UnconfirmedOrders(registry_, session.api_key, events_));
    }
    binance_api::install_session(*sessions_, std::move(session));
  });
  if (!promoted) {
    VLOG_ERROR(kLogTarget, "Binance add_auth: promote failed",
               kv("error", without_keys(promoted.error().to_string(), {prepared_key, api_key})));
  }
  return promoted;
}

ApiResult<void> BinanceApi::remove_auth(std::string_view api_key) {
  remove_sessions(*sessions_, api_key);
  return {};
}

ApiResult<TradeWorkerHandle> BinanceApi::start_trade_worker(std::string_view api_key,
                                                            TradeWorkerInputs) {
  if (!binance_api::has_session(*sessions_, api_key)) {
    return std::unexpected(ErrorBox::from_text(no_active_connection_text(api_key)));
  }
  // Orders go straight onto the account's order channel; no worker task is needed.
  return TradeWorkerHandle{};
}

Pending<std::vector<account::AccountFill>> BinanceApi::fetch_trade_history(
    std::string_view api_key, TimeWindow window, std::vector<std::string> symbols) {
  using Fills = std::vector<account::AccountFill>;
  auto session = find_session(api_key);
  const std::int64_t start = window.start.timestamp_millis();
  const std::int64_t end = window.end.timestamp_millis();
  if (!session || !session->auth || symbols.empty() || end <= start) {
    return Pending<Fills>::ready(Fills{});
  }
  auto body = [](MarketType market, SharedAuth auth, std::vector<std::string> symbols,
                 std::int64_t start, std::int64_t end,
                 std::shared_ptr<common::PendingAccountEvents> events,
                 std::string api_key) -> Awaitable<ApiResult<Fills>> {
    auto walking = walk_trade_history(market, std::move(auth), std::move(symbols), start, end);
    auto walk = co_await std::move(walking);
    // A window that failed is told to the user: the list they get is incomplete.
    if (!walk.failures.empty()) {
      events->push(AccountEvent{std::move(api_key), std::string(),
                                fmt::format("Binance trade history incomplete: {} window(s) "
                                            "failed: {}",
                                            walk.failures.size(), walk.failures.front())});
      request_redraw();
    }
    co_return std::move(walk.items);
  };
  return spawn_pending<Fills>(
      body(market_, session->auth, std::move(symbols), start, end, events_, std::string(api_key)));
}

Pending<std::vector<FundingPayment>> BinanceApi::fetch_funding_history(std::string_view api_key,
                                                                       TimeWindow window,
                                                                       std::vector<std::string>) {
  using Payments = std::vector<FundingPayment>;
  auto session = find_session(api_key);
  const std::int64_t start = window.start.timestamp_millis();
  const std::int64_t end = window.end.timestamp_millis();
  if (market_ == MarketType::Spot || !session || !session->auth || end <= start) {
    return Pending<Payments>::ready(Payments{});
  }
  auto body = [](SharedAuth auth, std::int64_t start, std::int64_t end,
                 std::shared_ptr<common::PendingAccountEvents> events,
                 std::string api_key) -> Awaitable<ApiResult<Payments>> {
    auto walking = walk_funding_history(std::move(auth), start, end);
    auto walk = co_await std::move(walking);
    if (!walk.failures.empty()) {
      events->push(AccountEvent{std::move(api_key), std::string(),
                                fmt::format("Binance funding history incomplete: {} window(s) "
                                            "failed: {}",
                                            walk.failures.size(), walk.failures.front())});
      request_redraw();
    }
    co_return std::move(walk.items);
  };
  return spawn_pending<Payments>(body(session->auth, start, end, events_, std::string(api_key)));
}

}  // namespace vantrell::core::exchanges::binance_api

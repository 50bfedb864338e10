#include "core/exchanges/bybit_api/adapter.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include <boost/asio/this_coro.hpp>

#include "base/async/redraw_signal.h"
#include "base/async/select.h"
#include "base/log/log.h"
#include "base/time/clock.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/bybit_api/chart_stream.h"
#include "core/exchanges/bybit_api/conversions.h"
#include "core/exchanges/bybit_api/market_streams.h"
#include "core/exchanges/common/adapter_client.h"
#include "core/exchanges/common/capabilities.h"
#include "core/exchanges/bybit_api/tickers_stream.h"
#include "exchanges/bybit/rest/account.h"
#include "exchanges/bybit/rest/market.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "exchanges/exchange-core/rest/shared_client.h"

namespace vantrell::core::exchanges::bybit_api {

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::bybit_api";

ErrorBox box(bybit::BybitError error) { return ErrorBox(std::move(error)); }

constexpr TimeFrame tf(TimeUnit unit, std::uint32_t n) { return TimeFrame{unit, n}; }
constexpr TimeFrame kTimeFrames[] = {
    tf(TimeUnit::Minute, 1),  tf(TimeUnit::Minute, 3), tf(TimeUnit::Minute, 5),
    tf(TimeUnit::Minute, 15), tf(TimeUnit::Minute, 30), tf(TimeUnit::Hour, 1),
    tf(TimeUnit::Hour, 2),    tf(TimeUnit::Hour, 4),   tf(TimeUnit::Hour, 6),
    tf(TimeUnit::Hour, 12),   tf(TimeUnit::Day, 1),    tf(TimeUnit::Week, 1),
    tf(TimeUnit::Month, 1)};

constexpr std::uint32_t kMaxKlines = 1000;

std::optional<std::uint32_t> whole_leverage(const Decimal& value) {
  const Decimal n = value.normalize();
  if (!n.is_integer()) return std::nullopt;
  const auto whole = n.to_u64();
  if (!whole || *whole > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*whole);
}

std::string no_active_connection_text(std::string_view api_key) {
  return fmt::format("No active connection for API key {}", stream::abbreviate_key(api_key));
}

std::vector<Candle> candles_of(const std::vector<records::Kline>& klines, TimeFrame time_frame) {
  std::vector<Candle> out;
  out.reserve(klines.size());
  for (const auto& k : klines) out.push_back(to_candle(k, time_frame));
  market::sort_candles_by_open_time(out);
  return out;
}

}  // namespace

// ---- symbols --------------------------------------------------------------------------------

Awaitable<ApiResult<std::vector<Symbol>>> load_bybit_symbols(
    MarketType market, std::shared_ptr<exchange_core::ProxyClientCache> client) {
  bybit::BybitHttpClient pub;
  pub.client = std::move(client);
  const bool linear = market != MarketType::Spot;
  auto trading = bybit::get_instruments_info(pub, linear, records::SymbolStatus::Trading);
  auto prelaunch = bybit::get_instruments_info(pub, linear, records::SymbolStatus::PreLaunch);
  auto both = join_all(std::move(trading), std::move(prelaunch));
  auto [t, p] = co_await std::move(both);
  if (!t) co_return std::unexpected(box(std::move(t.error())));
  if (!p) co_return std::unexpected(box(std::move(p.error())));
  co_return symbols_from_instruments(*t, *p, market);
}

// ---- history walks --------------------------------------------------------------------------

Awaitable<ApiResult<std::vector<account::AccountFill>>> walk_trade_history(
    bybit::BybitHttpClient client, MarketType market, std::int64_t start, std::int64_t end) {
  const records::Category category =
      market == MarketType::Spot ? records::Category::Spot : records::Category::Futures;
  std::vector<account::AccountFill> out;
  std::int64_t window_end = end;
  while (start < window_end) {
    const std::int64_t window_start = std::max(window_end - bybit::kHistoryWindowMs, start);
    auto page = co_await bybit::get_executions_window(client, category, window_start, window_end);
    if (!page) {
      VLOG_WARN(kLogTarget, "Bybit history window failed",
                kv("category", category == records::Category::Spot ? "Spot" : "Futures"),
                kv("error", page.error().to_string()));
      co_return std::unexpected(box(std::move(page.error())));
    }
    for (const auto& t : *page) out.push_back(fill_from_trade(t));
    if (window_start <= start) break;
    window_end = window_start - 1;
  }
  co_return out;
}

Awaitable<ApiResult<std::vector<FundingPayment>>> walk_funding_history(
    bybit::BybitHttpClient client, std::int64_t start, std::int64_t end) {
  std::vector<FundingPayment> out;
  std::int64_t window_end = end;
  while (start < window_end) {
    const std::int64_t window_start = std::max(window_end - bybit::kHistoryWindowMs, start);
    auto page = co_await bybit::get_transaction_log_window(client, records::Category::Futures,
                                                           window_start, window_end);
    if (!page) {
      VLOG_WARN(kLogTarget, "Bybit funding window failed", kv("category", "Futures"),
                kv("error", page.error().to_string()));
      co_return std::unexpected(box(std::move(page.error())));
    }
    for (const auto& t : *page) {
      out.push_back(FundingPayment{t.symbol, std::string(), t.change, t.transaction_time});
    }
    if (window_start <= start) break;
    window_end = window_start - 1;
  }
  co_return out;
}

// ---- the adapter ----------------------------------------------------------------------------

BybitApi::BybitApi(MarketType market, std::vector<Symbol> symbols,
                   std::shared_ptr<exchange_core::ProxyClientCache> client,
                   std::shared_ptr<ProxyProvider> provider)
    : market_(market),
      symbols_(std::move(symbols)),
      client_(std::move(client)),
      provider_(std::move(provider)) {}

BybitApi::~BybitApi() = default;

bybit::BybitHttpClient BybitApi::public_client() const {
  bybit::BybitHttpClient c;
  c.client = client_;
  return c;
}

SessionStart BybitApi::session_start() const {
  SessionStart start;
  start.market = market_;
  start.client = client_;
  start.provider = provider_;
  start.registry = registry_;
  start.events = events_;
  return start;
}

void BybitApi::report(std::string_view api_key, std::string symbol, std::string message) {
  events_->push(AccountEvent{std::string(api_key), std::move(symbol), std::move(message)});
  request_redraw();
}

std::optional<BybitSession> BybitApi::find_session(std::string_view api_key) const {
  return bybit_api::find_session(*sessions_, api_key);
}

void BybitApi::install_session(BybitSession session) {
  bybit_api::install_session(*sessions_, std::move(session));
}

void BybitApi::start_sign_ins(std::vector<Connection> connections) {
  const std::string exchange = market_ == MarketType::Spot ? "Bybit Spot" : "Bybit Futures";
  spawn(init_auths(session_start(), std::move(connections), sessions_, exchange)).detach();
}

std::span<const Symbol> BybitApi::symbols() const { return symbols_; }

Pending<std::vector<Symbol>> BybitApi::fetch_symbols() {
  return spawn_pending<std::vector<Symbol>>(load_bybit_symbols(market_, client_));
}

void BybitApi::set_symbols(std::vector<Symbol> symbols) { symbols_ = std::move(symbols); }

std::span<const OrderType> BybitApi::supported_order_types() const {
  if (market_ == MarketType::Spot) return kStopOrderTypes;
  return kAllOrderTypes;
}

std::span<const TimeFrame> BybitApi::supported_timeframes() const { return kTimeFrames; }

bool BybitApi::replaces_on_place(const trading::PlaceOrder& order) const {
  return common::bybit_replaces_on_place(market_, order);
}

Pending<Decimal> BybitApi::fetch_last_price(std::string_view symbol) {
  auto body = [](bybit::BybitHttpClient c, bool linear,
                 std::string symbol) -> Awaitable<ApiResult<Decimal>> {
    auto ticker = co_await bybit::get_ticker(c, linear, std::move(symbol));
    if (!ticker) co_return std::unexpected(box(std::move(ticker.error())));
    co_return ticker->last_price.value_or(Decimal());
  };
  return spawn_pending<Decimal>(body(public_client(), linear(), std::string(symbol)));
}

Pending<std::vector<MarketTrade>> BybitApi::fetch_recent_trades(std::string_view symbol,
                                                                std::uint32_t limit) {
  const std::uint32_t cap = linear() ? 1000 : 60;
  auto body = [](bybit::BybitHttpClient c, bool linear, std::string symbol,
                 std::uint32_t limit) -> Awaitable<ApiResult<std::vector<MarketTrade>>> {
    auto trades = co_await bybit::get_recent_trades(c, linear, std::move(symbol), limit);
    if (!trades) co_return std::unexpected(box(std::move(trades.error())));
    std::vector<MarketTrade> out;
    for (const auto& t : *trades) out.push_back(to_market_trade(t));
    std::stable_sort(out.begin(), out.end(),
                     [](const MarketTrade& a, const MarketTrade& b) { return a.time < b.time; });
    co_return out;
  };
  return spawn_pending<std::vector<MarketTrade>>(
      body(public_client(), linear(), std::string(symbol), std::min(limit, cap)));
}

Pending<std::vector<Candle>> BybitApi::fetch_klines(std::string_view symbol, TimeFrame time_frame,
                                                    std::uint32_t limit) {
  auto body = [](bybit::BybitHttpClient c, bool linear, std::string symbol, TimeFrame time_frame,
                 std::uint32_t limit) -> Awaitable<ApiResult<std::vector<Candle>>> {
    auto klines = co_await bybit::get_klines(c, linear, std::move(symbol),
                                             bybit_interval(time_frame), limit, std::nullopt,
                                             std::nullopt);
    if (!klines) co_return std::unexpected(box(std::move(klines.error())));
    co_return candles_of(*klines, time_frame);
  };
  return spawn_pending<std::vector<Candle>>(body(public_client(), linear(), std::string(symbol),
                                                 time_frame, std::min(limit, kMaxKlines)));
}

Pending<std::vector<Candle>> BybitApi::fetch_kline_history(std::string_view symbol,
                                                           TimeFrame time_frame,
                                                           DateTime end_time,
                                                           std::uint32_t limit) {
  auto body = [](bybit::BybitHttpClient c, bool linear, std::string symbol, TimeFrame time_frame,
                 std::int64_t end, std::uint32_t limit) -> Awaitable<ApiResult<std::vector<Candle>>> {
    auto klines = co_await bybit::get_klines(c, linear, std::move(symbol),
                                             bybit_interval(time_frame), limit, std::nullopt, end);
    if (!klines) co_return std::unexpected(box(std::move(klines.error())));
    co_return candles_of(*klines, time_frame);
  };
  return spawn_pending<std::vector<Candle>>(body(public_client(), linear(), std::string(symbol),
                                                 time_frame, end_time.timestamp_millis() - 1,
                                                 std::min(limit, kMaxKlines)));
}

Pending<std::vector<Ticker>> BybitApi::fetch_tickers() {
  auto body = [](bybit::BybitHttpClient c, bool linear) -> Awaitable<ApiResult<std::vector<Ticker>>> {
    auto tickers = co_await bybit::get_tickers(c, linear);
    if (!tickers) co_return std::unexpected(box(std::move(tickers.error())));
    std::vector<Ticker> out;
    for (const auto& t : *tickers) out.push_back(to_ticker(t));
    co_return out;
  };
  return spawn_pending<std::vector<Ticker>>(body(public_client(), linear()));
}

Pending<std::optional<FundingRate>> BybitApi::fetch_funding_rate(std::string_view symbol) {
  if (!linear()) return Pending<std::optional<FundingRate>>::ready(std::optional<FundingRate>{});
  auto body = [](bybit::BybitHttpClient c,
                 std::string symbol) -> Awaitable<ApiResult<std::optional<FundingRate>>> {
    auto ticker = co_await bybit::get_ticker(c, true, symbol);
    if (!ticker) co_return std::unexpected(box(std::move(ticker.error())));
    if (!ticker->funding_rate) co_return std::optional<FundingRate>{};
    co_return std::optional<FundingRate>(
        FundingRate{std::move(symbol), *ticker->funding_rate, ticker->next_funding_time});
  };
  return spawn_pending<std::optional<FundingRate>>(body(public_client(), std::string(symbol)));
}

Pending<std::vector<LeverageBracket>> BybitApi::get_leverage_brackets(std::string_view,
                                                                      const SymbolPair& pair) {
  using Brackets = std::vector<LeverageBracket>;
  if (!linear()) return Pending<Brackets>::failed(kSpotBracketsRefusal);
  auto body = [](bybit::BybitHttpClient c, std::string symbol) -> Awaitable<ApiResult<Brackets>> {
    auto tiers = co_await bybit::get_risk_limit(c, true, std::move(symbol));
    if (!tiers) co_return std::unexpected(box(std::move(tiers.error())));
    Brackets out;
    Decimal floor;
    for (const auto& tier : *tiers) {
      LeverageBracket b;
      b.bracket = tier.id;
      b.max_leverage = whole_leverage(tier.max_leverage.trunc()).value_or(0);
      b.notional_floor = floor;
      b.notional_cap = tier.risk_limit_value;
      floor = tier.risk_limit_value;
      out.push_back(b);
    }
    co_return out;
  };
  return spawn_pending<Brackets>(body(public_client(), bybit_symbol(pair)));
}

Pending<std::uint32_t> BybitApi::fetch_leverage(std::string_view api_key, const SymbolPair& pair) {
  auto session = find_session(api_key);
  if (!session || !session->client) return Pending<std::uint32_t>::failed(kApiKeyNotFound);
  if (!linear()) return Pending<std::uint32_t>::failed(kSpotLeverageRefusal);
  auto body = [](std::shared_ptr<const bybit::BybitHttpClient> c,
                 std::string symbol) -> Awaitable<ApiResult<std::uint32_t>> {
    auto info = co_await bybit::get_position_info(*c, std::move(symbol));
    if (!info) co_return std::unexpected(box(std::move(info.error())));
    if (info->empty()) co_return std::unexpected(box(bybit::BybitError(exchange_core::cases::EmptyResponse{})));
    const Decimal& value = info->back().leverage;
    const auto whole = whole_leverage(value);
    if (!whole) {
      co_return std::unexpected(
          ErrorBox::from_text(fmt::format("Invalid leverage: {}", value.to_string())));
    }
    co_return *whole;
  };
  return spawn_pending<std::uint32_t>(body(session->client, bybit_symbol(pair)));
}

Pending<void> BybitApi::set_leverage(std::string_view api_key, const SymbolPair& pair,
                                     std::uint32_t leverage) {
  auto session = find_session(api_key);
  if (!session || !session->client) return Pending<void>::failed(kApiKeyNotFound);
  if (!linear()) return Pending<void>::failed(kSpotLeverageRefusal);
  auto body = [](std::shared_ptr<const bybit::BybitHttpClient> c, std::string symbol,
                 std::uint32_t leverage) -> Awaitable<ApiResult<void>> {
    auto set = co_await bybit::set_leverage(*c, std::move(symbol), leverage);
    if (!set) co_return std::unexpected(box(std::move(set.error())));
    co_return ApiResult<void>{};
  };
  return spawn_pending<void>(body(session->client, bybit_symbol(pair), leverage));
}

// ---- accounts -------------------------------------------------------------------------------

std::optional<account::AccountSnapshot> BybitApi::take_account_snapshot(std::string_view api_key) {
  auto session = find_session(api_key);
  if (!session) return std::nullopt;
  return common::take_account_update(session->user_data);
}

std::optional<AccountSessionHandles> BybitApi::account_session(std::string_view api_key) {
  auto session = find_session(api_key);
  if (!session) return std::nullopt;
  AccountSessionHandles handles;
  handles.books = registry_;
  handles.changed = session->user_data.updated;
  handles.user_data = session->user_data;
  const bool live = session->user_data.status() == stream::StreamStatus::Live &&
                    session->order_control.status() == stream::StreamStatus::Live;
  handles.connected = std::make_shared<std::atomic<bool>>(live);
  return handles;
}

std::vector<std::string> BybitApi::api_keys() const {
  std::lock_guard lock(sessions_->mutex);
  std::vector<std::string> out;
  for (const auto& s : sessions_->sessions) out.push_back(s.api_key);
  return out;
}

std::vector<std::pair<std::string, bool>> BybitApi::connection_states() const {
  return session_states(*sessions_);
}

bool BybitApi::take_auth_changes() { return take_session_changes(*sessions_); }

Pending<void> BybitApi::prepare_auth(Connection connection) {
  return spawn_pending<void>(
      prepare_sign_in(session_start(), std::move(connection), sessions_, prepared_));
}

ApiResult<void> BybitApi::add_auth(std::string_view api_key) {
  auto promoted = prepared_->promote(api_key, [this](BybitSession session) {
    bybit_api::install_session(*sessions_, std::move(session));
  });
  if (!promoted) {
    VLOG_ERROR(kLogTarget, "Bybit add_auth: promote failed", kv("error", promoted.error().to_string()));
  }
  return promoted;
}

ApiResult<void> BybitApi::remove_auth(std::string_view api_key) {
  remove_sessions(*sessions_, api_key);
  return {};
}

ApiResult<TradeWorkerHandle> BybitApi::start_trade_worker(std::string_view api_key,
                                                          TradeWorkerInputs) {
  auto session = find_session(api_key);
  if (!session || !session->orders || !session->orders->connected()) {
    return std::unexpected(ErrorBox::from_text(no_active_connection_text(api_key)));
  }
  // Orders go straight onto the account's order channel; no worker task is needed.
  return TradeWorkerHandle{};
}

std::vector<AccountEvent> BybitApi::take_pending_events() { return events_->take(); }

Pending<std::vector<account::AccountFill>> BybitApi::fetch_trade_history(
    std::string_view api_key, TimeWindow window, std::vector<std::string>) {
  using Fills = std::vector<account::AccountFill>;
  auto session = find_session(api_key);
  if (!session || !session->client) return Pending<Fills>::ready(Fills{});
  return spawn_pending<Fills>(walk_trade_history(*session->client, market_,
                                                 window.start.timestamp_millis(),
                                                 window.end.timestamp_millis()));
}

Pending<std::vector<FundingPayment>> BybitApi::fetch_funding_history(std::string_view api_key,
                                                                     TimeWindow window,
                                                                     std::vector<std::string>) {
  using Payments = std::vector<FundingPayment>;
  if (!linear()) return Pending<Payments>::ready(Payments{});
  auto session = find_session(api_key);
  if (!session || !session->client) return Pending<Payments>::ready(Payments{});
  return spawn_pending<Payments>(walk_funding_history(
      *session->client, window.start.timestamp_millis(), window.end.timestamp_millis()));
}

// ---- orders ---------------------------------------------------------------------------------

void BybitApi::place_order(std::string_view api_key, trading::PlaceOrder order) {
  const std::string symbol = bybit_symbol(order.pair);
  auto session = find_session(api_key);
  if (!session || !session->orders) {
    report(api_key, symbol, std::string(kApiKeyNotFound));
    return;
  }
  if (order.order_type == OrderType::TrailingStop && !linear()) {
    report(api_key, symbol, std::string(kSpotTrailingRefusal));
    return;
  }
  if (linear() && ((order.order_type == OrderType::StopMarket && order.reduce_only) ||
                   order.order_type == OrderType::TrailingStop)) {
    place_trading_stop(*session, std::move(order));
    return;
  }
  // A spot conditional order whose client id names its kind replaces the account's earlier
  // orders of that kind on the symbol: the new one is placed first and the old ones are
  // cancelled once Bybit has accepted it, so the position is never left without its stop.
  std::function<void()> replace;
  if (!linear() && order.client_id && order.client_id->size() >= 3 &&
      trading::order_id_kind_of(*order.client_id)) {
    const std::string prefix = order.client_id->substr(0, 3);
    std::vector<std::string> earlier;
    {
      auto guard = session->user_data.slot->lock();
      if (guard.value()) {
        if (auto it = guard.value()->orders.find(symbol); it != guard.value()->orders.end()) {
          for (const auto& [id, o] : it->second) {
            if (o.client_id && o.client_id->starts_with(prefix)) earlier.push_back(id);
          }
        }
      }
    }
    if (!earlier.empty()) {
      replace = [orders = session->orders, symbol, earlier] {
        orders->cancel(symbol, earlier, earlier);
      };
    }
  }
  session->orders->place(order, std::move(replace));
}

void BybitApi::place_trading_stop(const BybitSession& session, trading::PlaceOrder order) {
  const std::string symbol = bybit_symbol(order.pair);
  std::optional<account::Position> position;
  {
    auto guard = session.user_data.slot->lock();
    if (guard.status() == stream::StreamStatus::Live && guard.value()) {
      for (const auto& [key, p] : guard.value()->positions) {
        if (key.symbol == symbol && !p.size.is_zero()) {
          position = p;
          break;
        }
      }
    }
  }
  if (!position) {
    report(session.api_key, symbol,
           fmt::format("No open position on {} \u2014 trading-stop requires an active position",
                       symbol));
    return;
  }
  records::TradingStopRequest request;
  request.category = records::Category::Futures;
  request.symbol = symbol;
  request.position_idx = position->side == account::PositionSide::Long    ? 1
                         : position->side == account::PositionSide::Short ? 2
                                                                          : 0;
  request.tpsl_mode = records::TpslMode::Full;
  std::string kind;
  if (order.order_type == OrderType::TrailingStop) {
    if (!order.trail_offset) {
      report(session.api_key, symbol, "Trailing: trail_offset is required");
      return;
    }
    Decimal distance = order.trail_offset->value;
    if (order.trail_offset->kind == order_book::TrailOffset::Kind::Percent) {
      distance = (position->entry_price * order.trail_offset->value / Decimal(100)).normalize();
    }
    if (!distance.is_positive()) {
      report(session.api_key, symbol, "Trailing: distance must be > 0");
      return;
    }
    request.trailing_stop = distance;
    kind = "Trailing";
  } else {
    if (!order.trigger_price) {
      report(session.api_key, symbol, "trigger_price is required for SL/TP");
      return;
    }
    bool stop_loss = false;
    if (order.client_id) {
      stop_loss = order.client_id->starts_with("sl-");
    } else if (position->size.is_positive()) {
      stop_loss = *order.trigger_price < position->entry_price;
    } else {
      stop_loss = *order.trigger_price >= position->entry_price;
    }
    if (stop_loss) {
      request.stop_loss = order.trigger_price;
      request.sl_trigger_by = records::TriggerBy::LastPrice;
      request.sl_order_type = records::OrderType::Market;
      kind = "StopLoss";
    } else {
      request.take_profit = order.trigger_price;
      request.tp_trigger_by = records::TriggerBy::LastPrice;
      request.tp_order_type = records::OrderType::Market;
      kind = "TakeProfit";
    }
  }
  common::UnconfirmedOrders orders(registry_, session.api_key, events_);
  const std::string local_id = orders.begin(order, true).to_string();
  auto task = [](std::shared_ptr<const bybit::BybitHttpClient> client,
                 records::TradingStopRequest request, std::string symbol, std::string kind,
                 std::string local_id, common::UnconfirmedOrders orders) -> Awaitable<void> {
    auto posted = co_await bybit::set_trading_stop(*client, request);
    if (posted) {
      VLOG_INFO(kLogTarget, "trading-stop posted", kv("symbol", symbol), kv("kind", kind));
      co_return;
    }
    const std::string text = posted.error().to_string();
    VLOG_ERROR(kLogTarget, "trading-stop failed", kv("error", text), kv("symbol", symbol));
    orders.settle(symbol, local_id, common::placement::Rejected{text});
  };
  spawn(task(session.client, std::move(request), symbol, std::move(kind), local_id,
             std::move(orders)))
      .detach();
}

void BybitApi::reverse_position(std::string_view api_key, ReversePosition request) {
  auto session = find_session(api_key);
  if (!session || !session->orders) {
    report(api_key, request.symbol, std::string(kApiKeyNotFound));
    return;
  }
  trading::PlaceOrder close;
  close.pair = request.pair;
  close.qty = request.close_qty;
  close.side = request.close_side;
  close.order_type = OrderType::Market;
  close.market_type = market_;
  close.reduce_only = linear();
  trading::PlaceOrder open = close;
  open.qty = request.open_qty;
  open.reduce_only = false;
  // The opening leg gets a fresh local id (and client id) of its own when it is sent.
  open.client_id.reset();
  session->orders->reverse(close, std::move(open));
}

void BybitApi::cancel_orders(std::string_view api_key, OrderContext context,
                             std::vector<std::string> order_ids) {
  auto session = find_session(api_key);
  if (!session || !session->orders) {
    report(api_key, context.symbol, std::string(kApiKeyNotFound));
    return;
  }
  // Spot conditional orders are cancelled with orderFilter StopOrder: the account's record
  // tells which of them have a trigger.
  std::vector<std::string> stop_orders;
  if (!linear()) {
    auto guard = session->user_data.slot->lock();
    if (guard.value()) {
      if (auto it = guard.value()->orders.find(context.symbol); it != guard.value()->orders.end()) {
        for (const auto& id : order_ids) {
          auto o = it->second.find(id);
          if (o != it->second.end() && o->second.trigger_price) stop_orders.push_back(id);
        }
      }
    }
  }
  session->orders->cancel(context.symbol, order_ids, stop_orders);
}

Pending<void> BybitApi::cancel_all(std::string_view api_key, std::string_view symbol) {
  auto session = find_session(api_key);
  if (!session || !session->client) return Pending<void>::failed(kApiKeyNotFound);
  auto body = [](std::shared_ptr<const bybit::BybitHttpClient> c, bool linear,
                 std::string symbol) -> Awaitable<ApiResult<void>> {
    const records::Category category = linear ? records::Category::Futures : records::Category::Spot;
    auto done = co_await bybit::cancel_all_orders(*c, category, symbol, std::nullopt);
    if (!done) co_return std::unexpected(box(std::move(done.error())));
    if (!linear) {
      // Spot cancels its conditional orders apart; both must succeed.
      auto stops = co_await bybit::cancel_all_orders(*c, category, symbol, "StopOrder");
      if (!stops) co_return std::unexpected(box(std::move(stops.error())));
    }
    co_return ApiResult<void>{};
  };
  return spawn_pending<void>(body(session->client, linear(), std::string(symbol)));
}

// ---- public streams -------------------------------------------------------------------------

OrderBookSubscriptionHandle BybitApi::subscribe_order_book(OrderBookSubscription subscription) {
  const Symbol* symbol = nullptr;
  for (const auto& s : symbols_) {
    if (s.symbol == subscription.symbol) {
      symbol = &s;
      break;
    }
  }
  // The account's orders go into every book the stream places: its user-data record is
  // copied under its own lock, before the book is locked.
  AccountSnapshotSource account;
  if (subscription.account_key) {
    if (auto session = find_session(*subscription.account_key)) {
      account = [control = session->user_data]() -> std::optional<account::AccountSnapshot> {
        auto guard = control.slot->lock();
        if (guard.status() != stream::StreamStatus::Live || !guard.value()) return std::nullopt;
        return *guard.value();
      };
    }
  }
  return subscribe_bybit_book(subscription, registry_.registry, symbol, linear(), public_client(),
                              provider_, std::move(account));
}

void BybitApi::unsubscribe_order_book(std::string_view, const stream::SubscriberKey& subscriber) {
  // The pane's books go together, whatever their symbol (the registry's rule).
  if (registry_.registry) registry_.registry->remove(subscriber);
}

market::ChartHandle BybitApi::subscribe_chart(ChartSubscription subscription) {
  return subscribe_bybit_chart(std::move(subscription), linear(), public_client(), provider_);
}

TickerStreamHandle BybitApi::subscribe_tickers(TickerSubscription subscription) {
  return subscribe_bybit_tickers(std::move(subscription), linear(), provider_);
}

ApiResult<void> BybitApi::unsubscribe_chart(const ChartUnsubscribe& chart) {
  return common::release_chart(chart);
}

// ---- registration ---------------------------------------------------------------------------

namespace {

Awaitable<AdapterResult> construct_bybit(AdapterInputs inputs, BybitAdapterOptions options) {
  const MarketType market = inputs.exchange.market_type;
  if (market != MarketType::Spot && market != MarketType::Futures) {
    co_return std::unexpected(ErrorBox::from_text("Bybit trades only spot and futures"));
  }
  auto executor = co_await boost::asio::this_coro::executor;
  auto built = common::make_adapter_client(executor, inputs.provider, options.http);
  if (!built) co_return std::unexpected(std::move(built.error()));
  const std::shared_ptr<ProxyProvider> provider = built->provider;
  std::shared_ptr<exchange_core::ProxyClientCache> client = built->client;
  std::vector<Symbol> symbols;
  if (inputs.cached_symbols) {
    symbols = std::move(*inputs.cached_symbols);
  } else {
    auto loaded = co_await load_bybit_symbols(market, client);
    if (!loaded) co_return std::unexpected(std::move(loaded.error()));
    symbols = std::move(*loaded);
  }
  {
    const Span span =
        VSPAN_INFO(kLogTarget, "Exchange API initialization",
                   kv("exchange", market == MarketType::Spot ? "Bybit Spot" : "Bybit Futures"));
    const auto entered = span.enter();
    VLOG_INFO(kLogTarget, "Loaded symbols", kv("count", symbols.size()));
  }
  auto made = std::make_unique<BybitApi>(market, std::move(symbols), std::move(client), provider);
  made->start_sign_ins(std::move(inputs.connections));
  AdapterBox adapter = std::move(made);
  co_return std::move(adapter);
}

}  // namespace

void register_bybit_adapter(AdapterRegistry& registry, BybitAdapterOptions options) {
  AdapterEntry entry;
  entry.exchange = ExchangeName::Bybit;
  entry.construct = [options](AdapterInputs inputs) {
    return construct_bybit(std::move(inputs), options);
  };
  registry.add(std::move(entry));
}

}  // namespace vantrell::core::exchanges::bybit_api

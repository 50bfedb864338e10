#include "core/exchanges/binance_api/user_data_stream.h"

#include <fmt/format.h>

#include "base/async/select.h"
#include "base/log/log.h"
#include "base/time/clock.h"
#include <algorithm>
#include <set>

#include "core/account/conditional.h"
#include "core/account/traded_symbols.h"
#include "core/alerts/order_sounds.h"
#include "core/exchanges/common/user_data_stream.h"
#include "core/sound/player.h"
#include "core/stream/idle.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/binance/ws/user_data.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;
namespace records = ::vantrell::exchanges::binance::records;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api::ws::user_data";
constexpr std::int64_t kBackfillSpanMs = 2'592'000'000;  // 30 days

// Sound indices of the order events.
constexpr std::size_t kSoundOrderFilled = 0;
constexpr std::size_t kSoundOrderCanceled = 2;
constexpr std::size_t kSoundConditionalFilled = 12;

using OpenOrders = std::vector<records::AccountOrder>;
using AlgoOrders = std::vector<AlgoOrderResponse>;
using Fills = std::vector<account::AccountFill>;

std::string account_key(const UserDataContext& context) {
  return context.auth ? context.auth->api_key : std::string();
}

Awaitable<ApiResult<OpenOrders>> load_open_orders(MarketType market, SharedAuth auth) {
  auto request = market == MarketType::Spot ? binance::fetch_spot_open_orders(*auth)
                                            : binance::fetch_futures_open_orders(*auth);
  auto reply = co_await std::move(request);
  if (!reply) co_return std::unexpected(ErrorBox(std::move(reply.error())));
  co_return std::move(*reply);
}

Awaitable<ApiResult<AlgoOrders>> load_algo_orders(MarketType market, SharedAuth auth) {
  if (market == MarketType::Spot) co_return AlgoOrders{};  // spot has no algo service
  auto request = fetch_open_algo_orders(std::move(auth));
  auto reply = co_await std::move(request);
  if (!reply) co_return std::unexpected(ErrorBox(std::move(reply.error())));
  co_return std::move(*reply);
}

// The recent futures fills of each symbol, oldest first. A symbol whose query fails is
// logged and left out; the others still load.
Awaitable<Fills> load_futures_trades(SharedAuth auth, std::vector<std::string> symbols) {
  Fills out;
  for (auto& symbol : symbols) {
    auto request = fetch_initial_futures_trades(auth, symbol);
    auto fills = co_await std::move(request);
    if (!fills) {
      VLOG_ERROR(kLogTarget, "Binance REST trades failed", kv("symbol", symbol),
                 kv("error", fills.error().to_string()));
      continue;
    }
    for (auto& f : *fills) out.push_back(std::move(f));
  }
  std::stable_sort(out.begin(), out.end(), [](const account::AccountFill& a,
                                              const account::AccountFill& b) {
    return a.time < b.time;
  });
  co_return out;
}

Awaitable<ApiResult<AccountPair>> load_account(MarketType market, SharedAuth auth) {
  auto request = market == MarketType::Spot ? fetch_spot_account_info(std::move(auth))
                                            : fetch_futures_account_info(std::move(auth));
  co_return co_await std::move(request);
}

void play_order_sound(const OrderEvent& order) {
  using common::OrderEventStatus;
  switch (order.status) {
    case OrderEventStatus::Filled:
    case OrderEventStatus::PartiallyFilled: {
      const bool conditional = order.order_type == account::OrderType::StopMarket ||
                               order.order_type == account::OrderType::StopLimit ||
                               order.order_type == account::OrderType::TrailingStop;
      sound::play_sound_by_index(conditional ? kSoundConditionalFilled : kSoundOrderFilled);
      break;
    }
    case OrderEventStatus::New:
      alerts::play_sound_event(order.order_type);
      break;
    case OrderEventStatus::Canceled:
      sound::play_sound_by_index(kSoundOrderCanceled);
      break;
  }
}

// The list-status events keep the account's OCO lists, so that cancelling one leg cancels
// its list.
void note_oco_status(const UserDataContext& context, const user_data::OcoStatus& status) {
  const std::string& type = status.list_status_type;
  if (type == "EXEC_STARTED") {
    if (context.oco_lists) context.oco_lists->apply(status);
    VLOG_INFO(kLogTarget, "OCO group registered", kv("order_list_id", status.order_list_id),
              kv("symbol", status.symbol), kv("list_status_type", type));
  } else if (type == "ALL_DONE" || type == "EXEC_ERROR") {
    if (context.oco_lists) context.oco_lists->forget_list(status.order_list_id);
    VLOG_INFO(kLogTarget, "OCO group ended", kv("order_list_id", status.order_list_id),
              kv("symbol", status.symbol), kv("list_status_type", type),
              kv("list_order_status", status.list_order_status));
  }
}

// The fills of one held coin over [start, end] for its average entry. Binance takes at most
// 24 hours per spot window and 7 days per futures window, so spot asks for the most recent
// fills (no window) and keeps those of the span, futures walks 7-day windows. Oldest first;
// the first failure fails the coin.
Awaitable<ApiResult<Fills>> load_backfill(MarketType market, SharedAuth auth, std::string symbol,
                                          std::int64_t start, std::int64_t end) {
  if (market == MarketType::Spot) {
    auto request = fetch_spot_recent_trades(std::move(auth), std::move(symbol));
    auto fills = co_await std::move(request);
    if (!fills) co_return fills;
    std::erase_if(*fills, [&](const account::AccountFill& f) {
      const std::int64_t ms = f.time.timestamp_millis();
      return ms < start || ms > end;
    });
    co_return fills;
  }
  std::vector<Fills> windows;  // newest first
  for (auto [w, e] : history_windows(start, end, kFuturesTradesMaxWindowMs)) {
    auto request = fetch_futures_user_trades(auth, symbol, w, e);
    auto fills = co_await std::move(request);
    if (!fills) co_return std::unexpected(std::move(fills.error()));
    windows.push_back(std::move(*fills));
  }
  Fills out;
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    for (auto& f : *it) out.push_back(std::move(f));
  }
  co_return out;
}


// A trailing algo order found at load: the account's books trail it from the price its trigger
// was computed from.
void note_trailing_algo_order(const UserDataContext& context, const AlgoOrderResponse& order) {
  if (!context.registry.registry) return;
  const auto side = order.side == "SELL" ? account::Side::Sell : account::Side::Buy;
  const auto reference = trailing_reference_price(side, *order.callbackRate, order.triggerPrice);
  account::update_trailing_anchor(
      *context.registry.registry, order.symbol, account_key(context), std::to_string(order.algoId),
      side == account::Side::Sell ? order_book::Side::Sell : order_book::Side::Buy,
      *order.callbackRate, reference);
}

// Each symbol once, whatever sides it holds.
std::vector<std::string> position_symbols(
    const std::map<account::PositionKey, account::Position>& map) {
  std::vector<std::string> out;
  out.reserve(map.size());
  for (const auto& [key, position] : map) {
    if (out.empty() || out.back() != key.symbol) out.push_back(key.symbol);
  }
  return out;
}

// The two markets' connections behind one reader: the next event, an error, or the end.
class UserDataConnection {
 public:
  using Item = std::expected<std::optional<UserDataUpdate>, ErrorBox>;

  // `on_frame` sees every frame of the account's events connection.
  static Awaitable<ApiResult<std::unique_ptr<UserDataConnection>>> open(
      MarketType market, SharedAuth auth, std::function<void()> on_frame) {
    auto out = std::make_unique<UserDataConnection>();
    if (market == MarketType::Spot) {
      auto opening = binance::open_spot_user_data_stream(*auth, std::move(on_frame));
      auto stream = co_await std::move(opening);
      if (!stream) co_return std::unexpected(ErrorBox(std::move(stream.error())));
      out->spot_.emplace(std::move(*stream));
    } else {
      auto opening = binance::open_futures_user_data_stream(*auth, binance::kListenKeyPingInterval,
                                                            std::move(on_frame));
      auto stream = co_await std::move(opening);
      if (!stream) co_return std::unexpected(ErrorBox(std::move(stream.error())));
      out->futures_.emplace(std::move(*stream));
    }
    co_return std::move(out);
  }

  // None once the connection has ended. An item whose event the account does not read gives
  // an empty event.
  Awaitable<std::optional<Item>> next() {
    if (spot_) {
      auto reading = spot_->next();
      auto item = co_await std::move(reading);
      if (!item) co_return std::nullopt;
      if (!*item) co_return Item(std::unexpect, ErrorBox(std::move(item->error())));
      co_return Item(std::optional<UserDataUpdate>(spot_update(std::move(**item))));
    }
    auto reading = futures_->next();
    auto item = co_await std::move(reading);
    if (!item) co_return std::nullopt;
    if (!*item) co_return Item(std::unexpect, ErrorBox(std::move(item->error())));
    co_return Item(user_data_update_from(std::move(**item)));
  }

 private:
  std::optional<binance::BinanceSpotUserDataStream> spot_;
  std::optional<binance::BinanceFuturesUserDataStream> futures_;
};

}  // namespace

std::vector<std::string> futures_fill_symbols(const common::AccountSnapshot& record,
                                              std::string_view api_key) {
  std::set<std::string> symbols;
  for (const auto& [key, position] : record.positions) symbols.insert(position.symbol);
  for (const auto& [symbol, orders] : record.orders) {
    if (!orders.empty()) symbols.insert(symbol);
  }
  for (auto& s : account::traded_symbols(
           market::Exchange{market::ExchangeName::Binance, MarketType::Futures}, api_key)) {
    symbols.insert(std::move(s));
  }
  return {symbols.begin(), symbols.end()};
}

bool skips_entry_backfill(std::string_view asset) {
  return asset == "USDT" || asset == "USDC" || asset == "BUSD" || asset == "TUSD" ||
         asset == "FDUSD" || asset == "DAI" || asset == "BNB";
}

Awaitable<common::AccountSnapshot> load_initial_account(const UserDataContext& context) {
  const MarketType market = context.market;
  auto orders_query = load_open_orders(market, context.auth);
  auto algo_query = load_algo_orders(market, context.auth);
  auto account_query = load_account(market, context.auth);
  auto all = join_all(std::move(orders_query), std::move(algo_query), std::move(account_query));
  auto [orders, algos, pair] = co_await std::move(all);

  common::AccountSnapshot record;
  if (orders) {
    for (const auto& o : *orders) {
      auto order = open_order_to_account_order(o);
      record.orders[order.symbol][order.order_id] = std::move(order);
    }
  } else {
    VLOG_ERROR(kLogTarget, "Binance REST open_orders failed",
               kv("error", orders.error().to_string()));
  }
  if (algos) {
    const DateTime now = utc_now();
    for (const auto& a : *algos) {
      if (!algo_order_is_open(a)) continue;
      if (a.orderType == "TRAILING_STOP_MARKET" && a.callbackRate) {
        note_trailing_algo_order(context, a);
      }
      if (context.algo_ids) context.algo_ids->remember(a.algoId);
      auto order = algo_order_to_account_order(a, now);
      auto& symbol_orders = record.orders[order.symbol];
      prune_duplicate_client_ids(symbol_orders, order);
      symbol_orders[order.order_id] = std::move(order);
    }
  } else {
    VLOG_ERROR(kLogTarget, "Binance REST open_algo_orders failed",
               kv("error", algos.error().to_string()));
  }
  if (pair) {
    record.balances = std::move(pair->balances);
    record.positions = std::move(pair->positions);
  } else {
    VLOG_ERROR(kLogTarget, "Binance REST acc_info failed — позиции и балансы не загружены",
               kv("error", pair.error().to_string()));
  }
  // Futures fills: Binance answers them per symbol only, so ask for the symbols the account
  // is known to trade (spot starts from the back-fill below).
  if (market == MarketType::Futures) {
    auto asking = binance::fetch_hedge_mode(*context.auth);
    auto hedge = co_await std::move(asking);
    if (hedge) {
      VLOG_INFO(kLogTarget, "Binance futures position mode", kv("hedge", *hedge));
      if (context.on_position_mode) context.on_position_mode(*hedge);
    } else {
      VLOG_ERROR(kLogTarget, "Binance REST position mode failed",
                 kv("error", hedge.error().to_string()));
    }
    auto symbols = futures_fill_symbols(record, account_key(context));
    VLOG_INFO(kLogTarget,
              "Binance futures fills asked per symbol: open positions, open orders and the "
              "trade log",
              kv("symbols", symbols.size()));
    auto loading = load_futures_trades(context.auth, std::move(symbols));
    record.fills = co_await std::move(loading);
  }

  if (record.positions.empty()) {
    const std::int64_t end = utc_now().timestamp_millis();
    const std::int64_t start = end - kBackfillSpanMs;
    for (const auto& [asset, balance] : record.balances) {
      if (skips_entry_backfill(asset)) continue;
      auto total = balance.available.checked_add(balance.locked);
      if (!total || !total->is_positive()) continue;
      const std::string symbol = asset + "USDT";
      auto query = load_backfill(market, context.auth, symbol, start, end);
      auto fills = co_await std::move(query);
      if (!fills) {
        VLOG_DEBUG(kLogTarget, "Spot avg-entry backfill skipped (symbol may not exist)",
                   kv("asset", asset), kv("e", fills.error().to_string()));
        continue;
      }
      VLOG_INFO(kLogTarget, "Spot avg-entry backfill: trade history loaded", kv("asset", asset),
                kv("count", fills->size()));
      for (auto& f : *fills) record.fills.push_back(std::move(f));
    }
  }
  record.fingerprints.reset();
  record.fills_changed = record.orders_changed = true;
  record.positions_changed = record.balances_changed = true;
  co_return record;
}

namespace {

// Step 5 on: every event of the connection under the slot's lock, until the connection fails
// or closes; either way the account's orders leave its books first.
Awaitable<stream::ConnectionResult> apply_events(UserDataConnection* connection,
                                                 common::UserDataDriver* driver,
                                                 const UserDataContext* context_ptr) {
  const UserDataContext& context = *context_ptr;
  for (;;) {
    auto reading = connection->next();
    auto item = co_await std::move(reading);
    if (!item) {
      driver->on_disconnected();
      co_return std::unexpected(ErrorBox::from_text("Connection closed"));
    }
    if (!*item) {
      VLOG_INFO(kLogTarget, "Received update",
                kv("msg", fmt::format("Err({})", item->error().to_string())));
      driver->on_disconnected();
      co_return std::unexpected(std::move(item->error()));
    }
    if (!**item) continue;  // a kind the account does not read
    const UserDataUpdate update = std::move(***item);
    VLOG_INFO(kLogTarget, "Received update",
              kv("msg", fmt::format("Ok({})", describe_user_data_update(update))));
    if (const auto* oco = std::get_if<user_data::OcoStatus>(&update))
      note_oco_status(context, *oco);
    std::optional<std::vector<std::string>> followed;
    const bool applied = driver->apply_event([&](common::AccountSnapshot& state) {
      apply_user_data_update(state, update, *context.algo_ids);
      if (std::holds_alternative<user_data::Account>(update)) {
        followed = position_symbols(state.positions);
      }
    });
    // An event that arrives while the slot is not live is dropped, its sound too.
    if (const auto* ot = std::get_if<user_data::OrderTrade>(&update); applied && ot) {
      play_order_sound(ot->order);
    }
    if (followed && context.follow_position_symbols) {
      context.follow_position_symbols(std::move(*followed));
    }
    // An ended algo order leaves every list of the account's books that holds its id.
    if (const auto* algo = std::get_if<user_data::Algo>(&update);
        applied && algo && is_terminal_algo_status(algo->X) && context.registry.registry) {
      account::forget_order_id(*context.registry.registry, algo->s, account_key(context),
                               std::to_string(algo->aid));
    }
  }
}

}  // namespace

Awaitable<stream::ConnectionResult> run_user_data_connection(common::UserDataControl control,
                                                             UserDataContext context,
                                                             stream::StreamEnv env) {
  // Every frame of the connection (Binance's pings included) moves the idle deadline; the
  // watch outlives the connection that touches it.
  const stream::Duration limit = context.idle_limit.value_or(
      context.market == MarketType::Spot ? stream::Duration(kSpotUserDataIdleLimit)
                                         : stream::Duration(kFuturesUserDataIdleLimit));
  auto watch = std::make_shared<stream::IdleWatch>(std::move(env), limit);
  auto opening =
      UserDataConnection::open(context.market, context.auth, [watch] { watch->touch(); });
  auto connection = co_await std::move(opening);
  if (!connection) co_return std::unexpected(std::move(connection.error()));
  VLOG_INFO(kLogTarget, "Connected");

  auto loading = load_initial_account(context);
  common::AccountSnapshot initial = co_await std::move(loading);
  std::size_t order_count = 0;
  for (const auto& [symbol, orders] : initial.orders) order_count += orders.size();
  VLOG_INFO(kLogTarget, "Loaded initial user data", kv("orders", order_count),
            kv("positions", initial.positions.size()), kv("balances", initial.balances.size()),
            kv("trades", initial.fills.size()));
  if (!initial.positions.empty() && context.follow_position_symbols) {
    context.follow_position_symbols(position_symbols(initial.positions));
  }
  common::UserDataDriver driver(control, context.registry,
                                context.auth ? context.auth->api_key : std::string());
  driver.set_stopped_flag(context.stopped);
  if (!driver.publish_initial(std::move(initial))) {
    co_return std::unexpected(ErrorBox::from_text("Session stopped"));
  }

  // Frames are read only while the events are awaited: the deadline starts with them.
  watch->touch();
  auto applying = apply_events(connection->get(), &driver, &context);
  auto result = co_await stream::run_with_idle_deadline(*watch, std::move(applying));
  if (!result && result.error().is<stream::IdleTimeout>()) {
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(watch->limit()).count();
    VLOG_WARN(kLogTarget, "Binance user data idle — no frames, reconnecting",
              kv("idle_secs", static_cast<std::int64_t>(secs)));
    driver.on_disconnected();
  }
  co_return result;
}

stream::StreamHandle<std::optional<common::AccountSnapshot>> start_user_data_stream(
    common::UserDataControl control, UserDataContext context) {
  stream::StreamKindFns fns;
  fns.stream_type = "User data";
  fns.notifies = true;
  fns.run_connection = [control, context](const stream::StreamCells&,
                                          const stream::StreamEnv& env) {
    return run_user_data_connection(control, context, env);
  };
  const std::string key_text =
      stream::log_safe_key(context.auth ? context.auth->api_key : std::string());
  const MarketType market = context.market;
  fns.describe = [key_text, market] {
    return fmt::format("Binance {}, API: {}", market == MarketType::Spot ? "Spot" : "Futures",
                       key_text);
  };
  auto kind = stream::make_stream_kind(std::move(fns));
  return stream::start_stream(std::move(kind), std::move(control), stream::RetryPolicy::standard(),
                              "Binance");
}

}  // namespace vantrell::core::exchanges::binance_api

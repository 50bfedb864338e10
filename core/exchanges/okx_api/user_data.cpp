#include "core/exchanges/okx_api/user_data.h"

#include <fmt/format.h>

#include "base/async/select.h"
#include "base/log/log.h"
#include "core/account/snapshot.h"
#include "core/exchanges/common/user_data_stream.h"
#include "core/exchanges/common/stream_driver.h"
#include "core/exchanges/okx_api/market_data.h"
#include "core/sound/player.h"
#include "core/stream/idle.h"
#include "exchanges/okx/rest/account.h"
#include "exchanges/okx/rest/endpoints.h"

namespace vantrell::core::exchanges::okx_api {

namespace records = ::vantrell::exchanges::okx::records;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::okx_api::ws::user_data";
constexpr std::size_t kSoundOrderFilled = 0;
constexpr std::size_t kSoundOrderCanceled = 2;

okx::OkxInstType inst_type_of(MarketType market) {
  return market == MarketType::Spot ? okx::OkxInstType::Spot : okx::OkxInstType::Swap;
}

account::Side side_of(std::string_view side) {
  return side == "sell" ? account::Side::Sell : account::Side::Buy;
}

}  // namespace

Decimal contract_value(const ContractValues& values, std::string_view symbol) {
  if (!values) return Decimal(1);
  auto it = values->find(symbol);
  return it == values->end() || it->second.is_zero() ? Decimal(1) : it->second;
}

std::string symbol_of(std::string_view inst_id, MarketType market) {
  return okx_symbol_name(symbol_from_okx_inst_id(inst_id, market));
}

std::optional<DateTime> ms_time(std::string_view ms) {
  auto v = records::parse_i64_text(ms);
  if (!v) return std::nullopt;
  return DateTime::from_timestamp_millis(*v);
}

std::pair<common::OrderEventStatus, account::AccountOrder> order_of(
    const records::OrderRecord& r, MarketType market, const ContractValues& values) {
  account::AccountOrder o;
  o.symbol = symbol_of(r.inst_id, market);
  const Decimal mult = contract_value(values, o.symbol);
  if (!r.cl_ord_id.empty()) o.client_id = r.cl_ord_id;
  o.order_id = r.ord_id;
  o.side = side_of(r.side);
  o.price = r.px.value_or(Decimal());
  // The remaining quantity: what is left of the order.
  Decimal left = r.sz - r.acc_fill_sz;
  o.qty = (left.is_negative() ? Decimal() : left) * mult;
  o.time = ms_time(r.c_time).value_or(ms_time(r.u_time).value_or(DateTime()));
  o.order_type = r.ord_type == "market" ? account::OrderType::Market : account::OrderType::Limit;
  o.reduce_only = r.reduce_only == "true";
  common::OrderEventStatus status = common::OrderEventStatus::New;
  if (r.state == "filled") {
    status = common::OrderEventStatus::Filled;
  } else if (r.state == "canceled" || r.state == "mmp_canceled") {
    status = common::OrderEventStatus::Canceled;
  } else if (r.state == "partially_filled") {
    status = common::OrderEventStatus::PartiallyFilled;
  }
  return {status, std::move(o)};
}

std::optional<account::AccountFill> fill_of_push(const records::OrderRecord& r, MarketType market,
                                                 const ContractValues& values) {
  if (r.trade_id.empty() || r.fill_sz.is_zero() || !r.fill_px) return std::nullopt;
  auto time = ms_time(r.fill_time.empty() ? r.u_time : r.fill_time);
  if (!time) {
    VLOG_WARN(kLogTarget, "Fill without a readable time skipped", kv("order_id", r.ord_id));
    return std::nullopt;
  }
  account::AccountFill f;
  f.order_id = r.ord_id;
  f.symbol = symbol_of(r.inst_id, market);
  f.price = *r.fill_px;
  f.qty = r.fill_sz * contract_value(values, f.symbol);
  f.pnl = r.fill_pnl.value_or(Decimal());
  f.fee = -r.fill_fee.value_or(Decimal());
  f.time = *time;
  f.side = side_of(r.side);
  const SymbolPair pair = symbol_from_okx_inst_id(r.inst_id, market);
  if (!r.fill_fee_ccy.empty() && r.fill_fee_ccy != pair.quote) f.fee_asset = r.fill_fee_ccy;
  return f;
}

std::optional<account::AccountFill> fill_of_trade(const records::AccountTrade& t,
                                                  MarketType market, const ContractValues& values) {
  auto time = ms_time(t.ts);
  if (!time) {
    VLOG_WARN(kLogTarget, "Fill without a readable time skipped", kv("order_id", t.ord_id));
    return std::nullopt;
  }
  account::AccountFill f;
  f.order_id = t.ord_id;
  f.symbol = symbol_of(t.inst_id, market);
  f.price = t.fill_px;
  f.qty = t.fill_sz * contract_value(values, f.symbol);
  f.pnl = t.fill_pnl.value_or(Decimal());
  f.fee = -t.fee.value_or(Decimal());
  f.time = *time;
  f.side = side_of(t.side);
  const SymbolPair pair = symbol_from_okx_inst_id(t.inst_id, market);
  if (!t.fee_ccy.empty() && t.fee_ccy != pair.quote) f.fee_asset = t.fee_ccy;
  return f;
}

account::Position position_of(const records::PositionRecord& r, MarketType market,
                              const ContractValues& values) {
  account::Position p;
  p.symbol = symbol_of(r.inst_id, market);
  const Decimal size = r.pos * contract_value(values, p.symbol);
  p.entry_price = r.avg_px.value_or(Decimal());
  p.unrealized_pnl = r.upl;
  if (r.pos_side == "long") {
    p.side = account::PositionSide::Long;
    p.size = size.abs();
  } else if (r.pos_side == "short") {
    p.side = account::PositionSide::Short;
    p.size = -size.abs();
  } else {
    p.side = account::PositionSide::Both;
    p.size = size;
  }
  return p;
}

account::Balance balance_of(const records::BalanceDetail& d) {
  return account::Balance{d.ccy, d.avail_bal, d.frozen_bal};
}

bool is_algo_state_live(std::string_view state) {
  return state.empty() || state == "live" || state == "partially_effective";
}

std::vector<account::AccountOrder> orders_of_algo(const records::AlgoOrderEvent& a,
                                                  MarketType market, const ContractValues& values) {
  std::vector<account::AccountOrder> out;
  if (!is_algo_state_live(a.state)) return out;
  account::AccountOrder base;
  base.symbol = symbol_of(a.inst_id, market);
  if (!a.algo_cl_ord_id.empty()) base.client_id = a.algo_cl_ord_id;
  base.order_id = a.algo_id;
  base.side = side_of(a.side);
  base.qty = a.sz.value_or(Decimal()) * contract_value(values, base.symbol);
  base.time = ms_time(a.c_time).value_or(DateTime());
  base.reduce_only = market == MarketType::Futures;
  auto leg = [&](std::optional<Decimal> trigger, std::optional<Decimal> ord_px) {
    account::AccountOrder o = base;
    o.trigger_price = trigger;
    bool market_price = !ord_px || *ord_px == Decimal(-1);
    o.order_type = market_price ? account::OrderType::StopMarket : account::OrderType::StopLimit;
    o.price = market_price ? Decimal() : *ord_px;
    return o;
  };
  if (a.ord_type == "move_order_stop") {
    account::AccountOrder o = base;
    o.order_type = account::OrderType::TrailingStop;
    o.trigger_price = a.move_trigger_px ? a.move_trigger_px : a.active_px;
    out.push_back(std::move(o));
  } else if (a.ord_type == "trigger") {
    out.push_back(leg(a.trigger_px, a.ord_px));
  } else if (a.tp_trigger_px && a.sl_trigger_px) {
    account::AccountOrder tp = leg(a.tp_trigger_px, a.tp_ord_px);
    tp.order_id = a.algo_id + ":tp";
    account::AccountOrder sl = leg(a.sl_trigger_px, a.sl_ord_px);
    sl.order_id = a.algo_id + ":sl";
    out.push_back(std::move(tp));
    out.push_back(std::move(sl));
  } else if (a.tp_trigger_px) {
    out.push_back(leg(a.tp_trigger_px, a.tp_ord_px));
  } else if (a.sl_trigger_px) {
    out.push_back(leg(a.sl_trigger_px, a.sl_ord_px));
  }
  return out;
}

namespace {

void remove_algo_orders(common::AccountSnapshot& state, const std::string& symbol,
                        const std::string& algo_id) {
  auto it = state.orders.find(symbol);
  if (it == state.orders.end()) return;
  for (auto id : {algo_id, algo_id + ":tp", algo_id + ":sl"}) it->second.erase(id);
  if (it->second.empty()) state.orders.erase(it);
  state.orders_changed = true;
}

void apply_algo(common::AccountSnapshot& state, const records::AlgoOrderEvent& a,
                MarketType market, const ContractValues& values) {
  const std::string symbol = symbol_of(a.inst_id, market);
  remove_algo_orders(state, symbol, a.algo_id);
  for (auto& o : orders_of_algo(a, market, values)) common::upsert_account_order(state, std::move(o));
}

// The algo kinds OKX lists one kind per request.
constexpr std::string_view kAlgoKinds[] = {"conditional", "oco", "trigger", "move_order_stop"};

}  // namespace

Awaitable<ApiResult<common::AccountSnapshot>> load_initial_account(const UserDataContext& context) {
  const okx::OkxInstType type = inst_type_of(context.market);
  const okx::OkxAuth& auth = *context.auth;
  common::AccountSnapshot record;

  auto balance_op = okx::fetch_balance(auth);
  auto balance = co_await std::move(balance_op);
  if (!balance) co_return std::unexpected(box(std::move(balance.error())));
  for (const auto& d : balance->details) common::apply_balance_update(record, balance_of(d));

  if (context.market == MarketType::Futures) {
    auto positions_op = okx::fetch_positions(auth, type);
    auto positions = co_await std::move(positions_op);
    if (!positions) co_return std::unexpected(box(std::move(positions.error())));
    for (const auto& p : *positions) {
      account::upsert_position(record, position_of(p, context.market, context.contract_values));
    }
  }

  auto orders_op = okx::fetch_pending_orders(auth, type, std::nullopt);
  auto orders = co_await std::move(orders_op);
  if (!orders) co_return std::unexpected(box(std::move(orders.error())));
  for (const auto& r : *orders) {
    auto [status, order] = order_of(r, context.market, context.contract_values);
    common::apply_open_order_update(record, status, std::move(order));
  }

  for (std::string_view kind : kAlgoKinds) {
    auto algos_op = okx::fetch_all_pending_algos(auth, type, std::string(kind));
    auto algos = co_await std::move(algos_op);
    if (!algos) co_return std::unexpected(box(std::move(algos.error())));
    for (const auto& a : *algos) apply_algo(record, a, context.market, context.contract_values);
  }

  auto fills_op = okx::fetch_fills(auth, type, std::nullopt, 100u);
  auto fills = co_await std::move(fills_op);
  if (!fills) co_return std::unexpected(box(std::move(fills.error())));
  for (auto it = fills->rbegin(); it != fills->rend(); ++it) {  // oldest first
    if (auto f = fill_of_trade(*it, context.market, context.contract_values)) {
      common::append_account_fill(record, std::move(*f));
    }
  }
  record.fingerprints.reset();
  record.fills_changed = record.orders_changed = true;
  record.positions_changed = record.balances_changed = true;
  co_return record;
}

namespace {

struct Sockets {
  std::optional<okx::OkxPrivateConnection> priv;
  std::optional<okx::OkxPrivateConnection> business;
};

void apply_private_event(common::UserDataDriver& driver, const okx::PrivateEvent& event,
                         const UserDataContext& context) {
  if (const auto* orders = std::get_if<okx::OrdersPush>(&event)) {
    for (const auto& r : orders->orders) {
      auto [status, order] = order_of(r, context.market, context.contract_values);
      auto fill = fill_of_push(r, context.market, context.contract_values);
      const bool applied = driver.apply_event([&](common::AccountSnapshot& state) {
        common::apply_open_order_update(state, status, order);
        if (fill) common::append_account_fill(state, *fill);
      });
      if (!applied) continue;
      if (status == common::OrderEventStatus::Filled ||
          status == common::OrderEventStatus::PartiallyFilled) {
        if (fill) sound::play_sound_by_index(kSoundOrderFilled);
      } else if (status == common::OrderEventStatus::Canceled) {
        sound::play_sound_by_index(kSoundOrderCanceled);
      }
    }
  } else if (const auto* positions = std::get_if<okx::PositionsPush>(&event)) {
    driver.apply_event([&](common::AccountSnapshot& state) {
      for (const auto& p : positions->positions) {
        account::upsert_position(state, position_of(p, context.market, context.contract_values));
      }
      state.positions_changed = true;
    });
  } else if (const auto* balances = std::get_if<okx::AccountPush>(&event)) {
    driver.apply_event([&](common::AccountSnapshot& state) {
      for (const auto& b : balances->balances) {
        for (const auto& d : b.details) common::apply_balance_update(state, balance_of(d));
      }
    });
  } else if (const auto* algos = std::get_if<okx::AlgoOrdersPush>(&event)) {
    driver.apply_event([&](common::AccountSnapshot& state) {
      for (const auto& a : algos->orders) apply_algo(state, a, context.market, context.contract_values);
    });
  }
}

// Every item of both sockets until one fails or ends.
Awaitable<stream::ConnectionResult> apply_events(Sockets* sockets, common::UserDataDriver* driver,
                                                 const UserDataContext* context) {
  for (;;) {
    auto from_private = sockets->priv->stream.next();
    auto from_business = sockets->business->stream.next();
    auto racing = select(std::move(from_private), std::move(from_business));
    auto raced = co_await std::move(racing);
    auto item = raced.index() == 0 ? std::move(std::get<0>(raced)) : std::move(std::get<1>(raced));
    if (!item) co_return std::unexpected(ErrorBox::from_text("Connection closed"));
    if (!*item) {
      auto& error = item->error();
      // A frame that does not read is skipped; every other error ends the connection.
      const auto* ws = error.get_if<exchange_core::cases::WsConnection>();
      if (ws && common::is_malformed_frame(ws->error)) {
        VLOG_WARN(kLogTarget, "Malformed frame skipped");
        continue;
      }
      co_return std::unexpected(box(std::move(error)));
    }
    apply_private_event(*driver, **item, *context);
  }
}

}  // namespace

Awaitable<stream::ConnectionResult> run_user_data_connection(common::UserDataControl control,
                                                             UserDataContext context,
                                                             stream::StreamEnv env) {
  auto watch = std::make_shared<stream::IdleWatch>(std::move(env), kUserDataIdleLimit);
  const std::string inst_type(okx::inst_type_text(inst_type_of(context.market)));
  std::vector<records::SubscribeArg> private_channels{
      {.channel = "orders", .inst_type = inst_type}, {.channel = "account"}};
  if (context.market == MarketType::Futures) {
    private_channels.push_back({.channel = "positions", .inst_type = inst_type});
  }
  std::vector<records::SubscribeArg> business_channels{
      {.channel = "orders-algo", .inst_type = inst_type},
      {.channel = "algo-advance", .inst_type = inst_type}};
  const okx::OkxEndpoints endpoints = okx::okx_endpoints();
  Sockets sockets;
  auto opening = okx::open_private_connection(*context.auth, endpoints.ws_private,
                                              std::move(private_channels), context.login_timeout,
                                              [watch] { watch->touch(); });
  auto priv = co_await std::move(opening);
  if (!priv) co_return std::unexpected(box(std::move(priv.error())));
  sockets.priv.emplace(std::move(*priv));
  auto opening_business = okx::open_private_connection(
      *context.auth, endpoints.ws_business, std::move(business_channels), context.login_timeout,
      [watch] { watch->touch(); });
  auto business = co_await std::move(opening_business);
  if (!business) co_return std::unexpected(box(std::move(business.error())));
  sockets.business.emplace(std::move(*business));
  VLOG_INFO(kLogTarget, "Connected");

  auto loading = load_initial_account(context);
  auto initial = co_await std::move(loading);
  if (!initial) {
    VLOG_WARN(kLogTarget, "Initial user data load failed", kv("error", initial.error().to_string()));
    co_return std::unexpected(std::move(initial.error()));
  }
  common::UserDataDriver driver(control, context.registry, context.api_key);
  driver.set_stopped_flag(context.stopped);
  if (!driver.publish_initial(std::move(*initial))) {
    co_return std::unexpected(ErrorBox::from_text("Session stopped"));
  }
  if (context.link) context.link->set(sockets.priv->link());

  watch->touch();
  auto applying = apply_events(&sockets, &driver, &context);
  auto result = co_await stream::run_with_idle_deadline(*watch, std::move(applying));
  if (context.link) context.link->set(std::nullopt);
  if (!result && result.error().is<stream::IdleTimeout>()) {
    VLOG_WARN(kLogTarget, "OKX user data idle — no frames, reconnecting",
              kv("idle_secs", static_cast<std::int64_t>(kUserDataIdleLimit.count())));
  }
  driver.on_disconnected();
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
  const std::string key_text = stream::log_safe_key(context.api_key);
  const MarketType market = context.market;
  fns.describe = [key_text, market] {
    return fmt::format("OKX {}, API: {}", market == MarketType::Spot ? "Spot" : "Futures", key_text);
  };
  auto kind = stream::make_stream_kind(std::move(fns));
  return stream::start_stream(std::move(kind), std::move(control), stream::RetryPolicy::standard(),
                              "OKX");
}

}  // namespace vantrell::core::exchanges::okx_api

#include "core/exchanges/binance_api/oco.h"

#include <fmt/format.h>

#include "base/log/log.h"
#include "base/serde/codecs/json_value.h"
#include "base/time/clock.h"
#include "core/account/conditional.h"
#include "core/exchanges/binance_api/order_params.h"
#include "core/order_book/orders.h"
#include "exchanges/binance/rest/orders.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;
namespace records = ::vantrell::exchanges::binance::records;
using trading::OrderIdKind;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api";

records::BinanceSide side_of(order_book::Side side) {
  return side == order_book::Side::Buy ? records::BinanceSide::Buy : records::BinanceSide::Sell;
}

std::string new_tp_client_id() {
  return trading::new_client_id(OrderIdKind::TakeProfit);
}
std::string new_sl_client_id() {
  return trading::new_client_id(OrderIdKind::StopLoss);
}

bool has_prefix(const std::optional<std::string>& id, std::string_view prefix) {
  return order_book::client_id_has_prefix(id, prefix);
}

// The request of a list: take-profit above, stop below, whatever the side.
OcoOrderRequest list_request(std::string symbol, order_book::Side side, Decimal qty,
                             Decimal tp_price, std::string tp_id, Decimal sl_trigger,
                             std::optional<Decimal> sl_limit, std::string sl_id) {
  OcoOrderRequest r;
  r.symbol = std::move(symbol);
  r.side = side_of(side);
  r.quantity = qty;
  r.above_type = "LIMIT_MAKER";
  r.above_price = tp_price;
  r.above_client_order_id = std::move(tp_id);
  r.below_type = sl_limit ? "STOP_LOSS_LIMIT" : "STOP_LOSS";
  r.below_price = sl_limit;
  r.below_stop_price = sl_trigger;
  r.below_client_order_id = std::move(sl_id);
  r.time_in_force = binance::TimeInForce::Gtc;
  return r;
}

void report(const OcoContext& ctx, std::string symbol, std::string text) {
  if (ctx.orders) ctx.orders->orders().report(std::move(symbol), std::move(text));
}

std::vector<std::string> leg_ids(const records::OcoOrderResponse& list) {
  std::vector<std::string> ids;
  for (const auto& leg : list.orders) ids.push_back(std::to_string(leg.orderId));
  return ids;
}

}  // namespace

// ---- OcoLists -------------------------------------------------------------------------------

void OcoLists::record(std::int64_t list_id, const std::vector<std::string>& order_ids) {
  std::lock_guard lock(mutex_);
  for (const auto& id : order_ids) by_order_.insert_or_assign(id, list_id);
}

void OcoLists::forget_list(std::int64_t list_id) {
  std::lock_guard lock(mutex_);
  std::erase_if(by_order_, [list_id](const auto& e) { return e.second == list_id; });
}

std::optional<std::int64_t> OcoLists::list_of(std::string_view order_id) const {
  std::lock_guard lock(mutex_);
  auto it = by_order_.find(order_id);
  if (it == by_order_.end()) return std::nullopt;
  return it->second;
}

void OcoLists::apply(const user_data::OcoStatus& status) {
  if (status.list_status_type == "ALL_DONE") {
    forget_list(status.order_list_id);
    return;
  }
  std::vector<std::string> ids;
  for (const auto& leg : status.orders) ids.push_back(std::to_string(leg.order_id));
  record(status.order_list_id, ids);
}

std::size_t OcoLists::size() const {
  std::lock_guard lock(mutex_);
  return by_order_.size();
}

// ---- building -------------------------------------------------------------------------------

std::expected<OcoOrderRequest, std::string> oco_request_from(const OcoOrder& order) {
  auto price = Decimal::from_str(order.price);
  auto trigger = Decimal::from_str(order.stop_price);
  if (!price || !price->is_positive()) {
    return std::unexpected(fmt::format("Invalid OCO price: {}", order.price));
  }
  if (!trigger || !trigger->is_positive()) {
    return std::unexpected(fmt::format("Invalid OCO stop price: {}", order.stop_price));
  }
  std::optional<Decimal> limit;
  if (!order.stop_limit_price.empty()) {
    auto parsed = Decimal::from_str(order.stop_limit_price);
    if (!parsed || !parsed->is_positive()) {
      return std::unexpected(
          fmt::format("Invalid OCO stop limit price: {}", order.stop_limit_price));
    }
    limit = *parsed;
  }
  std::string symbol = order.symbol.empty() ? order.pair.base + order.pair.quote : order.symbol;
  std::string tp_id = order.tp_client_id.empty() ? new_tp_client_id() : order.tp_client_id;
  std::string sl_id = order.sl_client_id.empty() ? new_sl_client_id() : order.sl_client_id;
  // The list itself carries no client id: Binance names it by its list id.
  return list_request(std::move(symbol), order.side, order.qty, *price, std::move(tp_id), *trigger,
                      limit, std::move(sl_id));
}

std::optional<OcoPartner> find_oco_partner(account::OrderBookRegistry& registry,
                                           std::string_view symbol, std::string_view account_key,
                                           OrderIdKind partner_kind) {
  const std::string_view prefix = trading::order_id_kind_prefix(partner_kind);
  const DateTime now = utc_now();
  std::optional<OcoPartner> found;
  auto partner_of = [](const order_book::AccountOrder& o) {
    return OcoPartner{o.order_id, o.price, o.trigger_price};
  };
  account::for_each_account_entry(
      registry, account_key, symbol, [&](order_book::OrderBookState& state, account::BookEntry&) {
        if (found) return;
        auto live = [&](const order_book::UnconfirmedOrder& u) {
          return u.kind == order_book::UnconfirmedKind::Place &&
                 order_book::unconfirmed_live(u, now);
        };
        const auto& ids = state.tagged_order_ids[static_cast<std::size_t>(partner_kind)];
        if (!ids.empty()) {
          const std::string& candidate = ids.front();
          for (const auto& o : state.orders) {
            if (o.order_id == candidate) return void(found = partner_of(o));
          }
          for (const auto& u : state.unconfirmed) {
            if (live(u) && u.order.order_id == candidate) return void(found = partner_of(u.order));
          }
        }
        for (const auto& o : state.orders) {
          if (has_prefix(o.client_id, prefix)) return void(found = partner_of(o));
        }
        for (const auto& u : state.unconfirmed) {
          if (live(u) && has_prefix(u.order.client_id, prefix)) {
            return void(found = partner_of(u.order));
          }
        }
      });
  return found;
}

std::optional<OcoPair> plan_oco_pair(const trading::PlaceOrder& order, const OcoPartner& partner) {
  const bool new_tp = has_prefix(order.client_id, "tp-");
  Decimal tp_price;
  Decimal sl_trigger;
  std::optional<Decimal> sl_limit;
  if (new_tp) {
    tp_price = order.price.value_or(order.trigger_price.value_or(Decimal()));
    sl_trigger = partner.trigger_price.value_or(partner.price);
    if (partner.price.is_positive()) sl_limit = partner.price;
  } else {
    sl_trigger = order.trigger_price.value_or(Decimal());
    sl_limit = order.price;
    tp_price = partner.price;
  }
  if (!tp_price.is_positive() || !sl_trigger.is_positive()) return std::nullopt;
  if (sl_limit && !sl_limit->is_positive()) sl_limit.reset();

  OcoPair pair;
  pair.partner_id = partner.order_id;
  const std::string tp_id = new_tp ? *order.client_id : new_tp_client_id();
  const std::string sl_id = !new_tp ? *order.client_id : new_sl_client_id();
  pair.request = list_request(order.pair.base + order.pair.quote, order.side, order.qty, tp_price,
                              tp_id, sl_trigger, sl_limit, sl_id);

  trading::PlaceOrder leg = order;
  leg.market_type = market::MarketType::Spot;
  leg.reduce_only = false;
  leg.trail_offset.reset();
  pair.take_profit = leg;
  pair.take_profit.client_id = tp_id;
  pair.take_profit.order_type = order_book::OrderType::Limit;
  pair.take_profit.price = tp_price;
  pair.take_profit.trigger_price.reset();
  pair.stop = leg;
  pair.stop.client_id = sl_id;
  pair.stop.order_type =
      sl_limit ? order_book::OrderType::StopLimit : order_book::OrderType::StopMarket;
  pair.stop.price = sl_limit;
  pair.stop.trigger_price = sl_trigger;
  return pair;
}

// ---- requests and tasks ---------------------------------------------------------------------

Awaitable<std::expected<records::OcoOrderResponse, BinanceError>> cancel_order_list(
    BinanceAuthHandle auth, std::string symbol, std::int64_t list_id) {
  co_return co_await binance::cancel_order_list(*auth, std::move(symbol), list_id);
}

Awaitable<void> place_oco_list(OcoContext ctx, OcoOrderRequest request) {
  const std::string symbol = request.symbol;
  auto placed = co_await binance::post_oco_order_list(*ctx.auth, std::move(request));
  if (!placed) {
    std::string text = rest_error_text(placed.error());
    VLOG_ERROR(kLogTarget, "OCO place_order REST failed", kv("e", text));
    report(ctx, symbol, std::move(text));
    co_return;
  }
  VLOG_INFO(kLogTarget, "OCO order placed", kv("order_list_id", placed->orderListId),
            kv_debug("legs", placed->orders));
  if (ctx.lists) ctx.lists->record(placed->orderListId, leg_ids(*placed));
}

Awaitable<void> run_oco_pair(OcoContext ctx, OcoPair pair) {
  const std::string symbol = pair.request.symbol;
  if (const auto partner = numeric_order_id(pair.partner_id)) {
    // The answer is only checked for success.
    auto cancelled = co_await binance::cancel_order(*ctx.auth, binance::BinanceMarket::Spot,
                                                    symbol, *partner);
    if (!cancelled) {
      std::string text = rest_error_text(cancelled.error());
      if (text.find("-2011") == std::string::npos) {
        // The list still goes out (the exchange refuses it while the partner holds the
        // balance), but the failed step is shown.
        VLOG_WARN(kLogTarget, "OCO partner cancel failed (continuing)", kv("e", text),
                  kv("partner_id_owned", pair.partner_id));
        report(ctx, symbol, std::move(text));
      }
    }
  }
  account::forget_order_id(*ctx.registry.registry, symbol, ctx.account_key, pair.partner_id);

  VLOG_INFO(kLogTarget, "Spot OCO pair detected, placing via /orderList/oco",
            kv("symbol_owned", symbol), kv_debug("tp", pair.request.above_price),
            kv_debug("sl_trigger", pair.request.below_stop_price));
  OcoOrderRequest request = pair.request;
  auto placed = co_await binance::post_oco_order_list(*ctx.auth, std::move(request));
  if (!placed) {
    // The partner is gone and the pair did not stand: the user must know the position may be
    // unprotected.
    std::string text = rest_error_text(placed.error());
    VLOG_ERROR(kLogTarget, "Spot OCO place failed", kv("e", text));
    report(ctx, symbol, std::move(text));
    co_return;
  }
  VLOG_INFO(kLogTarget, "Spot OCO placed", kv("order_list_id", placed->orderListId),
            kv("legs", placed->orders.size()));
  if (ctx.lists) ctx.lists->record(placed->orderListId, leg_ids(*placed));
  for (const auto& leg : placed->orders) {
    const auto& tmpl = has_prefix(leg.clientOrderId, "tp-") ? pair.take_profit : pair.stop;
    account::AccountOrder order =
        account::account_order_from_request(tmpl, std::to_string(leg.orderId));
    order.symbol = symbol;
    {
      auto guard = ctx.user_data.slot->lock();
      if (guard.status() == stream::StreamStatus::Live && guard.value()) {
        common::upsert_account_order(*guard.value(), order);
      }
    }
    ctx.user_data.raise_updated();
    const bool record = ctx.registry.unconfirmed_enabled;
    account::for_each_account_entry(
        *ctx.registry.registry, ctx.account_key, std::string_view(symbol),
        [&](order_book::OrderBookState& state, account::BookEntry& entry) {
          if (record) order_book::push_unconfirmed_order(state, order);
          account::signal_entry_changed(entry);
        });
  }
}

Awaitable<void> cancel_oco_groups(OcoContext ctx, std::string symbol,
                                  std::vector<std::int64_t> list_ids) {
  for (const std::int64_t list_id : list_ids) {
    auto done = co_await cancel_order_list(ctx.auth, symbol, list_id);
    if (done) {
      VLOG_INFO(kLogTarget, "OCO group cancelled", kv("list_id", list_id));
      if (ctx.lists) ctx.lists->forget_list(list_id);
      continue;
    }
    std::string text = rest_error_text(done.error());
    if (text.find("-2011") != std::string::npos) {
      if (ctx.lists) ctx.lists->forget_list(list_id);
      continue;
    }
    VLOG_WARN(kLogTarget, "OCO group cancel failed", kv("e", text), kv("list_id", list_id));
    report(ctx, symbol, std::move(text));
  }
}

Awaitable<void> cancel_oco_list(OcoContext ctx, std::string symbol, std::uint64_t list_id) {
  if (list_id > static_cast<std::uint64_t>(INT64_MAX)) {
    report(ctx, symbol, fmt::format("Invalid OCO list id: {}", list_id));
    co_return;
  }
  auto done = co_await cancel_order_list(ctx.auth, symbol, static_cast<std::int64_t>(list_id));
  if (done) {
    VLOG_INFO(kLogTarget, "OCO order canceled", kv_debug("resp", *done));
    co_return;
  }
  std::string text = rest_error_text(done.error());
  if (text.find("-2011") != std::string::npos) co_return;
  report(ctx, symbol, std::move(text));
}

}  // namespace vantrell::core::exchanges::binance_api

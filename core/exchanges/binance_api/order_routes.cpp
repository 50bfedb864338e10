// BinanceApi's order operations: which road each order and cancel takes.
//
//   place_order      Limit and Market orders, and spot stops without a resting partner, go
//                    onto the account's order channel (WebSocket API); a spot take-profit or
//                    stop whose opposite partner rests becomes one OCO list with it; a futures
//                    stop, take-profit or trailing order goes to the algo-order service.
//   cancel_orders    a leg of a spot OCO list cancels its list, a known futures algo order is
//                    cancelled on the algo service, every other id over the order channel.
//   cancel_all       spot: "openOrders.cancelAll" over the order channel; futures: one REST
//                    request; either way the exchange's answer decides the result.
#include <fmt/format.h>

#include <algorithm>

#include "base/log/log.h"
#include "core/account/account_views.h"
#include "core/account/conditional.h"
#include "core/account/order_registry.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/binance_api/adapter.h"
#include "core/exchanges/binance_api/algo_orders.h"
#include "core/exchanges/binance_api/oco.h"
#include "core/exchanges/binance_api/symbols.h"
#include "exchanges/binance/rest/account.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api";

bool is_conditional(OrderType type) {
  return type == OrderType::StopMarket || type == OrderType::StopLimit ||
         type == OrderType::TrailingStop;
}

AlgoContext algo_context(const BinanceSession& s, const account::RegistryHandle& registry) {
  return AlgoContext{s.api_key, s.auth, registry, s.algo_ids, s.user_data, s.orders};
}

OcoContext oco_context(const BinanceSession& s, const account::RegistryHandle& registry) {
  return OcoContext{s.api_key, s.auth, registry, s.user_data, s.oco_lists, s.orders};
}

void detach(Awaitable<void> task) {
  spawn(std::move(task)).detach();
}

}  // namespace

Pending<std::vector<LeverageBracket>> BinanceApi::get_leverage_brackets(std::string_view api_key,
                                                                        const SymbolPair& pair) {
  using Result = Pending<std::vector<LeverageBracket>>;
  auto session = find_session(api_key);
  if (!session || !session->auth) return Result::failed(kApiKeyNotFound);
  if (market_ == MarketType::Spot) return Result::failed(kSpotLeverageRefusal);
  auto body = [](BinanceAuthHandle auth,
                 std::string symbol) -> Awaitable<ApiResult<std::vector<LeverageBracket>>> {
    auto reply = co_await binance::fetch_leverage_brackets(*auth, std::move(symbol));
    if (!reply) co_return std::unexpected(ErrorBox(std::move(reply.error())));
    if (reply->empty()) {
      binance::BinanceError empty(exchange_core::cases::EmptyResponse{});
      co_return std::unexpected(ErrorBox(std::move(empty)));
    }
    std::vector<LeverageBracket> out;
    for (const auto& tier : reply->back().brackets) {
      out.push_back(LeverageBracket{tier.bracket, tier.initialLeverage, tier.notionalFloor,
                                    tier.notionalCap, tier.maintMarginRatio});
    }
    co_return out;
  };
  return spawn_pending<std::vector<LeverageBracket>>(body(session->auth, binance_symbol(pair)));
}

void BinanceApi::place_order(std::string_view api_key, trading::PlaceOrder order) {
  const std::string symbol = binance_symbol(order.pair);
  auto session = find_session(api_key);
  if (!session || !session->orders) {
    report(api_key, symbol, std::string(kApiKeyNotFound));
    return;
  }
  if (auto valid = trading::validate_order_request(order); !valid) {
    report(api_key, symbol, valid.error().to_string());
    return;
  }
  if (!is_conditional(order.order_type)) {
    session->orders->place(order);
    return;
  }

  if (market_ != MarketType::Spot) {
    if (!session->auth) {
      report(api_key, symbol, std::string(kApiKeyNotFound));
      return;
    }
    detach(run_conditional_placement(algo_context(*session, registry_), std::move(order)));
    return;
  }

  // Spot: a take-profit or stop whose opposite partner rests goes out with it as one list.
  const auto kind = trading::client_id_kind(order.client_id);
  if (!session->auth ||
      (kind != trading::OrderIdKind::StopLoss && kind != trading::OrderIdKind::TakeProfit)) {
    session->orders->place(order);
    return;
  }
  const auto partner_kind = kind == trading::OrderIdKind::StopLoss
                                ? trading::OrderIdKind::TakeProfit
                                : trading::OrderIdKind::StopLoss;
  auto partner = find_oco_partner(*registry_.registry, symbol, api_key, partner_kind);
  if (!partner) {
    session->orders->place(order);
    return;
  }
  VLOG_INFO(kLogTarget, "OCO partner found", kv("symbol", symbol),
            kv("partner_id", partner->order_id),
            kv_debug("partner_trigger", partner->trigger_price),
            kv_debug("partner_price", partner->price), kv_debug("pk", partner_kind));
  auto pair = plan_oco_pair(order, *partner);
  if (!pair) {
    VLOG_WARN(kLogTarget, "OCO partner has invalid price — unregister phantom, fallback на single",
              kv("symbol", symbol), kv("partner_id", partner->order_id));
    account::forget_order_id(*registry_.registry, symbol, api_key, partner->order_id);
    session->orders->place(order);
    return;
  }
  detach(run_oco_pair(oco_context(*session, registry_), std::move(*pair)));
}

void BinanceApi::place_oco_order(std::string_view api_key, OcoOrder order) {
  const std::string symbol = order.symbol.empty() ? binance_symbol(order.pair) : order.symbol;
  if (market_ != MarketType::Spot) {
    report(api_key, symbol, std::string(kOcoSpotOnly));
    return;
  }
  auto session = find_session(api_key);
  if (!session || !session->auth) {
    report(api_key, symbol, std::string(kApiKeyNotFound));
    return;
  }
  auto request = oco_request_from(order);
  if (!request) {
    report(api_key, symbol, std::move(request.error()));
    return;
  }
  detach(place_oco_list(oco_context(*session, registry_), std::move(*request)));
}

void BinanceApi::cancel_oco_order(std::string_view api_key, std::string_view symbol,
                                  std::uint64_t order_list_id) {
  if (market_ != MarketType::Spot) return;  // lists exist on spot only
  auto session = find_session(api_key);
  if (!session || !session->auth) return;
  detach(cancel_oco_list(oco_context(*session, registry_), std::string(symbol), order_list_id));
}

void BinanceApi::cancel_orders(std::string_view api_key, OrderContext context,
                               std::vector<std::string> order_ids) {
  const std::string symbol = context.symbol;
  auto session = find_session(api_key);
  const bool spot = market_ == MarketType::Spot;
  std::vector<std::int64_t> lists;
  std::vector<std::uint64_t> algos;
  std::vector<std::string> regular;
  for (auto& id : order_ids) {
    if (spot && session && session->oco_lists) {
      if (auto list = session->oco_lists->list_of(id)) {
        if (std::find(lists.begin(), lists.end(), *list) == lists.end()) lists.push_back(*list);
        continue;
      }
    }
    const auto number = numeric_order_id(id);
    if (!number) {
      VLOG_WARN(kLogTarget, "Cancel id не парсится в u64 — WS cancel его пропустит", kv("id", id));
    } else if (!spot && session && session->algo_ids && session->algo_ids->contains(*number)) {
      algos.push_back(*number);
      continue;
    }
    regular.push_back(std::move(id));
  }
  VLOG_INFO(kLogTarget, "cancel_orders routing", kv("symbol", symbol),
            kv("algo_count", algos.size()), kv("regular_count", regular.size()));
  if (!session || !session->orders) {
    report(api_key, symbol, std::string(kApiKeyNotFound));
    return;
  }
  if (!lists.empty() && session->auth) {
    detach(cancel_oco_groups(oco_context(*session, registry_), symbol, std::move(lists)));
  }
  if (!regular.empty()) session->orders->cancel(symbol, regular);
  if (!algos.empty() && session->auth) {
    std::vector<std::string> texts;
    for (const auto id : algos) texts.push_back(std::to_string(id));
    account::add_unconfirmed_cancel_orders(registry_, api_key, symbol, texts);
    detach(run_algo_cancels(algo_context(*session, registry_), symbol, std::move(algos)));
  }
}

Pending<void> BinanceApi::cancel_all(std::string_view api_key, std::string_view symbol) {
  auto session = find_session(api_key);
  if (!session || !session->orders) return Pending<void>::failed(kApiKeyNotFound);
  if (market_ == MarketType::Spot) {
    if (!session->orders->connected()) {
      return Pending<void>::failed(common::cancel_channel_down_text(kExchangeLabel));
    }
    // The regular orders hide while the request travels (the stops stay); the exchange's
    // answer decides the result.
    std::string ping = account::add_all_unconfirmed_cancel_orders(registry_, api_key, symbol);
    auto answer = session->orders->cancel_all_answered(symbol);
    if (!answer) return Pending<void>::failed(common::cancel_channel_down_text(kExchangeLabel));
    auto body = [](OneshotReceiver<OrderChannel::CancelAllAnswer> answer,
                   account::RegistryHandle registry, std::string key, std::string symbol,
                   std::string ping) -> Awaitable<ApiResult<void>> {
      auto got = co_await answer.recv();
      account::complete_order_request(registry, key, std::string_view(symbol), ping);
      if (!got) co_return std::unexpected(ErrorBox::from_text(std::string(kCancelAllUnanswered)));
      if (!*got) co_return std::unexpected(ErrorBox::from_text(std::move(got->error())));
      co_return ApiResult<void>{};
    };
    return spawn_pending<void>(body(std::move(*answer), registry_, std::string(api_key),
                                    std::string(symbol), std::move(ping)));
  }
  if (!session->auth) return Pending<void>::failed(kApiKeyNotFound);
  // The regular orders hide while the request travels; the answer decides the result.
  std::string ping = account::add_all_unconfirmed_cancel_orders(registry_, api_key, symbol);
  auto body = [](BinanceAuthHandle auth, account::RegistryHandle registry, std::string key,
                 std::string symbol, std::string ping) -> Awaitable<ApiResult<void>> {
    auto done = co_await cancel_all_futures_orders(auth, symbol);
    account::complete_order_request(registry, key, std::string_view(symbol), ping);
    if (!done) co_return std::unexpected(ErrorBox::from_text(std::move(done.error())));
    co_return ApiResult<void>{};
  };
  return spawn_pending<void>(
      body(session->auth, registry_, std::string(api_key), std::string(symbol), std::move(ping)));
}

void BinanceApi::start_position_close_cleanup(std::string_view api_key) {
  auto session = find_session(api_key);
  if (!session) return;
  auto groups = account::drain_order_handoff(*registry_.registry, api_key);
  if (groups.empty()) return;
  const bool futures = market_ != MarketType::Spot;
  if (futures && !session->auth) return;
  detach(run_position_close_cancels(algo_context(*session, registry_), futures, std::move(groups)));
}

}  // namespace vantrell::core::exchanges::binance_api

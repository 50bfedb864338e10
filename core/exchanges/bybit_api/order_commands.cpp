#include "core/exchanges/bybit_api/order_commands.h"

#include <fmt/format.h>

#include "base/async/redraw_signal.h"
#include "base/log/log.h"
#include "base/time/clock.h"
#include "core/exchanges/bybit_api/conversions.h"
#include "exchanges/bybit/ws/ws.h"

namespace vantrell::core::exchanges::bybit_api {

namespace bybit = ::vantrell::exchanges::bybit;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::bybit_api::ws::order_command";
constexpr std::string_view kLabel = "Bybit";
constexpr std::uint32_t kOrderNotExists = 110001;

bool conditional(OrderType type) {
  return type == OrderType::StopMarket || type == OrderType::StopLimit ||
         type == OrderType::TrailingStop;
}

std::string symbol_of(const trading::PlaceOrder& order) { return bybit_symbol(order.pair); }

std::string error_text(const records::TradeResponse& reply) {
  return bybit::BybitError(bybit::bybit_error::Bybit{reply.ret_code, reply.ret_msg}).to_string();
}

}  // namespace

JsonValue order_create_args(const trading::PlaceOrder& order, bool linear,
                            std::string_view order_link_id) {
  std::vector<std::pair<std::string, JsonValue>> m;
  m.emplace_back("category", JsonValue::string(linear ? "linear" : "spot"));
  if (!order_link_id.empty()) m.emplace_back("orderLinkId", JsonValue::string(std::string(order_link_id)));
  m.emplace_back("symbol", JsonValue::string(symbol_of(order)));
  m.emplace_back("side", JsonValue::string(order.side == Side::Buy ? "Buy" : "Sell"));
  const bool limit = order.order_type == OrderType::Limit || order.order_type == OrderType::StopLimit;
  m.emplace_back("orderType", JsonValue::string(limit ? "Limit" : "Market"));
  m.emplace_back("qty", JsonValue::string(order.qty.to_string()));
  if (!linear && order.order_type == OrderType::Market && order.side == Side::Buy) {
    m.emplace_back("marketUnit", JsonValue::string("baseCoin"));
  }
  if (order.price) m.emplace_back("price", JsonValue::string(order.price->to_string()));
  if (linear && order.reduce_only) m.emplace_back("reduceOnly", JsonValue::boolean(true));
  if (conditional(order.order_type)) {
    if (order.trigger_price) {
      m.emplace_back("triggerPrice", JsonValue::string(order.trigger_price->to_string()));
    }
    m.emplace_back("triggerDirection", JsonValue::integer(order.trigger_above ? 1 : 2));
    m.emplace_back("triggerBy", JsonValue::string("LastPrice"));
    if (!linear) m.emplace_back("orderFilter", JsonValue::string("StopOrder"));
  }
  return JsonValue::object(std::move(m));
}

JsonValue order_cancel_args(bool linear, std::string_view symbol, std::string_view order_id,
                            bool stop_order) {
  std::vector<std::pair<std::string, JsonValue>> m;
  m.emplace_back("category", JsonValue::string(linear ? "linear" : "spot"));
  if (!linear && stop_order) m.emplace_back("orderFilter", JsonValue::string("StopOrder"));
  m.emplace_back("orderId", JsonValue::string(std::string(order_id)));
  m.emplace_back("symbol", JsonValue::string(std::string(symbol)));
  return JsonValue::object(std::move(m));
}

OrderChannel::OrderChannel(bool linear, common::UnconfirmedOrders orders, LinkQuery query)
    : linear_(linear), orders_(std::move(orders)), query_(std::move(query)) {}

MonotonicInstant OrderChannel::now() const {
  return clock_ ? clock_->now() : monotonic_now();
}

void OrderChannel::set_sender(Sender<records::WsRequest> sender,
                              std::shared_ptr<const stream::StreamClock> clock) {
  std::lock_guard lock(mutex_);
  sender_ = std::move(sender);
  clock_ = std::move(clock);
}

void OrderChannel::clear_sender() {
  std::vector<Placement> unanswered;
  {
    std::lock_guard lock(mutex_);
    sender_.reset();
    for (auto& [id, p] : placements_) unanswered.push_back(std::move(p));
    placements_.clear();
    cancels_.clear();
    reversals_.clear();
  }
  orders_.abandon_cancels();
  for (auto& p : unanswered) resolve_unknown(std::move(p));
}

bool OrderChannel::connected() const {
  std::lock_guard lock(mutex_);
  return sender_.has_value();
}

std::size_t OrderChannel::in_flight() const {
  std::lock_guard lock(mutex_);
  return placements_.size();
}

bool OrderChannel::send(records::WsRequest request) {
  std::lock_guard lock(mutex_);
  if (!sender_) return false;
  return sender_->send(std::move(request)).has_value();
}

std::string OrderChannel::place(const trading::PlaceOrder& order,
                                std::function<void()> on_accepted) {
  const std::string symbol = symbol_of(order);
  const Uuid id = orders_.begin(order, true);
  const std::string local_id = id.to_string();
  // Without a client id of its own the order carries the local id, so a query finds it.
  const std::string link_id = order.client_id.value_or(local_id);
  auto request = bybit::trade_command(records::RequestOp::OrderCreate, local_id,
                                      order_create_args(order, linear_, link_id));
  {
    std::lock_guard lock(mutex_);
    if (sender_ && sender_->send(std::move(request)).has_value()) {
      placements_.insert_or_assign(
          local_id, Placement{symbol, local_id, link_id, now(), std::move(on_accepted)});
      return local_id;
    }
  }
  orders_.settle(symbol, local_id,
                 common::placement::NotSent{common::order_channel_down_text(kLabel)});
  return {};
}

void OrderChannel::cancel(std::string_view symbol, const std::vector<std::string>& order_ids,
                          const std::vector<std::string>& stop_orders) {
  const std::string ping = orders_.begin_cancels(symbol, order_ids);
  for (const auto& order_id : order_ids) {
    const bool stop =
        std::find(stop_orders.begin(), stop_orders.end(), order_id) != stop_orders.end();
    const std::string request_id = Uuid::new_v4().to_string();
    auto request = bybit::trade_command(records::RequestOp::OrderCancel, request_id,
                                        order_cancel_args(linear_, symbol, order_id, stop));
    bool sent = false;
    {
      std::lock_guard lock(mutex_);
      if (sender_ && sender_->send(std::move(request)).has_value()) {
        cancels_.insert_or_assign(request_id, Cancel{std::string(symbol), order_id});
        sent = true;
      }
    }
    if (sent) {
      orders_.track_cancel(request_id, std::string(symbol), order_id, ping);
    } else {
      orders_.cancel_not_sent(symbol, order_id, common::cancel_channel_down_text(kLabel));
    }
  }
}

void OrderChannel::reverse(const trading::PlaceOrder& close, trading::PlaceOrder open) {
  const std::string request_id = place(close);
  if (request_id.empty()) return;  // not sent: the user was told; nothing opens
  std::lock_guard lock(mutex_);
  if (placements_.contains(request_id)) reversals_.insert_or_assign(request_id, std::move(open));
}

void OrderChannel::on_reply(const records::TradeResponse& reply) {
  if (!reply.req_id) {
    VLOG_WARN(kLogTarget, "Order reply without request id", kv("msg", bybit::describe_reply(reply)));
    return;
  }
  const std::string& id = *reply.req_id;
  std::optional<Placement> placement;
  std::optional<trading::PlaceOrder> reversal_open;
  bool was_cancel = false;
  {
    std::lock_guard lock(mutex_);
    if (auto it = placements_.find(id); it != placements_.end()) {
      placement = std::move(it->second);
      placements_.erase(it);
      if (auto r = reversals_.find(id); r != reversals_.end()) {
        if (reply.ret_code == 0) reversal_open = std::move(r->second);
        reversals_.erase(r);
      }
    } else if (auto c = cancels_.find(id); c != cancels_.end()) {
      was_cancel = true;
      cancels_.erase(c);
    }
  }
  if (placement) {
    const auto* data = std::get_if<records::OrderData>(&reply.data);
    if (reply.ret_code == 0 && data) {
      orders_.settle(placement->symbol, placement->local_id,
                     common::placement::Accepted{data->order_id, placement->symbol});
      if (placement->on_accepted) placement->on_accepted();
    } else if (reply.ret_code == 0) {
      // Accepted without an id: the account's data will show the order.
      orders_.settle(placement->symbol, placement->local_id, common::placement::Unknown{});
    } else {
      orders_.settle(placement->symbol, placement->local_id,
                     common::placement::Rejected{error_text(reply)});
    }
    if (reversal_open) place(*reversal_open);
    return;
  }
  if (was_cancel) {
    if (reply.ret_code == 0) {
      orders_.settle_cancel(id, account::CancelAnswer::Cancelled);
    } else if (reply.ret_code == kOrderNotExists) {
      orders_.settle_cancel(id, account::CancelAnswer::NotFound);
    } else {
      orders_.settle_cancel(id, account::CancelAnswer::Failed, error_text(reply));
    }
    return;
  }
  VLOG_INFO(kLogTarget, "Reply for no request in flight", kv("msg", bybit::describe_reply(reply)));
}

std::size_t OrderChannel::expire_unanswered(stream::Duration deadline) {
  std::vector<Placement> expired;
  {
    std::lock_guard lock(mutex_);
    const MonotonicInstant t = now();
    for (auto it = placements_.begin(); it != placements_.end();) {
      if (t - it->second.sent_at >= deadline) {
        expired.push_back(std::move(it->second));
        reversals_.erase(it->first);
        it = placements_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& p : expired) resolve_unknown(std::move(p));
  return expired.size();
}

void OrderChannel::resolve_unknown(Placement placement) {
  orders_.settle(placement.symbol, placement.local_id, common::placement::Unknown{});
  orders_.report(placement.symbol, common::order_outcome_unknown_text(kLabel));
  if (!query_) return;
  auto body = [](LinkQuery query, Placement p, common::UnconfirmedOrders orders) -> Awaitable<void> {
    auto answer = co_await query(p.symbol, p.link_id);
    if (answer.error) {
      VLOG_WARN(kLogTarget, "Order status query failed", kv("error", *answer.error));
      co_return;
    }
    if (answer.order_id) {
      orders.settle(p.symbol, p.local_id, common::placement::Accepted{*answer.order_id, p.symbol});
    } else {
      orders.settle(p.symbol, p.local_id,
                    common::placement::Rejected{"Bybit has no such order: it was not placed"});
    }
  };
  spawn(body(query_, std::move(placement), orders_)).detach();
}

}  // namespace vantrell::core::exchanges::bybit_api

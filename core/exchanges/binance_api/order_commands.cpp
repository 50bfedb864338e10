#include "core/exchanges/binance_api/order_commands.h"

#include <fmt/format.h>

#include "base/crypto/uuid.h"
#include "base/log/log.h"
#include "base/serde/serde.h"
#include "core/account/order_registry.h"
#include "core/exchanges/binance_api/order_params.h"

namespace vantrell::core::exchanges::binance_api {

namespace records = ::vantrell::exchanges::binance::records;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api::ws::order_command";

std::string new_request_id() {
  return Uuid::new_v4().to_string();
}

}  // namespace

std::string_view ws_api_method_text(WsApiMethod method) {
  return ::vantrell::exchanges::binance::ws_api_method_name(method);
}

std::string ws_api_request_text(const WsApiRequest& request) {
  return ::vantrell::exchanges::binance::write_ws_api_request(request);
}

std::string binance_error_text(const records::ServerResponse& error) {
  return fmt::format("Binance Error: {}", records::server_error_text(error));
}

std::string queue_place_order(common::UnconfirmedOrders& orders, const trading::PlaceOrder& order,
                              const OrderCommandSender& sender, bool hedge_mode) {
  const Uuid local = orders.begin(order);
  std::string id = local.to_string();
  auto params = binance_order_params(order);
  apply_position_mode(params, hedge_mode);
  if (!params.new_client_order_id) params.new_client_order_id = id;
  WsApiRequest request{id, WsApiMethod::OrderPlace, order_params_json(params)};
  const bool sent = sender && sender(std::move(request));
  if (!sent) {
    const std::string symbol = order.pair.base + order.pair.quote;
    common::PlacementOutcome outcome =
        common::placement::NotSent{common::order_channel_down_text(kExchangeLabel)};
    orders.settle(symbol, id, outcome);
  }
  return id;
}

void queue_cancel_orders(common::UnconfirmedOrders& orders, std::string_view symbol,
                         const std::vector<std::string>& order_ids,
                         const OrderCommandSender& sender) {
  const std::string ping_id = orders.begin_cancels(symbol, order_ids);
  for (const auto& id_text : order_ids) {
    const auto number = numeric_order_id(id_text);
    if (!number) continue;  // a local id: nothing at the exchange to cancel
    std::string request_id = new_request_id();
    orders.track_cancel(request_id, std::string(symbol), id_text, ping_id);
    WsApiRequest request{request_id, WsApiMethod::OrderCancel, cancel_params_json(symbol, *number)};
    if (!sender || !sender(std::move(request))) {
      orders.settle_cancel(request_id, account::CancelAnswer::NotFound);
      orders.cancel_not_sent(symbol, id_text, common::cancel_channel_down_text(kExchangeLabel));
    }
  }
}

OrderReply order_reply_from(const records::WsResponse& reply) {
  OrderReply out;
  out.id = reply.id;
  if (const auto* error = std::get_if<records::ServerResponse>(&reply.payload)) {
    out.error = binance_error_text(*error);
    return out;
  }
  if (reply.id && *reply.id == "ping") {
    out.pong = true;
    return out;
  }
  const auto& result = std::get<records::ResponseResult>(reply.payload);
  if (auto order = from_json_value<records::OrderResponse>(result.value)) out.order = *order;
  return out;
}

ReplyEffect handle_order_reply(common::UnconfirmedOrders& orders, const OrderReply& reply) {
  if (reply.error) {
    const std::string& text = *reply.error;
    if (reply.id && *reply.id == "ping") {
      VLOG_WARN(kLogTarget, "WS API ping rejected", kv("error", text));
      return ReplyEffect::PingRejected;
    }
    const bool benign = is_benign_cancel_race(text);
    if (reply.id) {
      // A cancel's request: a benign race means the order is gone; otherwise the cancel
      // failed and the order shows again.
      const auto answer = benign ? account::CancelAnswer::NotFound : account::CancelAnswer::Failed;
      if (orders.settle_cancel(*reply.id, answer, text)) {
        if (benign) {
          VLOG_DEBUG(kLogTarget, "Cancel неизвестного ордера (benign race)", kv("error", text),
                     kv("id", *reply.id));
        }
        return benign ? ReplyEffect::BenignCancelRace : ReplyEffect::Rejected;
      }
    }
    if (benign) {
      VLOG_DEBUG(kLogTarget, "Cancel неизвестного ордера (benign race)", kv("error", text),
                 kv("id", reply.id.value_or("")));
      if (reply.id) {
        account::remove_unconfirmed_order(orders.registry(), std::nullopt, *reply.id,
                                          orders.account_key());
      }
      return ReplyEffect::BenignCancelRace;
    }
    if (reply.id) {
      common::PlacementOutcome outcome = common::placement::Rejected{text};
      orders.settle({}, *reply.id, outcome);
    } else {
      orders.report({}, text);
    }
    return ReplyEffect::Rejected;
  }
  if (reply.pong) return ReplyEffect::Pong;
  if (!reply.order) return ReplyEffect::Ignored;
  const auto& order = *reply.order;
  VLOG_INFO(kLogTarget, "Received message", kv("id", reply.id.value_or("")),
            kv("symbol", order.symbol), kv("order_id", order.order_id));
  const std::string exchange_id = fmt::format("{}", order.order_id);
  switch (order.status) {
    case records::BinanceOrderStatus::New:
    case records::BinanceOrderStatus::Filled:
    case records::BinanceOrderStatus::PartiallyFilled: {
      if (!reply.id) return ReplyEffect::Ignored;
      common::PlacementOutcome outcome = common::placement::Accepted{exchange_id, order.symbol};
      orders.settle(order.symbol, *reply.id, outcome);
      return ReplyEffect::Confirmed;
    }
    case records::BinanceOrderStatus::Canceled:
      if (reply.id) orders.settle_cancel(*reply.id, account::CancelAnswer::Cancelled);
      account::confirm_unconfirmed_order(orders.registry(), std::string_view(order.symbol),
                                         exchange_id, orders.account_key());
      return ReplyEffect::CancelConfirmed;
    case records::BinanceOrderStatus::Other:
      return ReplyEffect::Ignored;
  }
  return ReplyEffect::Ignored;
}

}  // namespace vantrell::core::exchanges::binance_api

namespace vantrell::core::exchanges::binance_api {

OrderChannel::OrderChannel(common::UnconfirmedOrders orders) : orders_(std::move(orders)) {}

void OrderChannel::set_sender(OrderCommandSender sender,
                              std::shared_ptr<const stream::StreamClock> clock) {
  std::lock_guard lock(mutex_);
  sender_ = std::move(sender);
  clock_ = clock ? std::move(clock) : stream::system_stream_clock();
}

std::size_t OrderChannel::expire_unanswered(stream::Duration deadline) {
  std::vector<std::pair<std::string, std::string>> expired;  // placement id, symbol
  std::vector<std::string> expired_cancels;
  OrderCommandSender sender;
  {
    std::lock_guard lock(mutex_);
    const MonotonicInstant now = clock_->now();
    for (auto it = cancels_sent_.begin(); it != cancels_sent_.end();) {
      if (now - it->second < deadline) {
        ++it;
        continue;
      }
      expired_cancels.push_back(it->first);
      it = cancels_sent_.erase(it);
    }
    for (auto it = unanswered_.begin(); it != unanswered_.end();) {
      if (now - it->second.sent_at < deadline) {
        ++it;
        continue;
      }
      expired.emplace_back(it->first, std::move(it->second.symbol));
      it = unanswered_.erase(it);
    }
    sender = sender_;
  }
  for (const auto& request_id : expired_cancels) {
    VLOG_WARN(kLogTarget, "Cancel got no answer in time", kv("id", request_id));
    // Not done: the order shows again until the account data says it is gone.
    orders_.settle_cancel(request_id, account::CancelAnswer::Failed, kCancelUnanswered);
  }
  for (auto& [local_id, symbol] : expired) {
    VLOG_WARN(kLogTarget, "Order got no answer in time, asking for its status",
              kv("id", local_id), kv("symbol", symbol));
    // Not failed: the exchange may have taken it. The query tells.
    orders_.report(symbol, common::order_outcome_unknown_text(kExchangeLabel));
    std::vector<std::pair<std::string, JsonValue>> params;
    params.emplace_back("origClientOrderId", JsonValue::string(local_id));
    params.emplace_back("symbol", JsonValue::string(symbol));
    const std::string query_id = new_request_id();
    {
      std::lock_guard lock(mutex_);
      status_queries_.insert_or_assign(query_id, StatusQuery{local_id, symbol});
    }
    WsApiRequest request{query_id, WsApiMethod::OrderStatus, JsonValue::object(std::move(params))};
    if (!sender || !sender(std::move(request))) {
      std::lock_guard lock(mutex_);
      status_queries_.erase(query_id);  // the record stays for the account data to settle
    }
  }
  return expired.size() + expired_cancels.size();
}

void OrderChannel::clear_sender() {
  std::map<std::string, Unanswered, std::less<>> unanswered;
  std::map<std::string, trading::PlaceOrder, std::less<>> reversals;
  std::map<std::string, CancelAllWait, std::less<>> cancel_alls;
  {
    std::lock_guard lock(mutex_);
    sender_ = nullptr;
    unanswered.swap(unanswered_);
    cancels_sent_.clear();  // abandon_cancels below shows their orders again
    status_queries_.clear();  // their records stay for the account data to settle
    reversals.swap(reversals_);
    cancel_alls.swap(cancel_alls_);
  }
  for (auto& [id, wait] : cancel_alls) {
    if (!wait.answer.send(std::unexpected(std::string(kCancelAllUnanswered)))) {
      orders_.report(std::move(wait.symbol), std::string(kCancelAllUnanswered));
    }
  }
  // Not failed: the exchange may have taken the order. The record keeps its own lifetime.
  for (auto& [id, sent] : unanswered) {
    orders_.report(std::move(sent.symbol), common::order_outcome_unknown_text(kExchangeLabel));
  }
  for (auto& [id, open] : reversals) {
    orders_.report(open.pair.base + open.pair.quote, std::string(kReversalUnanswered));
  }
  orders_.abandon_cancels();
}

OrderCommandSender OrderChannel::tracking_sender(std::string symbol) {
  auto sender = current_sender();
  if (!sender) return sender;
  return [this, sender = std::move(sender), symbol = std::move(symbol)](WsApiRequest request) {
    const std::string id = request.id;
    {
      // Noted before it leaves, so that an answer never arrives ahead of the note.
      std::lock_guard lock(mutex_);
      unanswered_.insert_or_assign(id, Unanswered{symbol, clock_->now()});
    }
    if (sender(std::move(request))) return true;
    std::lock_guard lock(mutex_);
    unanswered_.erase(id);
    return false;
  };
}

bool OrderChannel::connected() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(sender_);
}

OrderCommandSender OrderChannel::current_sender() const {
  std::lock_guard lock(mutex_);
  return sender_;
}

std::string OrderChannel::place(const trading::PlaceOrder& order) {
  const auto sender = tracking_sender(order.pair.base + order.pair.quote);
  return queue_place_order(orders_, order, sender, hedge_mode());
}

void OrderChannel::cancel(std::string_view symbol, const std::vector<std::string>& order_ids) {
  auto sender = current_sender();
  OrderCommandSender timed;
  if (sender) {
    // Each cancel request is timed from before it leaves, so that its answer never arrives
    // ahead of the note.
    timed = [this, sender = std::move(sender)](WsApiRequest request) {
      const std::string id = request.id;
      {
        std::lock_guard lock(mutex_);
        cancels_sent_.insert_or_assign(id, clock_->now());
      }
      if (sender(std::move(request))) return true;
      std::lock_guard lock(mutex_);
      cancels_sent_.erase(id);
      return false;
    };
  }
  queue_cancel_orders(orders_, symbol, order_ids, timed);
}

std::optional<OneshotReceiver<OrderChannel::CancelAllAnswer>> OrderChannel::cancel_all_answered(
    std::string_view symbol) {
  const auto sender = current_sender();
  if (!sender) return std::nullopt;
  std::vector<std::pair<std::string, JsonValue>> params;
  params.emplace_back("symbol", JsonValue::string(std::string(symbol)));
  const std::string id = new_request_id();
  WsApiRequest request{id, WsApiMethod::OpenOrdersCancelAll, JsonValue::object(std::move(params))};
  auto [tx, rx] = oneshot<CancelAllAnswer>();
  {
    // Waiting before it leaves, so that the answer never arrives ahead of the wait.
    std::lock_guard lock(mutex_);
    cancel_alls_.insert_or_assign(id, CancelAllWait{std::string(symbol), std::move(tx)});
  }
  if (sender(std::move(request))) return std::move(rx);
  std::lock_guard lock(mutex_);
  cancel_alls_.erase(id);
  return std::nullopt;
}

bool OrderChannel::cancel_all(std::string_view symbol) {
  if (cancel_all_answered(symbol)) return true;  // a dropped receiver turns failures into events
  orders_.report(std::string(symbol), common::cancel_channel_down_text(kExchangeLabel));
  return false;
}

bool OrderChannel::send_cancel(std::string_view symbol, std::uint64_t order_id) {
  const auto sender = current_sender();
  WsApiRequest request{new_request_id(), WsApiMethod::OrderCancel,
                       cancel_params_json(symbol, order_id)};
  return sender && sender(std::move(request));
}

void OrderChannel::reverse(const trading::PlaceOrder& close, trading::PlaceOrder open) {
  const auto sender = tracking_sender(close.pair.base + close.pair.quote);
  // The opening leg waits under the closing leg's id before the closing leg can be answered.
  const Uuid close_id = orders_.begin(close);
  const std::string id = close_id.to_string();
  {
    std::lock_guard lock(mutex_);
    reversals_.insert_or_assign(id, std::move(open));
  }
  auto params = binance_order_params(close);
  apply_position_mode(params, hedge_mode());
  if (!params.new_client_order_id) params.new_client_order_id = id;
  WsApiRequest request{id, WsApiMethod::OrderPlace, order_params_json(params)};
  if (!sender || !sender(std::move(request))) {
    {
      std::lock_guard lock(mutex_);
      reversals_.erase(id);
    }
    const std::string symbol = close.pair.base + close.pair.quote;
    common::PlacementOutcome outcome =
        common::placement::NotSent{common::order_channel_down_text(kExchangeLabel)};
    orders_.settle(symbol, id, outcome);
  }
}

std::size_t OrderChannel::reversals_waiting() const {
  std::lock_guard lock(mutex_);
  return reversals_.size();
}

ReplyEffect OrderChannel::on_reply(const OrderReply& incoming) {
  OrderReply reply = incoming;
  if (reply.id) {
    // The answer of a status query settles the placement it asked for.
    std::optional<StatusQuery> query;
    {
      std::lock_guard lock(mutex_);
      if (auto it = status_queries_.find(*reply.id); it != status_queries_.end()) {
        query.emplace(std::move(it->second));
        status_queries_.erase(it);
      }
    }
    if (query) {
      if (reply.error && reply.error->find("-2013") != std::string::npos) {
        reply.error = std::string(kOrderNotPlaced);
      } else if (reply.error) {
        VLOG_WARN(kLogTarget, "Order status query failed, the account data will tell",
                  kv("id", query->local_id), kv("error", *reply.error));
        return ReplyEffect::Ignored;
      } else if (reply.order) {
        // Whatever its state now, the exchange has the order: the account data shows it.
        reply.order->status = records::BinanceOrderStatus::New;
      }
      reply.id = query->local_id;
    }
  }
  if (reply.id) {
    std::optional<CancelAllWait> wait;
    {
      std::lock_guard lock(mutex_);
      if (auto it = cancel_alls_.find(*reply.id); it != cancel_alls_.end()) {
        wait.emplace(std::move(it->second));
        cancel_alls_.erase(it);
      }
    }
    if (wait) {
      // Nothing left to cancel ("-2011") is a cancel-all that is done.
      const bool failed = reply.error && !is_benign_cancel_race(*reply.error);
      CancelAllAnswer answer;
      if (failed) answer = std::unexpected(*reply.error);
      if (!wait->answer.send(std::move(answer)) && failed) {
        orders_.report(std::move(wait->symbol), *reply.error);  // nobody waits: tell the user
      }
      return failed ? ReplyEffect::Rejected : ReplyEffect::CancelConfirmed;
    }
  }
  const ReplyEffect effect = handle_order_reply(orders_, reply);
  if (!reply.id) return effect;
  {
    std::lock_guard lock(mutex_);
    unanswered_.erase(*reply.id);
    cancels_sent_.erase(*reply.id);
  }
  std::optional<trading::PlaceOrder> open;
  if (effect == ReplyEffect::Confirmed || effect == ReplyEffect::Rejected ||
      effect == ReplyEffect::BenignCancelRace) {
    std::lock_guard lock(mutex_);
    if (auto it = reversals_.find(*reply.id); it != reversals_.end()) {
      open = std::move(it->second);
      reversals_.erase(it);
    }
  }
  if (!open) return effect;
  if (effect == ReplyEffect::Confirmed) {
    place(*open);
  } else {
    orders_.report(open->pair.base + open->pair.quote, std::string(kReversalStopped));
  }
  return effect;
}

}  // namespace vantrell::core::exchanges::binance_api

#include "exchanges/okx/ws/private.h"

#include "base/async/select.h"
#include "base/crypto/uuid.h"
#include "base/log/log.h"
#include "base/serde/json_string.h"
#include "base/serde/serde.h"
#include "base/time/clock.h"
#include "exchanges/exchange-core/rest/log_text.h"
#include "exchanges/okx/rest/endpoints.h"

namespace vantrell::exchanges::okx {

OneshotReceiver<CommandReply> PendingReplies::insert(const std::string& id) {
  auto [tx, rx] = oneshot<CommandReply>();
  std::optional<OneshotSender<CommandReply>> replaced;
  std::lock_guard lock(mutex_);
  if (closed_) return std::move(rx);  // the sender goes with this scope
  auto it = waiting_.find(id);
  if (it != waiting_.end()) replaced.emplace(std::move(it->second));
  waiting_.insert_or_assign(id, std::move(tx));
  return std::move(rx);
}

void PendingReplies::remove(const std::string& id) {
  std::optional<OneshotSender<CommandReply>> removed;
  std::lock_guard lock(mutex_);
  auto it = waiting_.find(id);
  if (it == waiting_.end()) return;
  removed.emplace(std::move(it->second));
  waiting_.erase(it);
}

bool PendingReplies::deliver(CommandReply reply) {
  std::optional<OneshotSender<CommandReply>> sender;
  {
    std::lock_guard lock(mutex_);
    auto it = waiting_.find(reply.id);
    if (it == waiting_.end()) return false;
    sender.emplace(std::move(it->second));
    waiting_.erase(it);
  }
  return sender->send(std::move(reply)).has_value();
}

void PendingReplies::close() {
  std::map<std::string, OneshotSender<CommandReply>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(waiting_);
}

std::size_t PendingReplies::size() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

Awaitable<OkxPrivateCommand> OkxPrivateWs::prepare(OkxPrivateCommand command) const {
  if (command.login) {
    std::int64_t millis =
        time_sync ? time_sync->synced_now() : utc_now().timestamp_millis();
    // Whole seconds towards the past.
    std::int64_t seconds = millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000);
    command.frame = okx_login_frame(credentials, seconds);
  }
  co_return command;
}

namespace {

// Every record of a push that reads; the others are logged (shortened) and skipped.
template <class T>
std::vector<T> readable_records(const JsonValue& data, std::string_view channel) {
  std::vector<T> out;
  if (!data.is_array()) {
    VLOG_WARN(kPrivateLogTarget, "Push without a record list skipped", kv("channel", channel));
    return out;
  }
  out.reserve(data.size());
  for (const JsonValue& item : data.items()) {
    auto record = from_json_value<T>(item);
    if (record) {
      out.push_back(std::move(*record));
      continue;
    }
    VLOG_WARN(kPrivateLogTarget, "Unreadable record skipped", kv("channel", channel),
              kv("error", record.error().to_string()),
              kv("text", exchange_core::truncate_for_log(exchange_core::write_json_value(item, false))));
  }
  return out;
}

CommandReply reply_of(records::WsEnvelope& envelope) {
  CommandReply reply;
  reply.id = std::move(*envelope.id);
  reply.op = envelope.op.value_or("");
  reply.code = envelope.code.value_or("");
  reply.msg = envelope.msg.value_or("");
  if (envelope.data.is_array()) {
    auto items = from_json_value<std::vector<records::TradeResponseItem>>(envelope.data);
    if (items) reply.data = std::move(*items);
  }
  return reply;
}

}  // namespace

exchange_core::WsHandled<PrivateEvent, OkxError> private_event_of(records::WsEnvelope&& envelope,
                                                                  PendingReplies& pending) {
  if (envelope.event) {
    const std::string& event = *envelope.event;
    if (event == "login") {
      if (envelope.code && *envelope.code == "0") return PrivateEvent(LoggedIn{});
      std::string msg = envelope.msg && !envelope.msg->empty() ? *envelope.msg : "Login failed";
      return OkxError(okx_error::Okx{envelope.code.value_or(""), std::move(msg)});
    }
    if (event == "error") {
      return OkxError(okx_error::Okx{envelope.code.value_or(""), envelope.msg.value_or("")});
    }
    if (event == "subscribe" && envelope.arg) {
      return PrivateEvent(Subscribed{envelope.arg->channel, envelope.arg->inst_id});
    }
    return exchange_core::WsSkip{};
  }
  if (envelope.id) {
    CommandReply reply = reply_of(envelope);
    std::string id = reply.id;
    if (!pending.deliver(std::move(reply))) {
      VLOG_DEBUG(kPrivateLogTarget, "trade response without pending request", kv("id", id));
    }
    return exchange_core::WsSkip{};
  }
  if (!envelope.arg) return exchange_core::WsSkip{};
  const std::string& channel = envelope.arg->channel;
  if (channel == "orders") {
    return PrivateEvent(OrdersPush{readable_records<records::OrderRecord>(envelope.data, channel)});
  }
  if (channel == "positions") {
    return PrivateEvent(
        PositionsPush{readable_records<records::PositionRecord>(envelope.data, channel)});
  }
  if (channel == "account") {
    return PrivateEvent(
        AccountPush{readable_records<records::AccountBalance>(envelope.data, channel)});
  }
  if (channel == "orders-algo" || channel == "algo-advance") {
    return PrivateEvent(
        AlgoOrdersPush{readable_records<records::AlgoOrderEvent>(envelope.data, channel)});
  }
  return exchange_core::WsSkip{};
}

exchange_core::WsHandled<PrivateEvent, OkxError> OkxPrivateWs::handle(Message&& message) {
  return private_event_of(std::move(message), *pending);
}

Awaitable<std::expected<OkxPrivateConnection, OkxError>> open_private_connection(
    const OkxAuth& auth, std::string url, std::vector<records::SubscribeArg> subscriptions,
    std::chrono::steady_clock::duration login_timeout, std::function<void()> on_frame) {
  auto parsed = exchange_core::Url::parse(url);
  if (!parsed) co_return std::unexpected(OkxError(parsed.error()));
  exchange_core::WsConfig config;
  config.url = std::move(url);
  config.proxy = auth.proxy;
  config.ca_file = okx_endpoints().ws_ca_file;
  config.on_frame = std::move(on_frame);
  config = exchange_core::set_json_ping(
      std::move(config), [] { return exchange_core::WsPingMessage::text("ping"); },
      kOkxPingInterval);
  auto pending = std::make_shared<PendingReplies>();
  OkxPrivateWs instance{auth.credentials, auth.time_sync, pending};
  auto [tx, rx] = channel<OkxPrivateCommand>();
  auto connecting =
      exchange_core::ws_connect_stream(std::move(instance), std::move(config), std::move(rx));
  auto stream = co_await std::move(connecting);
  if (!stream) co_return std::unexpected(std::move(stream.error()));

  if (!tx.send(OkxPrivateCommand{{}, true})) {
    co_return std::unexpected(OkxError(exchange_core::WsError(exchange_core::ws_error::ConnectionClosed{})));
  }
  auto deadline = std::chrono::steady_clock::now() + login_timeout;
  for (;;) {
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      co_return std::unexpected(OkxError(okx_error::Okx{"-1", "Login timeout"}));
    }
    auto next = stream->next();
    auto item = co_await timeout(std::move(next), left);
    if (!item) co_return std::unexpected(OkxError(okx_error::Okx{"-1", "Login timeout"}));
    if (!*item) {
      co_return std::unexpected(OkxError(okx_error::Okx{"-1", "Connection closed during login"}));
    }
    auto& value = **item;
    if (!value) co_return std::unexpected(std::move(value.error()));
    if (std::holds_alternative<LoggedIn>(*value)) break;
    VLOG_DEBUG(kPrivateLogTarget, "non-login frame during login");
  }
  VLOG_INFO(kPrivateLogTarget, "Logged in");
  if (!subscriptions.empty()) {
    auto frame = write_subscribe_frame("subscribe", subscriptions);
    if (!frame) co_return std::unexpected(std::move(frame.error()));
    if (!tx.send(OkxPrivateCommand{std::move(*frame), false})) {
      co_return std::unexpected(
          OkxError(exchange_core::WsError(exchange_core::ws_error::ConnectionClosed{})));
    }
  }
  co_return OkxPrivateConnection{std::move(*stream), std::move(tx), std::move(pending)};
}

std::string new_request_id() { return Uuid::new_v4().to_simple(); }

std::string write_command_frame(std::string_view id, std::string_view op,
                                std::string_view request_json) {
  std::string frame = R"({"args":[)";
  frame += request_json;
  frame += R"(],"id":)";
  serde::append_json_string(frame, id);
  frame += R"(,"op":)";
  serde::append_json_string(frame, op);
  frame += '}';
  return frame;
}

namespace {
OkxError command_error(std::string code, std::string_view op, std::string_view text) {
  return OkxError(okx_error::Okx{std::move(code), "OKX WS " + std::string(op) + ": " + std::string(text)});
}
}  // namespace

Awaitable<std::expected<records::TradeResponseItem, OkxError>> send_private_command(
    OkxPrivateLink link, std::string op, std::string request_json,
    std::chrono::steady_clock::duration wait) {
  std::string id = new_request_id();
  OneshotReceiver<CommandReply> reply_rx = link.pending->insert(id);
  std::string frame = write_command_frame(id, op, request_json);
  if (!link.commands.send(OkxPrivateCommand{std::move(frame), false})) {
    link.pending->remove(id);
    co_return std::unexpected(
        OkxError(exchange_core::WsError(exchange_core::ws_error::ConnectionClosed{})));
  }
  auto receiving = reply_rx.recv();
  auto answered = co_await timeout(std::move(receiving), wait);
  if (!answered) {
    link.pending->remove(id);
    co_return std::unexpected(command_error("-1", op, "response timeout"));
  }
  if (!*answered) {
    link.pending->remove(id);
    co_return std::unexpected(command_error("-1", op, "response channel dropped"));
  }
  CommandReply reply = std::move(**answered);
  if (reply.data.empty()) {
    if (reply.code == "0") co_return std::unexpected(command_error("-1", op, "empty data"));
    co_return std::unexpected(command_error(reply.code, op, reply.msg));
  }
  records::TradeResponseItem first = std::move(reply.data.front());
  if (first.s_code != "0") co_return std::unexpected(command_error(first.s_code, op, first.s_msg));
  co_return first;
}

Awaitable<std::expected<records::TradeResponseItem, OkxError>> ws_place_order(
    OkxPrivateLink link, records::WsOrderRequest request, std::chrono::steady_clock::duration wait) {
  auto json = serde::write_json(serde::type_desc<records::WsOrderRequest>(), &request, false);
  if (!json) co_return std::unexpected(OkxError(std::move(json.error())));
  std::string text = std::move(*json);
  auto sending = send_private_command(std::move(link), "order", std::move(text), wait);
  co_return co_await std::move(sending);
}

Awaitable<std::expected<records::TradeResponseItem, OkxError>> ws_cancel_order(
    OkxPrivateLink link, records::WsCancelRequest request, std::chrono::steady_clock::duration wait) {
  auto json = serde::write_json(serde::type_desc<records::WsCancelRequest>(), &request, false);
  if (!json) co_return std::unexpected(OkxError(std::move(json.error())));
  std::string text = std::move(*json);
  auto sending = send_private_command(std::move(link), "cancel-order", std::move(text), wait);
  co_return co_await std::move(sending);
}

bool is_reply_timeout(const OkxError& error) {
  return error.to_string().ends_with(": response timeout");
}

}  // namespace vantrell::exchanges::okx

#pragma once
// The OKX private WebSocket (v5, private and business endpoints): login, pushes of orders,
// positions, balances and algo orders, and the "order"/"cancel-order" commands matched to
// their replies by request id.
//
//   auto conn = co_await open_private_connection(auth, okx_endpoints().ws_private,
//                                                {{.channel = "orders", .inst_type = "SPOT"}},
//                                                "OKX private WS");
//   OkxPrivateLink link = conn->link();                   // shared with the order tasks
//   while (auto item = co_await conn->stream.next()) {    // pushes; replies go to their commands
//     ...
//   }
//   auto ack = co_await ws_place_order(link, request);    // from another task
//
// Every record of a push is handed over; a record that does not read is logged (shortened)
// and skipped, the others kept. A reply is delivered to the command waiting under its id,
// which waits at most 15 s after its frame left; a reply nobody waits for is logged at debug.
// The login frame is signed as it leaves the queue and never logged.
#include <chrono>
#include <functional>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "base/async/oneshot.h"
#include "exchanges/exchange-core/ws/ws_stream.h"
#include "exchanges/okx/error.h"
#include "exchanges/okx/records/account.h"
#include "exchanges/okx/records/ws.h"
#include "exchanges/okx/rest/http_client.h"
#include "exchanges/okx/ws/public.h"

namespace vantrell::exchanges::okx {

inline constexpr std::string_view kPrivateLogTarget = "okx::ws_v5::private";

// The reply to one command: its id, op, code, msg and items.
struct CommandReply {
  std::string id;
  std::string op;
  std::string code;
  std::string msg;
  std::vector<records::TradeResponseItem> data;
};

// Commands waiting for their replies, by request id.
class PendingReplies {
 public:
  // Enters `id` (an earlier entry under the same id is closed).
  OneshotReceiver<CommandReply> insert(const std::string& id);
  void remove(const std::string& id);
  // Hands the reply to its command; false when nobody waits for it.
  bool deliver(CommandReply reply);
  std::size_t size() const;
  // The connection is gone: every waiting command is answered "dropped" at once, and so is
  // every later one.
  void close();

 private:
  mutable std::mutex mutex_;
  bool closed_ = false;
  std::map<std::string, OneshotSender<CommandReply>> waiting_;
};

// A frame for the connection: a ready text, or the login (signed as it leaves).
struct OkxPrivateCommand {
  std::string frame;
  bool login = false;
};

struct LoggedIn {};
struct OrdersPush {
  std::vector<records::OrderRecord> orders;
};
struct PositionsPush {
  std::vector<records::PositionRecord> positions;
};
struct AccountPush {
  std::vector<records::AccountBalance> balances;
};
struct AlgoOrdersPush {
  std::vector<records::AlgoOrderEvent> orders;
};
using PrivateEvent =
    std::variant<LoggedIn, Subscribed, OrdersPush, PositionsPush, AccountPush, AlgoOrdersPush>;

struct OkxPrivateWs {
  OkxPrivateWs(OkxCredentials c, std::shared_ptr<const exchange_core::TimeOffsetSync> t,
               std::shared_ptr<PendingReplies> p)
      : credentials(std::move(c)), time_sync(std::move(t)), pending(std::move(p)) {}
  OkxPrivateWs(OkxPrivateWs&&) noexcept = default;
  OkxPrivateWs& operator=(OkxPrivateWs&&) noexcept = default;
  // The connection's end closes its reply table.
  ~OkxPrivateWs() {
    if (pending) pending->close();
  }
  using Message = records::WsEnvelope;
  using Output = PrivateEvent;
  using Error = OkxError;
  using Command = OkxPrivateCommand;

  OkxCredentials credentials;
  std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync;
  std::shared_ptr<PendingReplies> pending;

  std::expected<std::string, OkxError> write(const Command& command) const {
    return command.frame;
  }
  // The login frame takes its timestamp (server-corrected seconds) as it leaves.
  Awaitable<Command> prepare(Command command) const;
  exchange_core::WsHandled<Output, Error> handle(Message&& message);
  Error wrap(exchange_core::WsError error) const { return Error(std::move(error)); }
};
using OkxPrivateStream = exchange_core::WsStream<OkxPrivateWs>;

// The handler alone (tests): replies go to `pending`.
exchange_core::WsHandled<PrivateEvent, OkxError> private_event_of(records::WsEnvelope&& envelope,
                                                                  PendingReplies& pending);

// What order tasks need of a live connection: its command queue and its reply table.
struct OkxPrivateLink {
  Sender<OkxPrivateCommand> commands;
  std::shared_ptr<PendingReplies> pending;
};

struct OkxPrivateConnection {
  OkxPrivateStream stream;
  Sender<OkxPrivateCommand> commands;
  std::shared_ptr<PendingReplies> pending;
  OkxPrivateLink link() const { return {commands, pending}; }
};

inline constexpr std::chrono::seconds kLoginTimeout{10};
inline constexpr std::chrono::seconds kCommandReplyTimeout{15};

// Connects, logs in (10 s for the answer: "Login timeout"; an end meanwhile is "Connection
// closed during login"; a refusal Okx {code, msg or "Login failed"}) and subscribes.
Awaitable<std::expected<OkxPrivateConnection, OkxError>> open_private_connection(
    const OkxAuth& auth, std::string url, std::vector<records::SubscribeArg> subscriptions,
    std::chrono::steady_clock::duration login_timeout = kLoginTimeout,
    std::function<void()> on_frame = {});

// 32 lower-case hex digits of a UUID v4.
std::string new_request_id();

// {"args":[<request>],"id":..,"op":..} with members in byte order.
std::string write_command_frame(std::string_view id, std::string_view op,
                                std::string_view request_json);

// Sends one command and waits for its reply's first item (sCode "0"), or: Okx {"-1", "OKX WS
// <op>: response timeout"} past `wait`, {"-1", "OKX WS <op>: response channel dropped"} when
// the connection went away, {"-1", "OKX WS <op>: empty data"}, {code or sCode, "OKX WS <op>:
// <msg>"} for a refusal.
Awaitable<std::expected<records::TradeResponseItem, OkxError>> send_private_command(
    OkxPrivateLink link, std::string op, std::string request_json,
    std::chrono::steady_clock::duration wait = kCommandReplyTimeout);

Awaitable<std::expected<records::TradeResponseItem, OkxError>> ws_place_order(
    OkxPrivateLink link, records::WsOrderRequest request,
    std::chrono::steady_clock::duration wait = kCommandReplyTimeout);
Awaitable<std::expected<records::TradeResponseItem, OkxError>> ws_cancel_order(
    OkxPrivateLink link, records::WsCancelRequest request,
    std::chrono::steady_clock::duration wait = kCommandReplyTimeout);

// Whether an error is the command's reply deadline: the order's fate is then unknown.
bool is_reply_timeout(const OkxError& error);

}  // namespace vantrell::exchanges::okx

#pragma once
// Bybit WebSocket connections: public market data ("/v5/public/{linear,spot}"), the private
// account topics ("/v5/private") and order commands ("/v5/trade"). Every text frame is read
// into WsResponse<Data> (the endpoint's data record, else an operation reply, else any JSON
// value) and handed to the owner as it is; the owner decides (a refused login or
// subscription is an Operation with success false).
//
//   auto [tx, rx] = channel<records::WsRequest>();
//   auto stream = co_await connect_public(true, proxy, std::move(rx), std::nullopt);
//   tx.send(records::new_request(records::RequestOp::Subscribe, {"publicTrade.BTCUSDT"}));
//   while (auto item = co_await stream->next()) { ... }
//
// Private and trade connections log in first: send `login_request()` before anything else;
// the connection fills in the key, the expiry and the signature as the frame leaves the queue
// (the secret never travels through the channel). Trade commands get their header's timestamp
// stamped the same way. Keep-alive: {"op":"ping"} every 20 s (every 3 s with a latency slot,
// which also gets the round trip of ping frames).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "exchanges/bybit/error.h"
#include "exchanges/bybit/records/ws.h"
#include "exchanges/bybit/rest/http_client.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "exchanges/exchange-core/ws/ws_stream.h"

namespace vantrell::exchanges::bybit {

inline constexpr std::chrono::seconds kPingInterval{20};
inline constexpr std::chrono::seconds kFastPingInterval{3};
// How long a login signature stays valid.
inline constexpr std::int64_t kLoginExpiryMs = 10'000;

template <class Data>
struct BybitWs {
  using Message = records::WsResponse<Data>;
  using Output = records::WsResponse<Data>;
  using Error = BybitError;
  using Command = records::WsRequest;

  // Credentials for the login frame; the clock for login expiry and command headers.
  std::optional<BybitCredentials> credentials;
  std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync;

  std::expected<std::string, BybitError> write(const Command& command) const {
    return records::write_request(command);
  }
  Awaitable<Command> prepare(Command command) const;
  std::expected<Message, SerdeError> read(std::string_view text) const {
    if constexpr (std::is_same_v<Data, records::PublicDataExt>) {
      return records::read_public_frame(text);
    } else {
      return from_json<Message>(text);
    }
  }
  exchange_core::WsHandled<Output, Error> handle(Message&& message) const {
    return Output(std::move(message));
  }
  Error wrap(exchange_core::WsError error) const { return Error(std::move(error)); }
};
using BybitPublicStream = exchange_core::WsStream<BybitWs<records::PublicDataExt>>;
using BybitPrivateStream = exchange_core::WsStream<BybitWs<records::PrivateData>>;
using BybitTradeStream = exchange_core::WsStream<BybitWs<records::TradeResponse>>;

// The login command as queued: completed by the connection as it is sent.
records::WsRequest login_request();
// The complete login frame: args [key, expires, HMAC-SHA256("GET/realtime" + expires)].
records::WsRequest signed_login(const BybitCredentials& credentials, std::int64_t expires_ms);
// A trade command (order.create / order.cancel) with its request id and one argument object;
// the header's timestamp is stamped as it leaves the queue.
records::WsRequest trade_command(records::RequestOp op, std::string req_id, JsonValue args);

// The public address of the market: the public base with "linear" or "spot" resolved against
// it.
std::expected<std::string, BybitError> public_url(bool linear);

Awaitable<std::expected<BybitPublicStream, BybitError>> connect_public(
    bool linear, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<records::WsRequest> commands,
    std::shared_ptr<std::atomic<std::uint64_t>> latency_slot);
Awaitable<std::expected<BybitPrivateStream, BybitError>> connect_private(
    BybitCredentials credentials, std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync,
    std::shared_ptr<exchange_core::ProxyProvider> proxy, Receiver<records::WsRequest> commands);
Awaitable<std::expected<BybitTradeStream, BybitError>> connect_trade(
    BybitCredentials credentials, std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync,
    std::shared_ptr<exchange_core::ProxyProvider> proxy, Receiver<records::WsRequest> commands);

// The trade reply's data as a short log text (no secrets: ids and codes only).
std::string describe_reply(const records::TradeResponse& reply);

}  // namespace vantrell::exchanges::bybit

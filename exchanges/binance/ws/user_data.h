#pragma once
// Binance user-data connections.
//
// Spot: the WebSocket API endpoint, one signed "userDataStream.subscribe.signature" request as
// the first poll's command, then events ({"event": {...}}) handed over as their records;
// a refused subscription gives the Binance error item; Unknown events and acknowledgements give
// nothing. No keep-alive, no renewal: the owner opens a new stream when this one ends.
//
// Futures: the listen key comes from REST (create_futures_listen_key), the events from the
// private stream "<futures stream>/private/ws/<listen key>", and a WebSocket API connection
// sends "userDataStream.ping" every 1800 s to keep the key alive.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "base/async/task_handle.h"
#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "exchanges/binance/records/user_data.h"
#include "exchanges/binance/records/ws_api.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/binance/ws/commands.h"
#include "exchanges/binance/ws/ws.h"
#include "exchanges/exchange-core/ws/ws_stream.h"

namespace vantrell::exchanges::binance {

// ---- spot items ----

// The spot events the account reads, as the records they arrive in.
using SpotUserDataItem =
    std::variant<records::OrderUpdate, records::AccountUpdate, records::OcoListStatus>;

// One event as an item (Unknown gives none).
std::optional<SpotUserDataItem> spot_user_data_item(records::UserDataWrapper event);

struct SpotUserDataMessage : std::variant<records::UserDataEvent, records::WsResponse> {
  using variant::variant;
};
void serde_record(serde::VariantBuilder<SpotUserDataMessage>& v);

struct BinanceSpotUserDataWs {
  using Message = SpotUserDataMessage;
  using Output = SpotUserDataItem;
  using Error = BinanceError;
  using Command = WsApiRequest;

  BinanceWsApi signer;  // signs the subscription as it leaves

  std::expected<std::string, BinanceError> write(const Command& command) const {
    return write_ws_api_request(command);
  }
  Awaitable<Command> prepare(Command command) const { return signer.prepare(std::move(command)); }
  exchange_core::WsHandled<Output, Error> handle(Message&& message) const;
  Error wrap(exchange_core::WsError error) const { return Error(std::move(error)); }
};
using BinanceSpotUserDataStream = exchange_core::WsStream<BinanceSpotUserDataWs>;

// `on_frame`, when given, is called for every frame received (pings included), so that the
// owner can keep an idle deadline.
Awaitable<std::expected<BinanceSpotUserDataStream, BinanceError>> open_spot_user_data_stream(
    const BinanceAuth& auth, std::function<void()> on_frame = {});

// ---- futures ----

// A private stream frame: an event first, then a reply.
struct FuturesPrivateMessage
    : std::variant<records::futures::UserDataWrapper, records::WsResponse> {
  using variant::variant;
};
void serde_record(serde::VariantBuilder<FuturesPrivateMessage>& v);

// Items of the futures user-data stream: events (never Unknown, never an expired key) or
// connector errors (error replies and an expired listen key as the Binance case).
using FuturesUserDataEvent = records::futures::UserDataWrapper;

struct BinanceFuturesUserDataWs {
  using Message = FuturesPrivateMessage;
  using Output = FuturesUserDataEvent;
  using Error = BinanceError;
  using Command = exchange_core::WsNoCommand;

  exchange_core::WsHandled<Output, Error> handle(Message&& message) const;
  Error wrap(exchange_core::WsError error) const { return Error(std::move(error)); }
};
using BinanceFuturesPrivateStream = exchange_core::WsStream<BinanceFuturesUserDataWs>;

// The keep-alive connection: only error replies reach the owner.
struct BinanceListenKeyKeepAliveWs {
  using Message = records::WsResponse;
  using Output = FuturesUserDataEvent;
  using Error = BinanceError;
  using Command = exchange_core::WsNoCommand;

  exchange_core::WsHandled<Output, Error> handle(Message&& message) const;
  Error wrap(exchange_core::WsError error) const { return Error(std::move(error)); }
};
using BinanceListenKeyKeepAliveStream = exchange_core::WsStream<BinanceListenKeyKeepAliveWs>;

inline constexpr std::chrono::seconds kListenKeyPingInterval{1800};
// The error text of a "listenKeyExpired" event.
inline constexpr std::string_view kListenKeyExpired = "Listen key expired";

// The private stream of a listen key (its address carries the key: never logged whole).
Awaitable<std::expected<BinanceFuturesPrivateStream, BinanceError>> connect_futures_private_stream(
    std::string listen_key, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    std::function<void()> on_frame = {});
// The WebSocket API connection that keeps the listen key alive: "userDataStream.ping" (a fresh
// id, the API key, unsigned) at once and then every `interval`.
Awaitable<std::expected<BinanceListenKeyKeepAliveStream, BinanceError>>
connect_listen_key_keepalive(const BinanceAuth& auth,
                             std::chrono::steady_clock::duration interval = kListenKeyPingInterval);

// The two connections as one stream: each is read by a task of its own that forwards its items
// into one queue, so nothing is lost between them; the stream ends when both have ended.
// Dropping it aborts both tasks, which closes both connections.
class BinanceFuturesUserDataStream {
 public:
  using Item = std::expected<FuturesUserDataEvent, BinanceError>;
  BinanceFuturesUserDataStream(Receiver<Item> items, TaskHandle<void> events,
                               TaskHandle<void> keepalive)
      : items_(std::move(items)), events_(std::move(events)), keepalive_(std::move(keepalive)) {}

  Awaitable<std::optional<Item>> next();

 private:
  Receiver<Item> items_;
  TaskHandle<void> events_;
  TaskHandle<void> keepalive_;
};

// Listen key over REST, then the private stream, then the keep-alive connection; the first
// failure ends the open and closes what was opened before it. The key is not deleted later.
// `on_frame` sees every frame of the private stream (not of the keep-alive connection).
Awaitable<std::expected<BinanceFuturesUserDataStream, BinanceError>> open_futures_user_data_stream(
    const BinanceAuth& auth, std::chrono::steady_clock::duration interval = kListenKeyPingInterval,
    std::function<void()> on_frame = {});

}  // namespace vantrell::exchanges::binance

#pragma once
// Binance WebSocket connections: the market-data streams (items are `PublicData` values or
// connector errors; subscription acknowledgements never reach the owner) and the WebSocket API
// (items are `PrivateResponse`s matched by the owner through their ids), plus the credentials
// check of a sign-in.
//
//   auto [tx, rx] = channel<BinanceStreamCommand>();
//   auto stream = co_await binance_ws_connect(spot_stream_url(), proxy, std::move(rx));
//   tx.send(BinanceStreamCommand{.params = {"btcusdt@aggTrade"}});
//   while (auto item = co_await stream->next()) { ... }
//
// Commands of the WebSocket API are signed as they leave the queue (timestamp of that moment).
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "exchanges/binance/records/market.h"
#include "exchanges/binance/records/market_frames.h"
#include "exchanges/binance/records/ws_api.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/binance/rest/market.h"
#include "exchanges/binance/ws/commands.h"
#include "exchanges/exchange-core/ws/ws_stream.h"

namespace vantrell::exchanges::binance {

// ---- market streams ----

struct BinanceMarketWs {
  using Message = records::MarketWsMessage;
  using Output = records::PublicData;
  using Error = BinanceError;
  using Command = BinanceStreamCommand;

  std::expected<std::string, BinanceError> write(const Command& command) const {
    return write_stream_command(command);
  }
  // Depth updates through the hot reader, everything else through the generic records.
  std::expected<Message, SerdeError> read(std::string_view text) const {
    return frames->read_message(text);
  }
  exchange_core::WsHandled<Output, Error> handle(Message&& message) const;
  // A depth update read through: its level lists serve the next one.
  void recycle(Output&& data) const { frames->recycle(std::move(data)); }

  // The connection's reader (its buffers live between frames; read on the connection's strand).
  std::shared_ptr<records::MarketFrameReader> frames =
      std::make_shared<records::MarketFrameReader>();
  Error wrap(exchange_core::WsError error) const { return Error(std::move(error)); }
};
using BinanceMarketStream = exchange_core::WsStream<BinanceMarketWs>;

// Connects a market stream endpoint (opened without topics: subscribe through `commands`).
Awaitable<std::expected<BinanceMarketStream, BinanceError>> binance_ws_connect(
    std::string url, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<BinanceStreamCommand> commands);
// The same with ping frames every 3 s whose round trip lands in `rtt_slot`.
Awaitable<std::expected<BinanceMarketStream, BinanceError>> binance_ws_connect_with_rtt(
    std::string url, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<BinanceStreamCommand> commands, std::shared_ptr<std::atomic<std::uint64_t>> rtt_slot);

// Which of a market's stream addresses a stream reads: spot serves every stream on "/ws";
// futures serves book data (depth, best offers, book tickers) on "/public/ws" and trade data
// (aggregated trades, candles, mark price) on "/market/ws".
enum class MarketStreamKind : std::uint8_t { BookData, TradeData };
std::string market_stream_url(BinanceMarket market, MarketStreamKind kind);

// Connects the market's stream address for `kind` without a shared handle.
Awaitable<std::expected<BinanceMarketStream, BinanceError>> connect_market_stream(
    BinanceMarket market, MarketStreamKind kind,
    std::shared_ptr<exchange_core::ProxyProvider> proxy, Receiver<BinanceStreamCommand> commands);
// The order-book connect: the market's book-data address with the subscription's shared
// handle, which the connection keeps current with its round trip (ping frames every 3 s).
Awaitable<std::expected<BinanceMarketStream, BinanceError>> connect_book_stream(
    BinanceMarket market, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<BinanceStreamCommand> commands,
    std::shared_ptr<std::atomic<std::uint64_t>> shared_handle);

// ---- WebSocket API ----

struct Pong {
  friend bool operator==(const Pong&, const Pong&) = default;
};
// Any other result answering a request (a cancel-all's list, for one): the request is done.
struct Acknowledged {
  friend bool operator==(const Acknowledged&, const Acknowledged&) = default;
};
using PrivatePayload = std::variant<records::OrderResponse, Pong, Acknowledged>;

// One reply for the owner: its id and its payload, or Binance's error ("{code}. Msg: {msg}").
struct PrivateResponse {
  std::optional<std::string> id;
  std::expected<PrivatePayload, BinanceError> data;
};

// The reply handler: error replies and order replies reach the owner, the keep-alive's answer
// (id "ping") as Pong, any other result with an id as Acknowledged (so that a request whose
// answer is no order, like "openOrders.cancelAll", learns it succeeded); a result without an
// id is skipped.
exchange_core::WsHandled<PrivateResponse, BinanceError> map_ws_api_reply(records::WsResponse reply);

struct BinanceWsApi {
  using Message = records::WsResponse;
  using Output = PrivateResponse;
  using Error = BinanceError;
  using Command = WsApiRequest;

  std::string api_key;
  std::string api_secret;
  std::shared_ptr<const exchange_core::TimeOffsetSync> time_sync;

  std::expected<std::string, BinanceError> write(const Command& command) const {
    return write_ws_api_request(command);
  }
  // Signs as the command leaves the queue.
  Awaitable<Command> prepare(Command command) const;
  exchange_core::WsHandled<Output, Error> handle(Message&& message) const {
    return map_ws_api_reply(std::move(message));
  }
  Error wrap(exchange_core::WsError error) const { return Error(std::move(error)); }
};
using BinanceWsApiStream = exchange_core::WsStream<BinanceWsApi>;

inline constexpr std::chrono::seconds kWsApiPingInterval{20};

// Connects the WebSocket API with the account's credentials; without `commands` nothing is sent
// but the keep-alive.
Awaitable<std::expected<BinanceWsApiStream, BinanceError>> binance_ws_api_connect(
    std::string url, const BinanceAuth& auth, std::optional<Receiver<WsApiRequest>> commands);

// The sign-in check: a signed REST probe (spot open orders, futures account), then the
// WebSocket API for at most `wait` after the connect: an error as its first item fails.
Awaitable<std::expected<void, BinanceError>> verify_credentials(
    BinanceMarket market, const BinanceAuth& auth,
    std::chrono::milliseconds wait = std::chrono::seconds(1));

}  // namespace vantrell::exchanges::binance

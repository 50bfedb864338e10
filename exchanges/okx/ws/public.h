#pragma once
// OKX public WebSocket (v5): pushes of order books, trades and candles read into
// `PublicEvent`s, the subscribe frame, and the connection with its "ping" keep-alive.
//
//   auto [tx, rx] = channel<OkxWsCommand>();
//   auto stream = co_await okx_public_connect(okx_endpoints().ws_public, proxy, std::move(rx));
//   tx.send(OkxWsCommand::subscribe({{.channel = "books", .inst_id = "BTC-USDT"}}));
//   while (auto item = co_await stream->next()) { ... }
//
// Every record of a push is kept: a trades push of three trades is three trades, a candle push
// of two rows two candles. An "error" event is the Okx case {code, msg}.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "exchanges/exchange-core/ws/ws_stream.h"
#include "exchanges/okx/error.h"
#include "exchanges/okx/records/market.h"
#include "exchanges/okx/records/ws.h"

namespace vantrell::exchanges::okx {

// A subscribe or unsubscribe command.
struct OkxWsCommand {
  std::string op;  // "subscribe" / "unsubscribe"
  std::vector<records::SubscribeArg> args;
  static OkxWsCommand subscribe(std::vector<records::SubscribeArg> args) {
    return {"subscribe", std::move(args)};
  }
  static OkxWsCommand unsubscribe(std::vector<records::SubscribeArg> args) {
    return {"unsubscribe", std::move(args)};
  }
};

// {"op":"subscribe","args":[{"channel":..,"instId":..},...]}: absent members left out.
std::expected<std::string, OkxError> write_subscribe_frame(std::string_view op,
                                                           const std::vector<records::SubscribeArg>& args);

// A book push ("books", "books5", "bbo-tbt", "books-l2-tbt", ...): its first element.
struct BookPush {
  std::string inst_id;
  std::string channel;
  records::BooksData book;
  bool is_update = false;  // action "update"
};
// Every trade of a "trades" push, in OKX's order.
struct TradesPush {
  std::string inst_id;
  std::vector<records::TradeData> trades;
};
// Every readable row of a "candle<bar>" push.
struct CandlePush {
  std::string inst_id;
  std::string bar;
  std::vector<records::CandleRow> candles;
};
// A subscription acknowledgement.
struct Subscribed {
  std::string channel;
  std::string inst_id;
};
using PublicEvent = std::variant<BookPush, TradesPush, CandlePush, Subscribed>;

// One text frame: an event, nothing (other channels and events), or an error (Json for a
// frame that does not read, Okx for an "error" event).
std::expected<std::optional<PublicEvent>, OkxError> parse_public_message(std::string_view text);

// The connection instance for WsStream.
struct OkxPublicWs {
  using Message = records::WsEnvelope;
  using Output = PublicEvent;
  using Error = OkxError;
  using Command = OkxWsCommand;

  std::expected<std::string, OkxError> write(const Command& command) const {
    return write_subscribe_frame(command.op, command.args);
  }
  exchange_core::WsHandled<Output, Error> handle(Message&& message) const;
  Error wrap(exchange_core::WsError error) const { return Error(std::move(error)); }
};
using OkxPublicStream = exchange_core::WsStream<OkxPublicWs>;

// The envelope read into an event (the handler of OkxPublicWs).
exchange_core::WsHandled<PublicEvent, OkxError> public_event_of(records::WsEnvelope&& envelope);

// OKX closes a connection that stays silent for 30 s: the text "ping" goes every 25 s.
inline constexpr std::chrono::seconds kOkxPingInterval{25};

// Connects a public (or business) endpoint; opened without channels (subscribe through
// `commands`). With `rtt_slot`, ping frames every 3 s measure the round trip into it.
Awaitable<std::expected<OkxPublicStream, OkxError>> okx_public_connect(
    std::string url, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<OkxWsCommand> commands,
    std::shared_ptr<std::atomic<std::uint64_t>> rtt_slot = nullptr);

}  // namespace vantrell::exchanges::okx

#pragma once
// One connection of a public or private stream, the same for every exchange and every stream
// kind. The exchange gives only what differs, in a StreamSpec filled with designated
// initialisers; the driver does the rest, in this order:
//
//   connect       `connect` opens the exchange's address with a fresh command channel
//   subscribe     the `subscribe` frames are sent in order, then "Connected" is logged at
//                 `log_target`; with `mark_live` the stream's status turns Live
//   connected     `on_connected` (optional) may end the connection or run one asynchronous
//                 step first (a chart seeds its candles from REST here)
//   read          every item goes to `read`, under the idle deadline; `run_reading`
//                 (optional) runs the read loop inside the kind's own machinery (the depth
//                 resync runs it beside its snapshot fetches)
//
// Rules that hold for every stream, kept here once:
//   - Every stream has an idle deadline (`idle_limit`; zero gives kFallbackIdleLimit). Each
//     item moves it ahead; when it passes, `idle_message` is logged at WARN with `idle_secs`
//     and the connection ends with IdleTimeout ("WS idle timeout"), so the runner marks the
//     stream Stale (the book shows stale) and reconnects; the next connection brings it back
//     in sync.
//   - A refused subscription or login ends the connection with SubscriptionRefused (an error
//     the runner logs and retries with its back-off), never a healthy-looking connection that
//     carries no data. A decoded error item is refused when `classify` says so; a reader of
//     raw frames answers FrameStep::refused itself.
//   - A frame that does not read is logged ("Malformed frame skipped") and skipped; it never
//     ends the connection. Compressed frames are inflated by the WebSocket connection with a
//     cap; a frame past it is an error item (FrameTooLarge) that ends the connection, so the
//     stream resyncs.
//   - The end of the item stream ends the connection with "Connection closed".
//   - An item the reader is done with goes back to the source when the source takes items
//     back (`recycle`), so that its buffers serve the next frame.
//
// `Source` is the connected stream: anything whose next() gives
// Awaitable<std::optional<std::expected<Item, Error>>>, none once it has ended. A connector's
// WsStream<Instance> hands decoded messages; a bare exchange_core::WsConnection hands the raw
// frame buffers (WsFrame), for a reader that decodes them itself.
//
//   StreamSpec<binance::BinanceMarketStream, binance::BinanceStreamCommand> spec{
//       .log_target = kTradesTarget,
//       .connect = [=](auto rx) { return box_connect(binance::connect_market_stream(..., rx)); },
//       .subscribe = {subscribe_command({"btcusdt@aggTrade"})},
//       .idle_limit = std::chrono::seconds(600),
//       .read = [](records::PublicData& data, auto&) { ...; return FrameStep::next(); },
//   };
//   co_return co_await run_stream_connection(std::move(spec), cells, env);
//
// The spec is moved into the connection's frame, so its functions may capture the calling
// body's locals by reference only when that body awaits the driver (as above).
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "base/error/error.h"
#include "core/stream/connection_errors.h"
#include "core/stream/control.h"
#include "core/stream/env.h"
#include "core/stream/idle.h"
#include "core/stream/runner.h"
#include "exchanges/exchange-core/errors/connector_cases.h"
#include "exchanges/exchange-core/ws/ws_error.h"

namespace vantrell::core::exchanges::common {

// The idle limit of a stream whose exchange names none.
inline constexpr stream::Duration kFallbackIdleLimit = std::chrono::seconds(60);
inline constexpr std::string_view kDefaultIdleMessage = "WS idle — no frames, reconnecting";

// What a reader (or `on_connected`) answers: read on, end the connection with a result, or
// run one asynchronous step first (an error from it ends the connection; success reads on).
class FrameStep {
 public:
  static FrameStep next() { return FrameStep(); }
  static FrameStep end(stream::ConnectionResult result);
  static FrameStep fail(ErrorBox error) { return end(std::unexpected(std::move(error))); }
  // The exchange refused a subscription or a login (the text says why).
  static FrameStep refused(std::string reason);
  static FrameStep then(Awaitable<stream::ConnectionResult> step);

  bool reads_on() const { return !end_ && !then_; }
  std::optional<stream::ConnectionResult>& ending() { return end_; }
  std::optional<Awaitable<stream::ConnectionResult>>& step() { return then_; }

 private:
  std::optional<stream::ConnectionResult> end_;
  std::optional<Awaitable<stream::ConnectionResult>> then_;
};

// How a decoded error item is met.
enum class ErrorStep {
  Skip,     // a frame that does not read: logged and skipped
  Refused,  // the exchange refused a subscription or login: SubscriptionRefused
  End,      // anything else ends the connection with the error
};

// A frame that did not read (JSON or Protocol Buffers) as the WebSocket layer reports it.
bool is_malformed_frame(const exchange_core::WsError& error);

// The default: Skip for a frame that did not read, End for everything else. Works on the
// WebSocket layer's own error and on every connector error with a WsConnection case.
template <class Error>
ErrorStep default_error_step(const Error& error) {
  if constexpr (std::is_same_v<Error, exchange_core::WsError>) {
    return is_malformed_frame(error) ? ErrorStep::Skip : ErrorStep::End;
  } else if constexpr (requires { error.template get_if<exchange_core::cases::WsConnection>(); }) {
    const auto* ws = error.template get_if<exchange_core::cases::WsConnection>();
    return ws && is_malformed_frame(ws->error) ? ErrorStep::Skip : ErrorStep::End;
  } else {
    return ErrorStep::End;
  }
}

// What the hooks may use of the running connection.
template <class Command>
class StreamLink {
 public:
  StreamLink(Sender<Command> commands, stream::StreamCells cells, stream::StreamEnv env)
      : commands_(std::move(commands)), cells_(std::move(cells)), env_(std::move(env)) {}

  // Sends one more command on the connection; false once the connection is gone.
  bool send(Command command) const { return commands_.send(std::move(command)).has_value(); }
  const Sender<Command>& commands() const { return commands_; }
  const stream::StreamCells& cells() const { return cells_; }
  const stream::StreamEnv& env() const { return env_; }
  // Sets the idle deadline anew (after a pause of the kind's own, such as a REST seed).
  void restart_idle_deadline() {
    if (watch_) watch_->touch();
  }
  void watch_with(stream::IdleWatch* watch) { watch_ = watch; }

 private:
  Sender<Command> commands_;
  stream::StreamCells cells_;
  stream::StreamEnv env_;
  stream::IdleWatch* watch_ = nullptr;
};

namespace stream_driver_detail {

template <class A>
struct Awaited;
template <class T, class E>
struct Awaited<boost::asio::awaitable<T, E>> {
  using type = T;
};

template <class Source>
struct SourceTraits {
  using Next = typename Awaited<decltype(std::declval<Source&>().next())>::type;
  using Expected = typename Next::value_type;
  using Item = typename Expected::value_type;
  using Error = typename Expected::error_type;
};

// Hands a read item back to a source that reuses its buffers (a WsStream whose instance
// recycles); any other source simply drops it.
template <class Source, class Item>
void recycle_item(Source& source, Item&& item) {
  if constexpr (requires { source.recycle(std::move(item)); }) source.recycle(std::move(item));
}

stream::ConnectionResult closed();
stream::ConnectionResult channel_closed();
stream::ConnectionResult refused(std::string reason);
void log_connected(std::string_view target);
void log_malformed(std::string_view target, std::string error);
void log_idle(std::string_view target, std::string_view message, stream::Duration limit);

}  // namespace stream_driver_detail

// The read loop, handed to `run_reading`.
using ReadLoop = std::function<Awaitable<stream::ConnectionResult>()>;

template <class Source, class Command>
struct StreamSpec {
  using Item = typename stream_driver_detail::SourceTraits<Source>::Item;
  using Error = typename stream_driver_detail::SourceTraits<Source>::Error;
  using Link = StreamLink<Command>;

  // The log target of "Connected" and of skipped frames (a literal).
  std::string_view log_target;
  // The address: opens the connection, which sends what arrives on the receiver.
  std::function<Awaitable<std::expected<Source, ErrorBox>>(Receiver<Command>)> connect;
  // The subscribe frames, sent in order once connected (empty: the address subscribes).
  std::vector<Command> subscribe;
  // The idle deadline (zero: kFallbackIdleLimit).
  stream::Duration idle_limit{};
  // The idle warning: its text and its log target (empty: `log_target`).
  std::string_view idle_message = kDefaultIdleMessage;
  std::string_view idle_log_target;
  // Turn the stream's status Live once subscribed (kinds that publish their own status, like
  // an order book or a best offer, leave it).
  bool mark_live = false;
  // After "Connected", before the first read (none: read at once).
  std::function<FrameStep(Link&)> on_connected;
  // One item of the connection.
  std::function<FrameStep(Item&, Link&)> read;
  // How a decoded error item is met (none: default_error_step).
  std::function<ErrorStep(const Error&)> classify;
  // Runs the read loop (none: the loop alone). Its result is the connection's.
  std::function<Awaitable<stream::ConnectionResult>(ReadLoop)> run_reading;
  // Sees how the read loop ended by itself (not an idle timeout), before the connection is
  // dropped.
  std::function<void(const stream::ConnectionResult&, Link&)> on_end;
};

namespace stream_driver_detail {

// Runs a step that a hook asked for; an error ends the connection.
inline Awaitable<std::optional<stream::ConnectionResult>> settle(FrameStep step) {
  if (auto& end = step.ending()) co_return std::move(*end);
  if (auto& work = step.step()) {
    auto running = std::move(*work);
    auto result = co_await std::move(running);
    if (!result) co_return std::move(result);
  }
  co_return std::nullopt;
}

template <class Source, class Command>
Awaitable<stream::ConnectionResult> read_items(StreamSpec<Source, Command>* spec, Source* source,
                                               StreamLink<Command>* link,
                                               stream::IdleWatch* watch) {
  using Error = typename StreamSpec<Source, Command>::Error;
  for (;;) {
    auto next = source->next();
    auto item = co_await std::move(next);
    if (!item) co_return closed();
    if (!item->has_value()) {
      Error& error = item->error();
      const ErrorStep verdict = spec->classify ? spec->classify(error) : default_error_step(error);
      if (verdict == ErrorStep::Skip) {
        watch->touch();  // a frame did arrive
        log_malformed(spec->log_target, error.to_string());
        continue;
      }
      if (verdict == ErrorStep::Refused) co_return refused(error.to_string());
      co_return std::unexpected(ErrorBox(std::move(error)));
    }
    watch->touch();
    FrameStep step = spec->read(**item, *link);
    if (step.reads_on()) {
      // (Only then: a step still to run may hold on to the item.)
      recycle_item(*source, std::move(**item));
      continue;
    }
    auto settling = settle(std::move(step));
    auto settled = co_await std::move(settling);
    if (settled) co_return std::move(*settled);
  }
}

template <class Source, class Command>
Awaitable<stream::ConnectionResult> read_and_report(StreamSpec<Source, Command>* spec,
                                                    Source* source, StreamLink<Command>* link,
                                                    stream::IdleWatch* watch) {
  auto reading = read_items(spec, source, link, watch);
  auto result = co_await std::move(reading);
  if (spec->on_end) spec->on_end(result, *link);
  co_return result;
}

}  // namespace stream_driver_detail

// One connection of the stream, to its end (see the top of this file). Never ends with
// success while the exchange keeps the connection; the runner reconnects after each end.
template <class Source, class Command>
Awaitable<stream::ConnectionResult> run_stream_connection(StreamSpec<Source, Command> spec,
                                                          stream::StreamCells cells,
                                                          stream::StreamEnv env) {
  namespace detail = stream_driver_detail;
  auto [commands, command_rx] = vantrell::channel<Command>();
  auto connecting = spec.connect(std::move(command_rx));
  auto connected = co_await std::move(connecting);
  if (!connected) co_return std::unexpected(std::move(connected.error()));
  for (const Command& command : spec.subscribe) {
    if (!commands.send(command)) co_return detail::channel_closed();
  }
  detail::log_connected(spec.log_target);
  if (spec.mark_live) stream::set_stream_status(cells, stream::StreamStatus::Live);

  StreamLink<Command> link(commands, cells, env);
  if (spec.on_connected) {
    auto settling = detail::settle(spec.on_connected(link));
    auto settled = co_await std::move(settling);
    if (settled) co_return std::move(*settled);
  }

  const stream::Duration limit =
      spec.idle_limit > stream::Duration::zero() ? spec.idle_limit : kFallbackIdleLimit;
  stream::IdleWatch watch(env, limit);
  link.watch_with(&watch);
  ReadLoop loop = [s = &spec, src = &*connected, l = &link, w = &watch] {
    return detail::read_and_report(s, src, l, w);
  };
  auto reading = spec.run_reading ? spec.run_reading(loop) : loop();
  auto watched = stream::run_with_idle_deadline(watch, std::move(reading));
  stream::ConnectionResult result = co_await std::move(watched);
  if (!result && result.error().is<stream::IdleTimeout>()) {
    detail::log_idle(spec.idle_log_target.empty() ? spec.log_target : spec.idle_log_target,
                     spec.idle_message, limit);
  }
  co_return result;
}

// A connector's connect, its error boxed for StreamSpec::connect.
template <class Source, class E>
Awaitable<std::expected<Source, ErrorBox>> box_connect(
    Awaitable<std::expected<Source, E>> connect) {
  auto connected = co_await std::move(connect);
  if (!connected) co_return std::unexpected(ErrorBox(std::move(connected.error())));
  co_return std::move(*connected);
}

}  // namespace vantrell::core::exchanges::common

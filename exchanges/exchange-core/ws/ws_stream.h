#pragma once
// The WebSocket connection of one exchange instance: WsConnection below, the instance's
// message reader, command writer and message handler above. Each exchange compiles its own
// instance by giving a small type:
//
//   struct BinanceMarketWs {
//     using Message = binance::WsMessage;        // read from every text frame
//     using Output = binance::PublicData;        // what the owner gets
//     using Error = BinanceConnectorError;       // the connector's error
//     using Command = binance::WsCommand;        // written as one JSON object per command
//     std::expected<Message, SerdeError> read(std::string_view text) const;   // optional:
//                                                // from_json<Message> by default
//     WsHandled<Output, Error> handle(Message&& m);  // skip, a value or an error
//     Error wrap(WsError e) const;               // the connector's WsConnection case
//     // optional: std::expected<std::string, E> write(const Command&) const  (default: JSON)
//     // optional: Awaitable<Command> prepare(Command) const  (e.g. sign as it leaves the queue)
//     // optional: std::expected<Message, E> read_binary(std::string_view) const  (Deliver mode)
//     // optional: void recycle(Output&&) const  (takes back a value its owner is done with,
//     //           to reuse its buffers for the next frame; WsStream::recycle hands it on)
//     // optional: static constexpr bool kBinaryCommands = true  (write() gives bytes sent as
//     //           binary frames: Protocol Buffers connections)
//   };
//
//   auto [tx, rx] = channel<BinanceMarketWs::Command>();
//   auto connecting = ws_connect_stream(std::move(instance), std::move(config), std::move(rx));
//   auto stream = co_await std::move(connecting);  // the connector's error: rx was dropped
//   while (auto item = co_await stream->next()) {  // a value or an error; none: ended
//     ...
//   }
//
// GCC 12: name the awaitable of a call that takes values with destructors (as above) before
// co_await; such an argument inside the co_await expression may be destroyed twice when an
// abort unwinds through it.
//
// A text frame that does not parse gives a Deserialization item, except the exact text "pong",
// which is dropped. write(), prepare() and read_binary() run on the connection's strand and
// must not touch state that handle() changes.
#include <concepts>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/async/async.h"
#include "base/log/log.h"
#include "base/serde/serde.h"
#include "exchanges/exchange-core/ws/ws_connection.h"

namespace vantrell::exchange_core {

// The handler's answer for one message.
struct WsSkip {};
template <class Output, class Error>
using WsHandled = std::variant<WsSkip, Output, Error>;

// The command type of an instance that sends nothing.
struct WsNoCommand {};

namespace ws_stream_detail {

template <class I>
concept HasRead = requires(const I& i, std::string_view t) {
  i.read(t);
};
template <class I>
concept HasReadBinary = requires(const I& i, std::string_view t) {
  i.read_binary(t);
};
template <class I>
concept HasWrite = requires(const I& i, const typename I::Command& c) {
  i.write(c);
};
template <class I>
concept HasPrepare = requires(const I& i, typename I::Command c) {
  i.prepare(std::move(c));
};

template <class I>
constexpr bool binary_commands() {
  if constexpr (requires { I::kBinaryCommands; }) {
    return I::kBinaryCommands;
  } else {
    return false;
  }
}

template <class I>
auto read_message(const I& instance, std::string_view text) {
  if constexpr (HasRead<I>) {
    return instance.read(text);
  } else {
    return from_json<typename I::Message>(text);
  }
}

template <class I>
std::expected<std::string, std::string> write_command(const I& instance,
                                                      const typename I::Command& command) {
  if constexpr (HasWrite<I>) {
    auto written = instance.write(command);
    if (!written) return std::unexpected(error_text(written.error()));
    return std::move(*written);
  } else {
    auto written = serde::write_json(serde::type_desc<typename I::Command>(), &command, false);
    if (!written) return std::unexpected(written.error().to_string());
    return std::move(*written);
  }
}

template <class I>
struct CommandSource {
  std::shared_ptr<const I> instance;
  Receiver<typename I::Command> commands;
};

template <class I>
Awaitable<std::optional<WsOutgoing>> pull_command(std::shared_ptr<CommandSource<I>> source) {
  for (;;) {
    std::optional<typename I::Command> command = co_await source->commands.recv();
    if (!command) co_return std::nullopt;
    if constexpr (HasPrepare<I>) {
      auto preparing = source->instance->prepare(std::move(*command));
      typename I::Command prepared = co_await std::move(preparing);
      command.emplace(std::move(prepared));
    }
    auto text = write_command(*source->instance, *command);
    if (!text) {
      VLOG_WARN(kWsLogTarget, "Failed to serialize command", kv("error", text.error()));
      continue;
    }
    co_return WsOutgoing{std::move(*text), binary_commands<I>()};
  }
}

}  // namespace ws_stream_detail

template <class Instance>
class WsStream {
 public:
  using Output = typename Instance::Output;
  using Error = typename Instance::Error;
  using Item = std::expected<Output, Error>;

  WsStream(std::shared_ptr<Instance> instance, WsConnection connection)
      : instance_(std::move(instance)), connection_(std::move(connection)) {}

  // The next value or error for the owner; none once the connection has ended.
  Awaitable<std::optional<Item>> next() {
    for (;;) {
      std::optional<WsItem> raw = co_await connection_.next();
      if (!raw) co_return std::nullopt;
      if (!raw->has_value()) {
        Error wrapped = instance_->wrap(std::move(raw->error()));
        co_return std::optional<Item>(std::in_place, std::unexpect, std::move(wrapped));
      }
      WsFrame& frame = **raw;
      std::optional<Item> handled = frame.binary ? read_binary(frame.data) : read_text(frame.data);
      if (handled) co_return handled;
    }
  }

  // Gives back a value the owner is done with: an instance that reuses buffers keeps them
  // for the next frame; otherwise the value is dropped.
  void recycle(Output&& value) {
    if constexpr (requires(const Instance& i) { i.recycle(std::move(value)); }) {
      std::as_const(*instance_).recycle(std::move(value));
    }
  }

  WsConnection& connection() { return connection_; }
  Instance& instance() { return *instance_; }

 private:
  std::optional<Item> deliver(typename Instance::Message&& message) {
    auto result = instance_->handle(std::move(message));
    if (std::holds_alternative<Output>(result)) {
      return Item(std::in_place, std::move(std::get<Output>(result)));
    }
    if (std::holds_alternative<Error>(result)) {
      return Item(std::unexpect, std::move(std::get<Error>(result)));
    }
    return std::nullopt;
  }

  std::optional<Item> read_text(const std::string& text) {
    auto message = ws_stream_detail::read_message(std::as_const(*instance_), text);
    if (message) return deliver(std::move(*message));
    if (text == "pong") return std::nullopt;
    WsError error =
        ws_error::Deserialization{ErrorBox(TextError{error_text(message.error())}), text};
    return Item(std::unexpect, instance_->wrap(std::move(error)));
  }

  std::optional<Item> read_binary(const std::string& bytes) {
    if constexpr (ws_stream_detail::HasReadBinary<Instance>) {
      auto message = std::as_const(*instance_).read_binary(bytes);
      if (message) return deliver(std::move(*message));
      WsError error = ws_error::ProtobufDecode{error_text(message.error())};
      return Item(std::unexpect, instance_->wrap(std::move(error)));
    } else {
      return std::nullopt;
    }
  }

  std::shared_ptr<Instance> instance_;
  WsConnection connection_;
};

// Connects and gives the instance's stream; on failure the command receiver is dropped (the
// owner's later sends fail) and the error is the instance's wrap of the WsError.
template <class Instance>
Awaitable<std::expected<WsStream<Instance>, typename Instance::Error>> ws_connect_stream(
    Instance instance, WsConfig config, Receiver<typename Instance::Command> commands) {
  auto shared = std::make_shared<Instance>(std::move(instance));
  auto source = std::make_shared<ws_stream_detail::CommandSource<Instance>>();
  source->instance = shared;
  source->commands = std::move(commands);
  WsCommandPuller puller = [source]() { return ws_stream_detail::pull_command<Instance>(source); };
  source.reset();
  auto connecting = WsConnection::connect(std::move(config), std::move(puller));
  auto connected = co_await std::move(connecting);
  if (!connected) {
    typename Instance::Error wrapped = shared->wrap(std::move(connected.error()));
    co_return std::unexpected(std::move(wrapped));
  }
  co_return WsStream<Instance>(std::move(shared), std::move(*connected));
}

// The second form: no command source, so nothing is written but pongs and keep-alives.
template <class Instance>
Awaitable<std::expected<WsStream<Instance>, typename Instance::Error>> ws_connect_stream(
    Instance instance, WsConfig config) {
  auto shared = std::make_shared<Instance>(std::move(instance));
  auto connecting = WsConnection::connect(std::move(config));
  auto connected = co_await std::move(connecting);
  if (!connected) {
    typename Instance::Error wrapped = shared->wrap(std::move(connected.error()));
    co_return std::unexpected(std::move(wrapped));
  }
  co_return WsStream<Instance>(std::move(shared), std::move(*connected));
}

}  // namespace vantrell::exchange_core

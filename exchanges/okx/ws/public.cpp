#include "exchanges/okx/ws/public.h"

#include "base/serde/json_string.h"
#include "base/serde/serde.h"
#include "exchanges/okx/rest/endpoints.h"

namespace vantrell::exchanges::okx {

std::expected<std::string, OkxError> write_subscribe_frame(
    std::string_view op, const std::vector<records::SubscribeArg>& args) {
  auto written = serde::write_json(serde::type_desc<std::vector<records::SubscribeArg>>(), &args,
                                   false);
  if (!written) return std::unexpected(OkxError(std::move(written.error())));
  std::string frame = R"({"op":)";
  serde::append_json_string(frame, op);
  frame += R"(,"args":)";
  frame += *written;
  frame += '}';
  return frame;
}

namespace {

template <class T>
std::expected<std::vector<T>, OkxError> data_list(const JsonValue& data) {
  auto list = from_json_value<std::vector<T>>(data);
  if (!list) return std::unexpected(OkxError(std::move(list.error())));
  return std::move(*list);
}

}  // namespace

exchange_core::WsHandled<PublicEvent, OkxError> public_event_of(records::WsEnvelope&& envelope) {
  if (envelope.event) {
    if (*envelope.event == "error") {
      return OkxError(okx_error::Okx{envelope.code.value_or(""), envelope.msg.value_or("")});
    }
    if (*envelope.event == "subscribe" && envelope.arg) {
      return PublicEvent(Subscribed{envelope.arg->channel, envelope.arg->inst_id});
    }
    return exchange_core::WsSkip{};
  }
  if (!envelope.arg) return exchange_core::WsSkip{};
  const std::string& channel = envelope.arg->channel;
  if (channel.starts_with("books") || channel == "bbo-tbt") {
    auto books = data_list<records::BooksData>(envelope.data);
    if (!books) return std::move(books.error());
    if (books->empty()) return exchange_core::WsSkip{};
    BookPush push{envelope.arg->inst_id, channel, std::move(books->front()),
                  envelope.action && *envelope.action == "update"};
    return PublicEvent(std::move(push));
  }
  if (channel == "trades") {
    auto trades = data_list<records::TradeData>(envelope.data);
    if (!trades) return std::move(trades.error());
    if (trades->empty()) return exchange_core::WsSkip{};
    return PublicEvent(TradesPush{envelope.arg->inst_id, std::move(*trades)});
  }
  if (channel.starts_with("candle")) {
    auto rows = data_list<std::vector<std::string>>(envelope.data);
    if (!rows) return std::move(rows.error());
    CandlePush push{envelope.arg->inst_id, channel.substr(6), {}};
    for (const auto& row : *rows) {
      if (auto candle = records::read_candle_row(row)) push.candles.push_back(*candle);
    }
    if (push.candles.empty()) return exchange_core::WsSkip{};
    return PublicEvent(std::move(push));
  }
  return exchange_core::WsSkip{};
}

exchange_core::WsHandled<PublicEvent, OkxError> OkxPublicWs::handle(Message&& message) const {
  return public_event_of(std::move(message));
}

std::expected<std::optional<PublicEvent>, OkxError> parse_public_message(std::string_view text) {
  auto envelope = from_json<records::WsEnvelope>(text);
  if (!envelope) return std::unexpected(OkxError(std::move(envelope.error())));
  auto handled = public_event_of(std::move(*envelope));
  if (auto* event = std::get_if<PublicEvent>(&handled)) return std::move(*event);
  if (auto* error = std::get_if<OkxError>(&handled)) return std::unexpected(std::move(*error));
  return std::nullopt;
}

Awaitable<std::expected<OkxPublicStream, OkxError>> okx_public_connect(
    std::string url, std::shared_ptr<exchange_core::ProxyProvider> proxy,
    Receiver<OkxWsCommand> commands, std::shared_ptr<std::atomic<std::uint64_t>> rtt_slot) {
  auto parsed = exchange_core::Url::parse(url);
  if (!parsed) co_return std::unexpected(OkxError(parsed.error()));
  exchange_core::WsConfig config;
  config.url = std::move(url);
  config.proxy = std::move(proxy);
  config.ca_file = okx_endpoints().ws_ca_file;
  if (rtt_slot) {
    config.rtt_slot = std::move(rtt_slot);
    config.ping_frame_interval = std::chrono::seconds(3);
  }
  config = exchange_core::set_json_ping(
      std::move(config), [] { return exchange_core::WsPingMessage::text("ping"); },
      kOkxPingInterval);
  OkxPublicWs instance;
  auto connecting = exchange_core::ws_connect_stream(std::move(instance), std::move(config),
                                                     std::move(commands));
  co_return co_await std::move(connecting);
}

}  // namespace vantrell::exchanges::okx

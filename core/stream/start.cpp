#include "core/stream/start.h"

#include <fmt/format.h>

#include "base/async/async.h"
#include "base/log/log.h"
#include "core/stream/span_task.h"

namespace vantrell::core::stream {

TaskHandle<void> start_stream_task(std::shared_ptr<StreamKind> kind, StreamCells cells,
                                   RetryPolicy policy, std::string_view exchange_text,
                                   StreamEnv env, Runtime* runtime) {
  Span span = VSPAN_INFO(kStreamLogTarget, "WebSocket stream",
                         kv("stream_type", kind->stream_type()), kv("exchange", exchange_text));
  record_stream_span_fields(span, kind->span_fields());
  Runtime& rt = runtime != nullptr ? *runtime : vantrell::detail::current_runtime();
  auto body = WsStreamRunner::run(std::move(kind), std::move(cells), policy, std::move(env), span);
  return spawn_in_span(rt, std::move(span), std::move(body));
}

std::string_view to_string(ProxyKind kind) {
  return kind == ProxyKind::Socks5 ? "SOCKS5" : "HTTP";
}

namespace {

// Byte offsets of the UTF-8 characters of `text` (a stray byte counts as one character).
std::vector<std::size_t> char_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80 || starts.empty()) starts.push_back(i);
  }
  return starts;
}

std::string describe_with(const market::Exchange& exchange, const std::string& key,
                          const ProxySource& proxy) {
  std::string text = fmt::format("{}, API: {}", exchange_text(exchange), key);
  if (proxy) {
    if (auto endpoint = proxy()) text += fmt::format(", proxy: {}", endpoint->text);
  }
  return text;
}

}  // namespace

std::string abbreviate_key(std::string_view key) {
  const auto starts = char_starts(key);
  if (starts.size() <= 10) return std::string(key);
  const std::size_t head_end = starts[4];
  const std::size_t tail_begin = starts[starts.size() - 4];
  return fmt::format("{}...{}", key.substr(0, head_end), key.substr(tail_begin));
}

std::string log_safe_key(std::string_view key) {
  const auto starts = char_starts(key);
  if (starts.size() <= 4) return "...";
  return fmt::format("{}...", key.substr(0, starts[4]));
}

std::string exchange_text(const market::Exchange& exchange) {
  return fmt::format("{} {}", market::to_string(exchange.name),
                     market::to_string(exchange.market_type));
}

std::string describe_account_connection(const market::Exchange& exchange, std::string_view api_key,
                                        const ProxySource& proxy) {
  return describe_with(exchange, abbreviate_key(api_key), proxy);
}

std::string describe_account_connection_for_log(const market::Exchange& exchange,
                                                std::string_view api_key,
                                                const ProxySource& proxy) {
  return describe_with(exchange, log_safe_key(api_key), proxy);
}

SpanFields stream_context_symbol_proxy(std::string_view symbol, const ProxySource& proxy) {
  SpanFields fields = proxy_context_fields(proxy);
  fields.emplace("symbol", std::string(symbol));
  return fields;
}

SpanFields proxy_context_fields(const ProxySource& proxy) {
  SpanFields fields;
  if (proxy) {
    if (auto endpoint = proxy()) {
      fields.emplace("proxy", fmt::format("{} {}", to_string(endpoint->kind), endpoint->text));
    }
  }
  return fields;
}

}  // namespace vantrell::core::stream

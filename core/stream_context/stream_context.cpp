#include "core/stream_context/stream_context.h"

#include <utility>

#include "core/proxy/redact.h"

namespace vantrell::core::stream_context {

namespace {

StreamContext with_symbol(const StreamContextParams& params) {
  StreamContext context;
  context.emplace("symbol", params.symbol);
  return context;
}

void add_time_frame(StreamContext& context, const StreamContextParams& params, const char* key) {
  if (params.time_frame) context.emplace(key, params.time_frame->to_string());
}

void add_proxy(StreamContext& context, const StreamContextParams& params) {
  if (!params.proxy) return;
  if (auto current = params.proxy->current_proxy()) {
    context.emplace("proxy", proxy::proxy_log_text(*current));
  }
}

}  // namespace

StreamContext stream_context_symbol_proxy(const StreamContextParams& params) {
  StreamContext context = with_symbol(params);
  add_proxy(context, params);
  return context;
}

StreamContext stream_context_symbol_interval_proxy(const StreamContextParams& params) {
  StreamContext context = with_symbol(params);
  add_time_frame(context, params, "interval");
  add_proxy(context, params);
  return context;
}

StreamContext stream_context_symbol_tf_proxy(const StreamContextParams& params) {
  StreamContext context = with_symbol(params);
  add_time_frame(context, params, "tf");
  add_proxy(context, params);
  return context;
}

void record_span_fields(const Span& span, StreamContext&& context) {
  StreamContext taken = std::move(context);
  context.clear();
  stream::record_stream_span_fields(span, taken);
}

std::function<stream::SpanFields()> span_fields_of(StreamContextParams params,
                                                   StreamContextBuilder builder) {
  return [params = std::move(params), builder] { return builder(params); };
}

stream::ProxySource proxy_source(std::shared_ptr<exchange_core::ProxyProvider> provider) {
  return [provider = std::move(provider)]() -> std::optional<stream::ProxyEndpoint> {
    if (!provider) return std::nullopt;
    auto current = provider->current_proxy();
    if (!current) return std::nullopt;
    stream::ProxyEndpoint endpoint;
    endpoint.kind = current->kind == exchange_core::ProxyKind::Socks5 ? stream::ProxyKind::Socks5
                                                                      : stream::ProxyKind::Http;
    endpoint.text = proxy::strip_proxy_userinfo(current->address);
    return endpoint;
  };
}

}  // namespace vantrell::core::stream_context

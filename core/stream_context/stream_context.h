#pragma once
// The span context of a stream: the "WebSocket stream" span's fields that only the stream's
// set-up knows. A builder turns the stream's parameters into a map of field name to text; the
// runner records it into the span at the start and again before every connection attempt, so
// after a reconnect through another proxy the log lines show the proxy in use.
//
//   StreamContextParams params{.symbol = "BTC_USDT", .time_frame = tf, .proxy = provider};
//   kind_fns.span_fields = span_fields_of(params, stream_context_symbol_interval_proxy);
//
// The "proxy" entry is "{HTTP|SOCKS5} {address}" with any "user:password@" taken out of the
// address; it is present only while a proxy is in use. "interval" and "tf" are not fields of
// the stream span, so recording skips them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/log/span.h"
#include "core/market/time_frame.h"
#include "core/stream/runner.h"
#include "core/stream/start.h"
#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::core::stream_context {

// Field name ("symbol", "interval", "tf", "proxy") to text; each key at most once.
using StreamContext = stream::SpanFields;

// What the builders read of a stream's parameters.
struct StreamContextParams {
  std::string symbol;                                   // as the set-up passed it
  std::optional<market::TimeFrame> time_frame;          // candle streams
  std::shared_ptr<exchange_core::ProxyProvider> proxy;  // asked once per build
};

// "symbol" and "proxy" (order book, trades, some charts and tickers).
StreamContext stream_context_symbol_proxy(const StreamContextParams& params);
// "symbol", "interval" (the time frame's short text) and "proxy": Gate candles.
StreamContext stream_context_symbol_interval_proxy(const StreamContextParams& params);
// "symbol", "tf" and "proxy": Toobit and CoinEx charts.
StreamContext stream_context_symbol_tf_proxy(const StreamContextParams& params);

// Records each entry whose name the stream span declares; the map is consumed.
void record_span_fields(const Span& span, StreamContext&& context);

using StreamContextBuilder = StreamContext (*)(const StreamContextParams&);
// The span-field source a stream kind gives the runner: the builder over a copy of `params`.
std::function<stream::SpanFields()> span_fields_of(StreamContextParams params,
                                                   StreamContextBuilder builder);

// The provider as the stream texts ask it: the proxy's kind and its address without user info
// (none while connections go direct). A null provider always answers none.
stream::ProxySource proxy_source(std::shared_ptr<exchange_core::ProxyProvider> provider);

}  // namespace vantrell::core::stream_context

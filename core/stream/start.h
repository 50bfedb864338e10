#pragma once
// The start step of every stream: fresh cells, the "WebSocket stream" span, a WsStreamRunner
// task spawned inside that span, and the StreamHandle the starter keeps. Dropping the handle
// stops the stream (from any thread): the task is aborted at its next wait, silently, and the
// cells are released afterwards; holders of clones keep reading the last published state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/async/task_handle.h"
#include "core/market/exchange.h"
#include "core/stream/control.h"
#include "core/stream/env.h"
#include "core/stream/retry_policy.h"
#include "core/stream/runner.h"

namespace vantrell {
class Runtime;
}

namespace vantrell::core::stream {

template <class T>
class StreamHandle {
 public:
  StreamHandle() = default;
  StreamHandle(StreamControl<T> control, TaskHandle<void> task)
      : control_(std::move(control)), task_(std::move(task)) {}
  // A handle of cells that no task feeds (an interface default that starts nothing).
  static StreamHandle without_task(StreamControl<T> control) {
    return StreamHandle(std::move(control), TaskHandle<void>());
  }

  StreamHandle(StreamHandle&&) noexcept = default;
  StreamHandle& operator=(StreamHandle&& other) noexcept {
    if (this != &other) {
      task_ = std::move(other.task_);  // aborts the task this handle held
      control_ = std::move(other.control_);
    }
    return *this;
  }
  StreamHandle(const StreamHandle&) = delete;
  StreamHandle& operator=(const StreamHandle&) = delete;
  // Members go in reverse order: the task is aborted first, then the cells are released.
  ~StreamHandle() = default;

  const StreamControl<T>& control() const { return control_; }
  bool has_task() const { return task_.valid(); }
  bool is_finished() const { return task_.is_finished(); }
  void abort() const { task_.abort(); }

 private:
  StreamControl<T> control_;
  TaskHandle<void> task_;
};

// The erased start step: builds the span "WebSocket stream" (stream_type = the kind's name,
// exchange = `exchange_text`), records the kind's span fields into it and spawns the runner
// wrapped in the span on `runtime` (the current runtime when null; without one the program
// stops: a broken invariant).
TaskHandle<void> start_stream_task(std::shared_ptr<StreamKind> kind, StreamCells cells,
                                   RetryPolicy policy, std::string_view exchange_text,
                                   StreamEnv env = StreamEnv::system(), Runtime* runtime = nullptr);

template <class T>
StreamHandle<T> start_stream(std::shared_ptr<StreamKind> kind, StreamControl<T> control,
                             RetryPolicy policy, std::string_view exchange_text,
                             StreamEnv env = StreamEnv::system(), Runtime* runtime = nullptr) {
  auto task = start_stream_task(std::move(kind), control.cells(), policy, exchange_text,
                                std::move(env), runtime);
  return StreamHandle<T>(std::move(control), std::move(task));
}

// ---- Texts that describe a stream ---------------------------------------------------------

enum class ProxyKind { Http, Socks5 };
std::string_view to_string(ProxyKind kind);  // "HTTP", "SOCKS5"

// The proxy a connection currently uses: its kind and the text descriptions show.
struct ProxyEndpoint {
  ProxyKind kind = ProxyKind::Http;
  std::string text;
};

// Asked each time: the proxy the adapter's connections use now, or none for a direct route.
using ProxySource = std::function<std::optional<ProxyEndpoint>()>;

// A key of at most 10 characters unchanged, a longer one as its first 4 characters, "..." and
// its last 4 (characters, not bytes).
std::string abbreviate_key(std::string_view key);
// The form a key may take in logs: its first 4 characters and "..." (a key of at most 4
// characters as "...").
std::string log_safe_key(std::string_view key);

// "{exchange}, API: {abbreviated key}" plus ", proxy: {endpoint}" while a proxy is in use:
// the description of an account connection in notices.
std::string describe_account_connection(const market::Exchange& exchange, std::string_view api_key,
                                        const ProxySource& proxy);
// The same with log_safe_key: the `exchange` span field of the account streams, which reaches
// log files and telemetry.
std::string describe_account_connection_for_log(const market::Exchange& exchange,
                                                std::string_view api_key, const ProxySource& proxy);

// "{name} {market}" ("Binance Spot"): the exchange text of market streams.
std::string exchange_text(const market::Exchange& exchange);

// Span fields of the order-book and trades streams: "symbol", and "proxy" = "{kind} {text}"
// while a proxy is in use.
SpanFields stream_context_symbol_proxy(std::string_view symbol, const ProxySource& proxy);
// Span fields of the adapter-wide ticker streams: "proxy" alone, while a proxy is in use.
SpanFields proxy_context_fields(const ProxySource& proxy);

}  // namespace vantrell::core::stream

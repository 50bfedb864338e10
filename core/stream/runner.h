#pragma once
// WsStreamRunner: the reconnecting task behind every stream of every exchange. It speaks no
// exchange protocol: it repeatedly asks the stream kind for one connection (connect,
// subscribe, read and publish until the connection ends) and runs it. A connection that ends
// without error ends the task. A failed one marks the stream Stale, tells the user where the
// kind asks for it (account streams), waits a growing, jittered delay and connects again.
// The owner stops the stream by dropping its StreamHandle, which aborts the task at whichever
// wait it is in: the start spread, the connection's own waits or the back-off. An abort is
// silent: nothing is marked, logged or notified.
//
// Account streams announce a loss at every failed connection ("{} — disconnected") and,
// once a loss was announced, the restoration when a later connection brings the stream Live
// again ("{} — reconnected").
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/async/async.h"
#include "base/error/error.h"
#include "base/log/span.h"
#include "core/stream/control.h"
#include "core/stream/env.h"
#include "core/stream/retry_policy.h"

namespace vantrell::core::stream {

inline constexpr const char* kStreamLogTarget = "vantrell_core::exchanges::types::ws";

// How one connection ended: success (an orderly end, which ends the stream) or an error whose
// display text the runner logs.
using ConnectionResult = std::expected<void, ErrorBox>;

// Field name to text, recorded into the stream's span before every connection.
using SpanFields = std::map<std::string, std::string>;

// What a stream kind supplies to the runner. The kind holds its captured context (symbol,
// credentials, clients, typed clones of its cells) for all its attempts.
class StreamKind {
 public:
  virtual ~StreamKind() = default;
  // The display name: the span's stream_type and the name in notices ("User data").
  virtual std::string_view stream_type() const = 0;
  // "symbol" and "proxy" for market streams; empty for account streams.
  virtual SpanFields span_fields() const { return {}; }
  // Builds one connection and runs it to its end. Waits here must let an abort through
  // (see "Aborts are silent" in base/async/async.h).
  virtual Awaitable<ConnectionResult> run_connection(const StreamCells& control,
                                                     const StreamEnv& env) = 0;
  // One line describing the connection for notices (built only when needed).
  virtual std::string describe() const = 0;
  // Whether the user is told of loss and restoration (account streams only).
  virtual bool notifies() const { return false; }
};

// A kind made of functions. `run_connection` is called once per attempt; when it is a
// coroutine lambda, its captures live in this kind, which outlives every attempt.
struct StreamKindFns {
  std::string stream_type;
  std::function<SpanFields()> span_fields;
  std::function<Awaitable<ConnectionResult>(const StreamCells&, const StreamEnv&)> run_connection;
  std::function<std::string()> describe;
  bool notifies = false;
};
std::shared_ptr<StreamKind> make_stream_kind(StreamKindFns fns);

// The span fields a stream's span declares; record_stream_span_fields ignores any other name.
inline constexpr std::string_view kStreamSpanFieldNames[] = {"stream_type", "exchange", "proxy",
                                                             "symbol"};
// Records the entries whose name is a declared field of the stream span; others are ignored.
void record_stream_span_fields(const Span& span, const SpanFields& fields);

class WsStreamRunner {
 public:
  // Runs the loop until a connection ends without error. Never returns an error. `span` is
  // the stream's span, which the caller wraps the task in (see span_task.h); the runner
  // records the kind's span fields into it before every connection.
  static Awaitable<void> run(std::shared_ptr<StreamKind> kind, StreamCells control,
                             RetryPolicy policy, StreamEnv env, Span span);
};

}  // namespace vantrell::core::stream

#include "core/stream/runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <exception>

#include "base/log/log.h"
#include "core/stream/recent_events.h"

namespace vantrell::core::stream {

namespace {

constexpr const char* kLogTarget = kStreamLogTarget;

class FnStreamKind final : public StreamKind {
 public:
  explicit FnStreamKind(StreamKindFns fns) : fns_(std::move(fns)) {}
  std::string_view stream_type() const override { return fns_.stream_type; }
  SpanFields span_fields() const override {
    return fns_.span_fields ? fns_.span_fields() : SpanFields{};
  }
  Awaitable<ConnectionResult> run_connection(const StreamCells& control,
                                             const StreamEnv& env) override {
    return fns_.run_connection(control, env);
  }
  std::string describe() const override { return fns_.describe ? fns_.describe() : ""; }
  bool notifies() const override { return fns_.notifies; }

 private:
  StreamKindFns fns_;
};

// What the runner shares with the slot's live listener.
struct Notices {
  std::weak_ptr<StreamKind> kind;
  StreamEnv env;
  std::atomic<bool> loss_announced{false};
};

void announce_loss(StreamKind& kind, const StreamEnv& env) {
  env.play(StreamSound::WsDisconnected);
  record_stream_event(kStreamEventLost, fmt::format("{} — disconnected", kind.describe()),
                      fmt::format("{} stream lost", kind.stream_type()));
}

void announce_restored(StreamKind& kind, const StreamEnv& env) {
  env.play(StreamSound::WsReconnected);
  record_stream_event(kStreamEventRestored, fmt::format("{} — reconnected", kind.describe()),
                      fmt::format("{} stream restored", kind.stream_type()));
}

// Removes the live listener when the runner ends, however it ends (an abort included).
struct ListenerGuard {
  std::shared_ptr<StreamSlotBase> slot;
  ~ListenerGuard() {
    if (slot) slot->set_live_listener(nullptr);
  }
};

// A connection that throws (other than an abort) is a failed connection, not a dead task.
Awaitable<ConnectionResult> run_guarded(StreamKind& kind, const StreamCells& control,
                                        const StreamEnv& env) {
  try {
    co_return co_await kind.run_connection(control, env);
  } catch (const std::exception& e) {
    if (is_aborted(e)) throw;
    co_return std::unexpected(ErrorBox::from_text(e.what()));
  }
}

}  // namespace

std::shared_ptr<StreamKind> make_stream_kind(StreamKindFns fns) {
  return std::make_shared<FnStreamKind>(std::move(fns));
}

void record_stream_span_fields(const Span& span, const SpanFields& fields) {
  for (const auto& [name, value] : fields) {
    const bool declared =
        std::find(std::begin(kStreamSpanFieldNames), std::end(kStreamSpanFieldNames), name) !=
        std::end(kStreamSpanFieldNames);
    if (declared) span.record(kv(name, value));
  }
}

Awaitable<void> WsStreamRunner::run(std::shared_ptr<StreamKind> kind, StreamCells control,
                                    RetryPolicy policy, StreamEnv env, Span span) {
  Duration current_delay = policy.initial_delay;
  std::uint32_t consecutive_failures = 0;
  bool first_attempt = true;

  std::shared_ptr<Notices> notices;
  ListenerGuard listener_guard;
  if (kind->notifies()) {
    notices = std::make_shared<Notices>();
    notices->kind = kind;
    notices->env = env;
    // The listener runs on the connection's side (inside this task) when it brings the stream
    // Live; it holds the kind weakly, since the kind's context holds the slot.
    control.slot->set_live_listener([weak = std::weak_ptr<Notices>(notices)] {
      auto n = weak.lock();
      if (!n || !n->loss_announced.exchange(false)) return;
      if (auto k = n->kind.lock()) announce_restored(*k, n->env);
    });
    listener_guard.slot = control.slot;
  }

  for (;;) {
    record_stream_span_fields(span, kind->span_fields());

    if (first_attempt && policy.start_spread > Duration::zero()) {
      const double spread = env.random->random_jitter(duration_secs(policy.start_spread));
      co_await env.sleep(from_secs(spread));
    }
    first_attempt = false;

    const MonotonicInstant attempt_start = env.now();
    {
      auto guard = control.slot->lock_base();
      control.attempts->fetch_add(1, std::memory_order_acq_rel);
    }

    ConnectionResult result = co_await run_guarded(*kind, control, env);
    if (result) {
      VLOG_INFO(kLogTarget, "Stream completed successfully");
      co_return;
    }
    // An abort that arrived while the connection was ending is still an abort: no failure path.
    co_await this_task::throw_if_aborted();

    control.mark_stale_and_notify();
    if (notices) {
      announce_loss(*kind, env);
      notices->loss_announced = true;
    }

    const MonotonicInstant ended = env.now();
    const Duration duration =
        ended > attempt_start ? Duration(ended - attempt_start) : Duration::zero();
    ++consecutive_failures;
    if (duration >= policy.stable_after) {
      current_delay = policy.initial_delay;
      consecutive_failures = 1;
      VLOG_INFO(kLogTarget, "Connection was stable, resetting retry delay",
                kv("connection_duration_secs", whole_secs(duration)));
    } else {
      current_delay = next_delay(current_delay, policy);
    }

    VLOG_ERROR(kLogTarget, "Connection failed", kv("error", result.error().to_string()),
               kv("connection_duration_secs", whole_secs(duration)),
               kv("consecutive_failures", consecutive_failures));

    Duration wait = current_delay;
    if (policy.jitter_enabled) {
      const double u = env.random->random_between(-policy.jitter, policy.jitter);
      wait = jittered_wait(current_delay, u, policy);
    }
    VLOG_INFO(kLogTarget, "Reconnecting after delay", kv("delay_secs", whole_secs(wait)),
              kv("consecutive_failures", consecutive_failures));
    co_await env.sleep(wait);
  }
}

}  // namespace vantrell::core::stream

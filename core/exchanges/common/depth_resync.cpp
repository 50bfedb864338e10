#include "core/exchanges/common/depth_resync.h"

#include <utility>

#include "base/async/select.h"
#include "base/log/log.h"
#include "core/stream/connection_errors.h"
#include "core/stream/span_task.h"

namespace vantrell::core::exchanges::common {

namespace {

using Event = DepthResync::Event;

Awaitable<void> fetch_task(DepthSnapshotFetch fetch, Sender<Event> tx,
                           [[maybe_unused]] FetchHold hold, stream::StreamEnv env,
                           stream::Duration cooldown) {
  // `hold` lives in the task's frame: the gate is held until the task ends.
  auto fetching = fetch();
  auto snapshot = co_await std::move(fetching);
  if (snapshot) {
    DepthSnapshotEvent event{std::move(*snapshot)};
    (void)tx.send(Event(std::move(event)));
  } else {
    DepthSnapshotFailed event{snapshot.error().to_string()};
    (void)tx.send(Event(std::move(event)));
  }
  co_await env.sleep(cooldown);
}

Awaitable<void> retry_task(Sender<Event> tx, stream::StreamEnv env, stream::Duration wait) {
  co_await env.sleep(wait);
  (void)tx.send(Event(DepthResync::FetchRetry{}));
}

// The first of two racing bodies to end decides; the other is cancelled.
Awaitable<stream::ConnectionResult> first_of(Awaitable<stream::ConnectionResult> a,
                                             Awaitable<stream::ConnectionResult> b) {
  auto racing = select(std::move(a), std::move(b));
  auto raced = co_await std::move(racing);
  if (raced.index() == 0) co_return std::move(std::get<0>(raced));
  co_return std::move(std::get<1>(raced));
}

}  // namespace

FetchHold::FetchHold(std::shared_ptr<FetchGate> gate) : gate_(std::move(gate)) {
  if (gate_) gate_->fetch_add(1, std::memory_order_acq_rel);
}

FetchHold::~FetchHold() {
  if (gate_) gate_->fetch_sub(1, std::memory_order_acq_rel);
}

DepthResync::DepthResync(DepthBookDriver driver, DepthSnapshotFetch fetch,
                         std::shared_ptr<FetchGate> in_flight, stream::Duration cooldown,
                         std::string_view log_target, std::function<Span()> updater_span)
    : driver_(std::move(driver)),
      fetch_(std::move(fetch)),
      in_flight_(std::move(in_flight)),
      cooldown_(cooldown),
      log_target_(log_target),
      updater_span_(std::move(updater_span)) {}

void DepthResync::start_fetch(bool updater, const Sender<Event>& tx, const stream::StreamEnv& env) {
  auto task = fetch_task(fetch_, tx, FetchHold(in_flight_), env, cooldown_);
  if (updater && updater_span_) {
    stream::spawn_in_span(updater_span_(), std::move(task)).detach();
  } else {
    spawn(std::move(task)).detach();
  }
}

void DepthResync::want(order_book::SyncAction action, const Sender<Event>& tx,
                       const stream::StreamEnv& env) {
  if (action != order_book::SyncAction::FetchSnapshot && !deferred_) return;
  if (in_flight_->load(std::memory_order_acquire) > 0) {
    // One fetch per cool-down: ask again once it is over.
    deferred_ = true;
    if (!retry_scheduled_) {
      retry_scheduled_ = true;
      spawn(retry_task(tx, env, cooldown_)).detach();
    }
    return;
  }
  deferred_ = false;
  start_fetch(true, tx, env);
}

void DepthResync::handle(Event event, const Sender<Event>& tx, const stream::StreamEnv& env) {
  if (auto* update = std::get_if<DepthUpdateEvent>(&event)) {
    want(driver_.on_update(std::move(update->message)), tx, env);
    updates_handled_.fetch_add(1, std::memory_order_acq_rel);
  } else if (auto* snapshot = std::get_if<DepthSnapshotEvent>(&event)) {
    VLOG_EVENT_DYN(LogLevel::Info, log_target_, "Received snapshot, draining buffer",
                   kv("bids", snapshot->message.bids.size()),
                   kv("asks", snapshot->message.asks.size()), kv("buffered", driver_.buffered()));
    want(driver_.on_snapshot(snapshot->message), tx, env);
  } else if (auto* failure = std::get_if<DepthSnapshotFailed>(&event)) {
    want(driver_.on_snapshot_failed(failure->error), tx, env);
  } else {
    retry_scheduled_ = false;
    want(order_book::SyncAction::None, tx, env);
  }
}

Awaitable<stream::ConnectionResult> DepthResync::apply_events(Receiver<Event> events,
                                                              Sender<Event> tx,
                                                              stream::StreamEnv env) {
  for (;;) {
    auto receiving = events.recv();
    auto event = co_await std::move(receiving);
    if (!event) co_return std::unexpected(ErrorBox(stream::ConnectionClosed{}));
    handle(std::move(*event), tx, env);
  }
}

Awaitable<stream::ConnectionResult> DepthResync::run(Reader reader, stream::StreamEnv env,
                                                     std::function<void()> on_live) {
  // A stale book turns live again (or the template is placed); the sync restarts and asks for
  // the snapshot of this connection, which does not wait for a running cool-down.
  deferred_ = false;
  retry_scheduled_ = false;
  const order_book::SyncAction first = driver_.on_connected();
  driver_.control().raise_status_changed();
  if (on_live) on_live();

  auto [tx, rx] = vantrell::channel<Event>();
  if (first == order_book::SyncAction::FetchSnapshot) start_fetch(false, tx, env);
  auto reading = reader(tx);
  auto applying = apply_events(std::move(rx), tx, env);
  co_return co_await first_of(std::move(reading), std::move(applying));
}

}  // namespace vantrell::core::exchanges::common

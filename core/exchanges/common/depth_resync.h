#pragma once
// The connection loop of every exchange's order-book stream, over the DepthBookDriver: the
// connection's reader pushes depth updates into one channel, snapshot fetches answer into the
// same channel, and the loop hands each event to the driver in arrival order (so the driver
// is only ever touched by one task).
//
// Snapshot fetches of a subscription go one at a time and one per cool-down: `in_flight`
// counts the fetches that are running or cooling down (each holds it until `cooldown` after
// it ends, so one fetch ending never clears another's hold). The fetch at connect starts
// whatever the cool-down; a gap found while the cool-down runs, or a failed fetch, is fetched
// again once it is over (the driver keeps every update after the gap meanwhile). The exchange
// gives its snapshot fetch and its reader; its sequence rule is the driver's SyncPolicy.
//
//   DepthResync resync(driver_of_the_subscription, fetch, in_flight, cooldown, log_target);
//   // per connection, once subscribed:
//   co_return co_await resync.run(reader, env);   // reader(Sender<DepthResync::Event>)
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <variant>

#include "base/async/async.h"
#include "base/async/channel.h"
#include "base/log/span.h"
#include "core/exchanges/api/pending.h"
#include "core/exchanges/common/depth_stream.h"
#include "core/stream/env.h"
#include "core/stream/runner.h"

namespace vantrell::core::exchanges::common {

// The fetches of one subscription that are running or cooling down; none is started while it
// is above zero (except the fetch at connect).
using FetchGate = std::atomic<std::uint32_t>;

// Holds the gate for the life of one fetch task, however it ends.
class FetchHold {
 public:
  explicit FetchHold(std::shared_ptr<FetchGate> gate);
  ~FetchHold();
  FetchHold(FetchHold&& other) noexcept : gate_(std::move(other.gate_)) {}
  FetchHold(const FetchHold&) = delete;
  FetchHold& operator=(const FetchHold&) = delete;
  FetchHold& operator=(FetchHold&&) = delete;

 private:
  std::shared_ptr<FetchGate> gate_;
};

// A snapshot of the book, fetched over the exchange's REST API.
using DepthSnapshotFetch = std::function<Awaitable<ApiResult<order_book::DepthMessage>>()>;

class DepthResync {
 public:
  struct FetchRetry {};
  using Event = std::variant<DepthUpdateEvent, DepthSnapshotEvent, DepthSnapshotFailed, FetchRetry>;
  // Reads one connection, sending its depth updates as DepthUpdateEvents; its result is how
  // the connection ended.
  using Reader = std::function<Awaitable<stream::ConnectionResult>(Sender<Event> events)>;

  // `log_target` must outlive this (a literal). `updater_span` makes the span a fetch after a
  // gap runs in (none: the caller's).
  DepthResync(DepthBookDriver driver, DepthSnapshotFetch fetch,
              std::shared_ptr<FetchGate> in_flight, stream::Duration cooldown,
              std::string_view log_target, std::function<Span()> updater_span = {});

  // One connection, after its subscription: the book turns live (then `on_live` runs, e.g. to
  // merge the account's orders), the snapshot is fetched and the events are applied until
  // the reader ends (its result is the connection's).
  Awaitable<stream::ConnectionResult> run(Reader reader, stream::StreamEnv env,
                                          std::function<void()> on_live = {});

  const BookControl& control() const { return driver_.control(); }
  // The spare level lists the reader builds its updates from (see DepthBookDriver).
  const std::shared_ptr<order_book::DepthLevelBuffers>& level_buffers() const {
    return driver_.level_buffers();
  }
  // Depth updates handled so far (counted once the fetch decision for each is made).
  std::uint64_t updates_handled() const { return updates_handled_.load(std::memory_order_acquire); }

 private:
  Awaitable<stream::ConnectionResult> apply_events(Receiver<Event> events, Sender<Event> tx,
                                                   stream::StreamEnv env);
  void handle(Event event, const Sender<Event>& tx, const stream::StreamEnv& env);
  void want(order_book::SyncAction action, const Sender<Event>& tx, const stream::StreamEnv& env);
  void start_fetch(bool updater, const Sender<Event>& tx, const stream::StreamEnv& env);

  DepthBookDriver driver_;
  DepthSnapshotFetch fetch_;
  std::shared_ptr<FetchGate> in_flight_;
  stream::Duration cooldown_;
  std::string_view log_target_;
  std::function<Span()> updater_span_;
  bool deferred_ = false;         // a fetch is wanted but the cool-down was running
  bool retry_scheduled_ = false;  // a FetchRetry is on its way
  std::atomic<std::uint64_t> updates_handled_{0};
};

}  // namespace vantrell::core::exchanges::common

#include "core/exchanges/common/depth_stream.h"

#include <utility>

#include "base/log/log.h"

namespace vantrell::core::exchanges::common {

namespace {
constexpr std::string_view kLogTarget = "vantrell_core::exchanges::common::depth_stream";
}  // namespace

using order_book::SyncAction;

DepthBookDriver::DepthBookDriver(BookControl control, order_book::OrderBookState book_template,
                                 order_book::SyncPolicy policy)
    : control_(std::move(control)), template_(std::move(book_template)), sync_(std::move(policy)) {}

SyncAction DepthBookDriver::on_connected() {
  sync_.restart();
  {
    auto guard = control_.slot->lock();
    if (!guard.value()) {
      guard.value() = template_;
    } else {
      // A book kept from the last connection is shown, but out of sync (a snapshot is
      // wanted) until this connection's snapshot arrives.
      guard.value()->sync_state = 2;
    }
    guard.set_status(stream::StreamStatus::Live);
  }
  control_.raise_updated();
  // The book has no snapshot on this connection yet: ask for one now rather than at the
  // first update, so that a quiet symbol still gets its book.
  fetching_ = false;
  return want(SyncAction::FetchSnapshot);
}

SyncAction DepthBookDriver::want(SyncAction action) {
  if (action != SyncAction::FetchSnapshot || fetching_) return SyncAction::None;
  fetching_ = true;
  return SyncAction::FetchSnapshot;
}

SyncAction DepthBookDriver::finish(std::expected<SyncAction, order_book::BookError> r,
                                   std::string_view what) {
  control_.raise_updated();
  if (!r) {
    VLOG_WARN(kLogTarget, "Order book update error", kv("error", r.error().message),
              kv("stage", what));
    return SyncAction::None;
  }
  return want(*r);
}

SyncAction DepthBookDriver::on_update(order_book::DepthMessage msg) {
  std::expected<SyncAction, order_book::BookError> r = SyncAction::None;
  {
    auto guard = control_.slot->lock();
    if (guard.status() != stream::StreamStatus::Live || !guard.value()) {
      guard.unlock();
      buffers_->give(std::move(msg));
      return SyncAction::None;
    }
    r = sync_.on_update(*guard.value(), std::move(msg));
  }
  buffers_->give(std::move(msg));  // empty when the sync kept the message
  return finish(std::move(r), "update");
}

SyncAction DepthBookDriver::on_snapshot(const order_book::DepthMessage& snapshot) {
  fetching_ = false;
  std::expected<SyncAction, order_book::BookError> r = SyncAction::None;
  {
    auto guard = control_.slot->lock();
    if (guard.status() != stream::StreamStatus::Live || !guard.value()) {
      sync_.snapshot_failed();
      return SyncAction::None;
    }
    r = sync_.on_snapshot(*guard.value(), snapshot);
  }
  return finish(std::move(r), "snapshot");
}

SyncAction DepthBookDriver::on_snapshot_failed(std::string_view error) {
  VLOG_ERROR(kLogTarget, "Failed to fetch snapshot", kv("error", std::string(error)));
  fetching_ = false;
  sync_.snapshot_failed();
  // The book still waits for its snapshot: ask again now rather than at the next update (a
  // quiet symbol may send none, and an update that came during the failed fetch has already
  // been answered). The connection loop spaces the fetches by its cool-down.
  if (!sync_.awaiting_snapshot()) return SyncAction::None;
  return want(SyncAction::FetchSnapshot);
}

SyncAction DepthBookDriver::on_event(DepthEvent event) {
  if (auto* u = std::get_if<DepthUpdateEvent>(&event)) return on_update(std::move(u->message));
  if (auto* s = std::get_if<DepthSnapshotEvent>(&event)) return on_snapshot(s->message);
  if (auto* f = std::get_if<DepthSnapshotFailed>(&event)) return on_snapshot_failed(f->error);
  return SyncAction::None;
}

}  // namespace vantrell::core::exchanges::common

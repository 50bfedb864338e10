#pragma once
// The order-book stream template every exchange's depth stream fills in: one driver per
// subscription keeps the book in the stream's slot in step with the exchange through the
// order book's DepthSync (the exchange's sequence rule is its SyncPolicy).
//
// Per connection:
//   on_connected()      the slot holds a live book (a fresh copy of the template, or the
//                       stale book made live and marked out of sync: sync_state 2); the
//                       sync restarts and asks for a snapshot
//   on_update(msg)      a depth update: applied in sequence, buffered while a snapshot is
//                       awaited; a gap buffers it and asks for a snapshot (nothing after a
//                       gap is applied before the snapshot)
//   on_snapshot(msg)    the snapshot: the book is reset to it and the buffered updates newer
//                       than it are replayed; stale ones are dropped
//   on_snapshot_failed  the fetch failed: a book still waiting for its snapshot asks again
// An applied update's level lists go back to `level_buffers()`, from which the exchange's
// reader takes the lists of the next update.
// Every call answers FetchSnapshot when the caller must start a snapshot fetch (one at a
// time). The slot's lock is held for one call and never across a wait; after a change the
// control's `updated` is raised (and with it the redraw signal).
//
// `run_depth_events` is the connection loop over one channel of DepthEvents, into which the
// connection's reader and the snapshot fetch both send; the exchange gives a function that
// starts a fetch whose result arrives on the same channel.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/order_book/sequence.h"
#include "core/order_book/state.h"
#include "core/stream/control.h"

namespace vantrell::core::exchanges::common {

using BookControl = stream::StreamControl<std::optional<order_book::OrderBookState>>;

struct DepthUpdateEvent {
  order_book::DepthMessage message;
};
struct DepthSnapshotEvent {
  order_book::DepthMessage message;
};
struct DepthSnapshotFailed {
  std::string error;
};
// The connection ended (with the runner's error text).
struct DepthConnectionEnded {
  std::string error;
};
using DepthEvent =
    std::variant<DepthUpdateEvent, DepthSnapshotEvent, DepthSnapshotFailed, DepthConnectionEnded>;

class DepthBookDriver {
 public:
  DepthBookDriver(BookControl control, order_book::OrderBookState book_template,
                  order_book::SyncPolicy policy);

  order_book::SyncAction on_connected();
  order_book::SyncAction on_update(order_book::DepthMessage msg);
  order_book::SyncAction on_snapshot(const order_book::DepthMessage& snapshot);
  order_book::SyncAction on_snapshot_failed(std::string_view error);
  // One event of the connection's channel (DepthConnectionEnded answers None).
  order_book::SyncAction on_event(DepthEvent event);

  bool awaiting_snapshot() const { return sync_.awaiting_snapshot(); }
  std::size_t buffered() const { return sync_.buffered(); }
  const BookControl& control() const { return control_; }
  const std::shared_ptr<order_book::DepthLevelBuffers>& level_buffers() const { return buffers_; }

 private:
  order_book::SyncAction want(order_book::SyncAction action);
  order_book::SyncAction finish(std::expected<order_book::SyncAction, order_book::BookError> r,
                                std::string_view what);

  BookControl control_;
  order_book::OrderBookState template_;
  order_book::DepthSync sync_;
  bool fetching_ = false;  // a fetch was asked for and its result has not arrived
  std::shared_ptr<order_book::DepthLevelBuffers> buffers_ =
      std::make_shared<order_book::DepthLevelBuffers>();
};

}  // namespace vantrell::core::exchanges::common

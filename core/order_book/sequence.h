#pragma once
// Snapshot and update sequencing: every exchange's depth messages, decoded into one
// DepthMessage with the exchange's numbering, are checked against the book's last applied id
// and applied to both sides with their grouped sums and best prices.
//
// Two layers:
// - order_book_apply_snapshot / order_book_apply_update decide for one message whether it
//   follows, repeats or leaves a gap, and apply it. A gap in an in-sequence book is never
//   applied: the book asks for a new snapshot (sync_state 2) and defers every update until
//   one arrives.
// - DepthSync is what each exchange's processor owns: it buffers the updates that arrive
//   while a snapshot is awaited, tells the processor when to fetch one, and after the
//   snapshot replays the buffered updates that are newer than it. The per-exchange rule is a
//   small SyncPolicy.
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/order_book/state.h"

namespace vantrell::core::order_book {

namespace seq {
struct None {};
struct Single {
  std::uint64_t id = 0;
};
struct Range {
  std::uint64_t first_id = 0;
  std::uint64_t last_id = 0;
};
struct Linked {
  std::uint64_t first_id = 0;
  std::uint64_t last_id = 0;
  std::uint64_t prev_last_id = 0;
};
}  // namespace seq

// How an exchange numbers one message.
using UpdateSequence = std::variant<seq::None, seq::Single, seq::Range, seq::Linked>;

// The id a message stores in last_update_id and in the levels it sets.
std::optional<std::uint64_t> message_id(const UpdateSequence& sequence);

struct DepthMessage {
  UpdateSequence sequence;
  std::vector<PriceQty> bids;  // a quantity of 0 removes the level
  std::vector<PriceQty> asks;
  bool is_snapshot = false;
};

// Spare level lists, handed back by the book's driver once an update is applied and taken by
// the connection's reader for the next update, so that a steady stream reuses a few lists
// instead of allocating two per frame. Shared by the two tasks of a connection (the reader
// and the loop that applies), so it locks; it keeps at most kSpareLists lists.
class DepthLevelBuffers {
 public:
  static constexpr std::size_t kSpareLists = 8;

  DepthLevelBuffers() { spare_.reserve(kSpareLists); }

  // An empty list, with capacity when a spare one is kept.
  std::vector<PriceQty> take();
  // Keeps `levels` (emptied) for a later take(); a list without capacity is not kept.
  void give(std::vector<PriceQty>&& levels);
  // Both lists of a message that is done with.
  void give(DepthMessage&& msg);

 private:
  std::mutex mutex_;
  std::vector<std::vector<PriceQty>> spare_;
};

struct BookError {
  std::string message;
  const std::string& to_string() const { return message; }
};

// What became of one message.
enum class ApplyOutcome : std::uint8_t {
  Applied,   // levels applied
  Outdated,  // not newer than the book: nothing changed
  Gap,       // a gap in an in-sequence book: not applied, a snapshot is wanted (sync_state 2)
  Deferred,  // the book awaits a snapshot (sync_state 2 or 3): not applied
};

// A full snapshot. A snapshot with neither bids nor asks fails ("Bids aren't found in
// orderbook snapshot"); one side alone is a one-sided book.
std::expected<ApplyOutcome, BookError> order_book_apply_snapshot(OrderBookState& state,
                                                                 const DepthMessage& msg);
// One update (or a snapshot when is_snapshot is set).
std::expected<ApplyOutcome, BookError> order_book_apply_update(OrderBookState& state,
                                                               const DepthMessage& msg);

// One level change of a side with the crossing rule: a bid at or above the best ask removes
// the asks it crosses, and the mirror for asks. False, with nothing changed, when the level
// is rejected (a negative quantity, or sums past the decimal range); the rejection is logged.
bool apply_bid_change(OrderBookState& state, const PriceQty& level,
                      std::optional<std::uint64_t> id);
bool apply_ask_change(OrderBookState& state, const PriceQty& level,
                      std::optional<std::uint64_t> id);

// The step every applied message and account merge ends with: the book's watchers run (the
// installed after-change hook, else only the expiry of records in flight), the event list is
// capped and `changed` is set.
void order_book_after_change(OrderBookState& state);

// The book's watchers live above the book (core/alerts); their registration installs them
// here once at start-up. A null hook restores the default. Returns the previous hook.
using AfterChangeHook = void (*)(OrderBookState& state);
AfterChangeHook set_after_change_hook(AfterChangeHook hook);
AfterChangeHook after_change_hook();

// ---- the reusable per-exchange synchroniser ------------------------------------------------

struct SyncPolicy {
  // True when the snapshot's id is in the same numbering as the updates, so the first update
  // after a snapshot must follow it (a gap there resyncs). False for exchanges whose first
  // update after a snapshot only sets the baseline.
  bool snapshot_links_updates = true;
  // Updates kept while a snapshot is awaited; past it the oldest go (a replay that then
  // misses one sees the gap and asks again).
  std::size_t max_buffered = 8192;
  // An optional check of the book after each applied update (an exchange checksum). A failed
  // check counts as a gap.
  std::function<bool(const OrderBookState&, const DepthMessage&)> verify;
};

enum class SyncAction : std::uint8_t {
  None,
  FetchSnapshot,  // the caller must fetch a snapshot and hand it to on_snapshot()
};

class DepthSync {
 public:
  explicit DepthSync(SyncPolicy policy = {});

  // An update from the stream (a snapshot pushed on the stream goes to on_snapshot()).
  // Applied while the book is in sequence; buffered while a snapshot is awaited.
  // The message is moved from only when it is buffered; an applied one is left to the caller
  // (its level lists can be reused).
  std::expected<SyncAction, BookError> on_update(OrderBookState& state, DepthMessage&& msg);
  // A snapshot, fetched or pushed: the book is reset, the snapshot applied and the buffered
  // updates newer than it replayed in order.
  std::expected<SyncAction, BookError> on_snapshot(OrderBookState& state,
                                                   const DepthMessage& snapshot);
  // Any message: snapshots to on_snapshot(), updates to on_update().
  std::expected<SyncAction, BookError> on_message(OrderBookState& state, DepthMessage msg);
  // A new connection: drops the buffer and waits for a snapshot again.
  void restart();
  // The fetch asked for failed: the next update asks again.
  void snapshot_failed();

  bool awaiting_snapshot() const { return awaiting_; }
  std::size_t buffered() const { return buffer_.size(); }

 private:
  std::expected<SyncAction, BookError> want_snapshot(OrderBookState& state);
  void buffer(DepthMessage msg);
  bool verified(OrderBookState& state, const DepthMessage& msg);

  SyncPolicy policy_;
  bool awaiting_ = true;
  bool requested_ = false;
  std::deque<DepthMessage> buffer_;
};

}  // namespace vantrell::core::order_book

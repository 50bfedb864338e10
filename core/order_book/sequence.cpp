#include "core/order_book/sequence.h"

#include <algorithm>
#include <utility>

#include "base/log/log.h"

namespace vantrell::core::order_book {

namespace {

constexpr const char* kLogTarget = "vantrell_core::order_book::sequence";

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

void reject_level(const PriceQty& level, const char* side) {
  VLOG_ERROR(kLogTarget, "Rejected order-book level", kv_display("side", side),
             kv("price", level.price), kv("qty", level.qty));
}

// Records that the level at `price` changed, for the large-volume check.
void note_change(OrderBookState& s, std::vector<PriceQty>& changed, const Decimal& price,
                 const Decimal& qty) {
  if (s.levels_rescan) return;  // the whole side is read anyway
  if (changed.size() >= kMaxLevelChanges) {
    s.changed_bids.clear();
    s.changed_asks.clear();
    s.levels_rescan = true;
    return;
  }
  changed.push_back({price, qty});
}

// Sets one level of a side together with its group. False (nothing changed) when the level
// is rejected.
bool set_level(OrderBookState& s, bool bid, const PriceQty& level,
               std::optional<std::uint64_t> id, const Decimal& unit) {
  BookSide& side = bid ? s.bids : s.asks;
  GroupedSide& grouped = bid ? s.grouped_bids : s.grouped_asks;
  const bool ceil = !bid;
  if (level.qty.is_negative()) return false;
  const Decimal qty = level.qty.is_zero() ? Decimal() : level.qty.normalize();
  const auto place = side.locate(level.price);
  if (!place.found && qty.is_zero()) return true;
  const Decimal old = place.found ? side.at(place).qty : Decimal();
  const auto group = ceil ? ceil_group(level.price, unit) : floor_group(level.price, unit);
  if (!group || !grouped_level_set(grouped, level.price, *group, old, qty)) return false;
  // The grouped side is another map: the place found above still holds.
  if (qty.is_zero()) {
    side.erase_at(place);
  } else if (place.found) {
    BookLevel& current = side.at(place);
    current.qty = qty;
    current.update_id = id;
  } else {
    *side.insert_at(place, level.price) = BookLevel{id, qty};
  }
  note_change(s, bid ? s.changed_bids : s.changed_asks, level.price, qty);
  return true;
}

void refresh_best_bid(OrderBookState& s, const Decimal& unit) {
  const Decimal best = s.bids.empty() ? Decimal() : s.bids.max_key();
  if (best.same_repr(s.best_bid) && !(best.is_zero() && !s.grouped_best_bid.is_zero())) return;
  s.best_bid = best;
  s.grouped_best_bid = best.is_zero() ? Decimal() : floor_group(best, unit).value_or(Decimal());
}

void refresh_best_ask(OrderBookState& s, const Decimal& unit) {
  const Decimal best = s.asks.empty() ? Decimal() : s.asks.min_key();
  if (best.same_repr(s.best_ask) && !(best.is_zero() && !s.grouped_best_ask.is_zero())) return;
  s.best_ask = best;
  s.grouped_best_ask = best.is_zero() ? Decimal() : ceil_group(best, unit).value_or(Decimal());
}

// Removes the asks at or below the best bid (a one-sided book crosses nothing).
void uncross_asks(OrderBookState& s, const Decimal& unit) {
  if (!s.best_bid.is_positive() || !s.best_ask.is_positive() || s.best_bid < s.best_ask) return;
  while (!s.asks.empty() && s.asks.min_key() <= s.best_bid) {
    const Decimal price = s.asks.min_key();
    const Decimal qty = s.asks.min_value().qty;
    if (auto g = ceil_group(price, unit)) grouped_level_remove(s.grouped_asks, price, *g, qty);
    s.asks.erase_min();
    note_change(s, s.changed_asks, price, Decimal());
  }
  refresh_best_ask(s, unit);
}

void uncross_bids(OrderBookState& s, const Decimal& unit) {
  if (!s.best_bid.is_positive() || !s.best_ask.is_positive() || s.best_bid < s.best_ask) return;
  while (!s.bids.empty() && s.bids.max_key() >= s.best_ask) {
    const Decimal price = s.bids.max_key();
    const Decimal qty = s.bids.max_value().qty;
    if (auto g = floor_group(price, unit)) grouped_level_remove(s.grouped_bids, price, *g, qty);
    s.bids.erase_max();
    note_change(s, s.changed_bids, price, Decimal());
  }
  refresh_best_bid(s, unit);
}

bool bid_change(OrderBookState& s, const PriceQty& level, std::optional<std::uint64_t> id,
                const Decimal& unit) {
  if (!set_level(s, true, level, id, unit)) {
    reject_level(level, "bid");
    return false;
  }
  refresh_best_bid(s, unit);
  uncross_asks(s, unit);
  return true;
}

bool ask_change(OrderBookState& s, const PriceQty& level, std::optional<std::uint64_t> id,
                const Decimal& unit) {
  if (!set_level(s, false, level, id, unit)) {
    reject_level(level, "ask");
    return false;
  }
  refresh_best_ask(s, unit);
  uncross_bids(s, unit);
  return true;
}

void apply_levels(OrderBookState& s, const DepthMessage& msg, std::optional<std::uint64_t> id) {
  const Decimal unit = order_book_group_unit(s);
  for (const auto& level : msg.bids) bid_change(s, level, id, unit);
  for (const auto& level : msg.asks) ask_change(s, level, id, unit);
}

void finish(OrderBookState& s) {
  order_book_after_change(s);
  order_book_update_center(s);
}

}  // namespace

std::optional<std::uint64_t> message_id(const UpdateSequence& sequence) {
  return std::visit(
      Overloaded{
          [](const seq::None&) -> std::optional<std::uint64_t> { return {}; },
          [](const seq::Single& s) -> std::optional<std::uint64_t> { return s.id; },
          [](const seq::Range& r) -> std::optional<std::uint64_t> { return r.last_id; },
          [](const seq::Linked& l) -> std::optional<std::uint64_t> { return l.last_id; },
      },
      sequence);
}

bool apply_bid_change(OrderBookState& state, const PriceQty& level,
                      std::optional<std::uint64_t> id) {
  return bid_change(state, level, id, order_book_group_unit(state));
}

bool apply_ask_change(OrderBookState& state, const PriceQty& level,
                      std::optional<std::uint64_t> id) {
  return ask_change(state, level, id, order_book_group_unit(state));
}

std::expected<ApplyOutcome, BookError> order_book_apply_snapshot(OrderBookState& s,
                                                                 const DepthMessage& msg) {
  if (msg.bids.empty() && msg.asks.empty()) {
    return std::unexpected(BookError{"Bids aren't found in orderbook snapshot"});
  }
  const Decimal unit = order_book_group_unit(s);
  const auto id = message_id(msg.sequence);

  // The numbered levels of the current book: those newer than the snapshot are replayed
  // over it.
  bool any_old = false;
  std::uint64_t min_old = 0, max_old = 0;
  std::vector<std::pair<Decimal, BookLevel>> kept_bids, kept_asks;
  auto scan = [&](const BookSide& side, std::vector<std::pair<Decimal, BookLevel>>& kept) {
    for (auto it = side.begin(); it != side.end(); ++it) {
      const auto& uid = it.value().update_id;
      if (!uid) continue;
      if (!any_old) {
        min_old = max_old = *uid;
        any_old = true;
      } else {
        min_old = std::min(min_old, *uid);
        max_old = std::max(max_old, *uid);
      }
      if (!id || *uid > *id) kept.emplace_back(it.key(), it.value());
    }
  };
  scan(s.bids, kept_bids);
  scan(s.asks, kept_asks);

  s.bids.clear();
  s.asks.clear();
  s.grouped_bids.clear();
  s.grouped_asks.clear();
  s.best_bid = s.best_ask = s.grouped_best_bid = s.grouped_best_ask = Decimal();
  s.last_update_id = id;
  // Every level is new: the large-volume check reads the whole book.
  s.changed_bids.clear();
  s.changed_asks.clear();
  s.levels_rescan = true;
  for (const auto& level : msg.bids) {
    if (!set_level(s, true, level, id, unit)) reject_level(level, "bid");
  }
  for (const auto& level : msg.asks) {
    if (!set_level(s, false, level, id, unit)) reject_level(level, "ask");
  }
  // The best prices come from the levels the book holds, never from zero-quantity entries.
  refresh_best_bid(s, unit);
  refresh_best_ask(s, unit);

  if (!any_old) {
    s.sync_state = 1;
  } else if (!id || *id < min_old) {
    VLOG_WARN(kLogTarget, "Orderbook is outdated");
    s.sync_state = 2;
  } else {
    for (const auto& [price, level] : kept_bids) {
      bid_change(s, {price, level.qty}, level.update_id, unit);
    }
    for (const auto& [price, level] : kept_asks) {
      ask_change(s, {price, level.qty}, level.update_id, unit);
    }
    s.last_update_id = std::max(*id, max_old);
    s.sync_state = 0;
  }
  finish(s);
  return ApplyOutcome::Applied;
}

std::expected<ApplyOutcome, BookError> order_book_apply_update(OrderBookState& s,
                                                               const DepthMessage& msg) {
  if (msg.is_snapshot) return order_book_apply_snapshot(s, msg);
  // After a gap nothing is applied until a snapshot has been taken.
  if (s.sync_state == 2 || s.sync_state == 3) return ApplyOutcome::Deferred;

  const auto id = message_id(msg.sequence);
  const auto last = s.last_update_id;
  const bool baseline = last.has_value() && *last != 0;
  if (!baseline || std::holds_alternative<seq::None>(msg.sequence)) {
    s.last_update_id = id;
    if (s.sync_state == 1) s.sync_state = 0;
  } else {
    const std::uint64_t l = *last;
    enum class Kind { Outdated, InSequence, Gap } kind = Kind::Gap;
    bool straddle_missed = false;  // a linked first update after a snapshot that skips ids
    if (const auto* single = std::get_if<seq::Single>(&msg.sequence)) {
      kind = single->id <= l ? Kind::Outdated : single->id == l + 1 ? Kind::InSequence : Kind::Gap;
    } else if (const auto* range = std::get_if<seq::Range>(&msg.sequence)) {
      kind = range->last_id <= l        ? Kind::Outdated
             : range->first_id <= l + 1 ? Kind::InSequence
                                        : Kind::Gap;
    } else if (const auto* linked = std::get_if<seq::Linked>(&msg.sequence)) {
      kind = linked->last_id <= l        ? Kind::Outdated
             : linked->prev_last_id == l ? Kind::InSequence
                                         : Kind::Gap;
      // The first update after a snapshot links to one the snapshot already holds, so it is
      // taken as the baseline, but only when it straddles the snapshot's id: one that starts
      // past it means updates were lost in between (a snapshot older than the stream).
      straddle_missed = kind == Kind::Gap && s.sync_state == 1 && linked->first_id > l + 1;
    }
    switch (kind) {
      case Kind::Outdated:
        VLOG_WARN(kLogTarget, "Websocket update is outdated");
        return ApplyOutcome::Outdated;
      case Kind::InSequence:
        s.last_update_id = id;
        if (s.sync_state == 1) s.sync_state = 0;
        break;
      case Kind::Gap:
        if (s.sync_state != 0 && !straddle_missed) {
          // No snapshot yet (255), or the one gap a fresh snapshot allows (1).
          s.last_update_id = id;
          if (s.sync_state == 1) s.sync_state = 0;
          break;
        }
        if (id) {
          VLOG_ERROR(kLogTarget, "Websocket update is invalid", kv("last_id", l),
                     kv("event_id", *id));
        } else {
          VLOG_ERROR(kLogTarget, "Websocket update is invalid", kv("last_id", l));
        }
        s.sync_state = 2;
        return ApplyOutcome::Gap;
    }
  }
  apply_levels(s, msg, id);
  finish(s);
  return ApplyOutcome::Applied;
}

// ---- DepthSync -----------------------------------------------------------------------------

DepthSync::DepthSync(SyncPolicy policy) : policy_(std::move(policy)) {}

void DepthSync::restart() {
  buffer_.clear();
  awaiting_ = true;
  requested_ = false;
}

void DepthSync::snapshot_failed() {
  requested_ = false;
}

std::vector<PriceQty> DepthLevelBuffers::take() {
  std::lock_guard lock(mutex_);
  if (spare_.empty()) return {};
  std::vector<PriceQty> out = std::move(spare_.back());
  spare_.pop_back();
  return out;
}

void DepthLevelBuffers::give(std::vector<PriceQty>&& levels) {
  if (levels.capacity() == 0) return;
  levels.clear();
  std::lock_guard lock(mutex_);
  if (spare_.size() < kSpareLists) spare_.push_back(std::move(levels));
}

void DepthLevelBuffers::give(DepthMessage&& msg) {
  give(std::move(msg.bids));
  give(std::move(msg.asks));
}

void DepthSync::buffer(DepthMessage msg) {
  if (policy_.max_buffered == 0) return;
  while (buffer_.size() >= policy_.max_buffered) buffer_.pop_front();
  buffer_.push_back(std::move(msg));
}

std::expected<SyncAction, BookError> DepthSync::want_snapshot(OrderBookState& state) {
  awaiting_ = true;
  if (requested_) return SyncAction::None;
  requested_ = true;
  if (state.sync_state == 2) state.sync_state = 3;
  return SyncAction::FetchSnapshot;
}

bool DepthSync::verified(OrderBookState& state, const DepthMessage& msg) {
  if (!policy_.verify || policy_.verify(state, msg)) return true;
  VLOG_ERROR(kLogTarget, "Order book checksum mismatch, resyncing",
             kv("last_id", state.last_update_id.value_or(0)));
  state.sync_state = 2;
  return false;
}

std::expected<SyncAction, BookError> DepthSync::on_message(OrderBookState& state,
                                                           DepthMessage msg) {
  if (msg.is_snapshot) return on_snapshot(state, msg);
  return on_update(state, std::move(msg));
}

std::expected<SyncAction, BookError> DepthSync::on_update(OrderBookState& state,
                                                          DepthMessage&& msg) {
  if (awaiting_) {
    buffer(std::move(msg));
    return want_snapshot(state);
  }
  auto outcome = order_book_apply_update(state, msg);
  if (!outcome) return std::unexpected(outcome.error());
  switch (*outcome) {
    case ApplyOutcome::Applied:
      if (!verified(state, msg)) return want_snapshot(state);
      return SyncAction::None;
    case ApplyOutcome::Outdated:
      return SyncAction::None;
    case ApplyOutcome::Gap:
    case ApplyOutcome::Deferred:
      requested_ = requested_ && *outcome == ApplyOutcome::Deferred;
      buffer(std::move(msg));
      return want_snapshot(state);
  }
  return SyncAction::None;
}

std::expected<SyncAction, BookError> DepthSync::on_snapshot(OrderBookState& state,
                                                            const DepthMessage& snapshot) {
  order_book_reset(state);
  auto applied = order_book_apply_snapshot(state, snapshot);
  if (!applied) {
    requested_ = false;
    awaiting_ = true;
    return std::unexpected(applied.error());
  }
  if (policy_.snapshot_links_updates && state.sync_state == 1) state.sync_state = 0;
  awaiting_ = false;
  requested_ = false;
  const auto snapshot_id = message_id(snapshot.sequence);
  while (!buffer_.empty()) {
    const DepthMessage& msg = buffer_.front();
    const auto id = message_id(msg.sequence);
    if (snapshot_id && id && *id <= *snapshot_id) {  // already in the snapshot
      buffer_.pop_front();
      continue;
    }
    auto outcome = order_book_apply_update(state, msg);
    if (outcome && (*outcome == ApplyOutcome::Gap || *outcome == ApplyOutcome::Deferred)) {
      return want_snapshot(state);  // this update and the rest wait for the next snapshot
    }
    const bool ok = !outcome || *outcome != ApplyOutcome::Applied || verified(state, msg);
    buffer_.pop_front();
    if (!ok) {
      buffer_.clear();
      return want_snapshot(state);
    }
  }
  return SyncAction::None;
}

}  // namespace vantrell::core::order_book

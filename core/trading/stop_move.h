#pragma once
// Moving a stop without leaving the position unprotected: the replacement is placed first and
// the old order is cancelled only once the account lists the replacement. Until then both
// stand; a replacement that is refused or not listed in time leaves the old order where it
// was, and the trader is told.
//
//   tracker.placed(move, now);                       // after place_order(move.order)
//   auto step = tracker.update(view_orders, now);    // every tick
//   for (auto& id : step.cancel) cancel the old order id;
//   for (auto& f : step.failed) show f.text;
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/clock.h"
#include "core/trading/book_order.h"

namespace vantrell::core::trading {

// How long a replacement may take to appear among the account's orders.
inline constexpr std::chrono::seconds kStopMoveConfirmTimeout{10};

struct StopMoveFailure {
  std::string old_order_id;
  std::string text;
  friend bool operator==(const StopMoveFailure&, const StopMoveFailure&) = default;
};

struct StopMoveStep {
  std::vector<std::string> cancel;  // old order ids whose replacement is listed
  std::vector<StopMoveFailure> failed;
};

class StopMoveTracker {
 public:
  // The replacement of `move` was handed to the adapter at `now`.
  void placed(const ConditionalMove& move, MonotonicInstant now);
  // The exchange refused the order with this client id (its error answer).
  void refused(std::string_view client_id, std::string_view reason);
  // Matches the account's open orders against the moves in flight.
  StopMoveStep update(std::span<const AccountOrder> open_orders, MonotonicInstant now);
  // True while a move of this old order is in flight (a second drag of it waits).
  bool moving(std::string_view old_order_id) const;
  bool empty() const { return pending_.empty() && failed_.empty(); }

 private:
  struct Pending {
    std::string old_order_id;
    std::string new_client_id;
    MonotonicInstant deadline;
  };
  std::vector<Pending> pending_;
  std::vector<StopMoveFailure> failed_;
};

}  // namespace vantrell::core::trading

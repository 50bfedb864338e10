#include "core/trading/stop_move.h"

#include <algorithm>

#include "base/log/log.h"

namespace vantrell::core::trading {
namespace {
constexpr const char* kLogTarget = "vantrell::gui::panes::order_book::trading";
}

void StopMoveTracker::placed(const ConditionalMove& move, MonotonicInstant now) {
  pending_.push_back(
      {move.old_order_id, move.order.client_id.value_or(""), now + kStopMoveConfirmTimeout});
}

void StopMoveTracker::refused(std::string_view client_id, std::string_view reason) {
  const auto it = std::find_if(pending_.begin(), pending_.end(),
                               [&](const Pending& p) { return p.new_client_id == client_id; });
  if (it == pending_.end()) return;
  VLOG_WARN(kLogTarget, "Stop not moved: replacement refused", kv("order_id", it->old_order_id),
            kv("reason", reason));
  failed_.push_back({it->old_order_id, "Stop not moved, the old stop stays: " + std::string(reason)});
  pending_.erase(it);
}

StopMoveStep StopMoveTracker::update(std::span<const AccountOrder> open_orders,
                                     MonotonicInstant now) {
  StopMoveStep step;
  step.failed = std::move(failed_);
  failed_.clear();
  std::erase_if(pending_, [&](const Pending& p) {
    const bool listed = std::any_of(open_orders.begin(), open_orders.end(), [&](const auto& o) {
      return o.client_id && *o.client_id == p.new_client_id;
    });
    if (listed) {
      step.cancel.push_back(p.old_order_id);
      return true;
    }
    if (now >= p.deadline) {
      VLOG_WARN(kLogTarget, "Stop not moved: replacement not confirmed",
                kv("order_id", p.old_order_id));
      step.failed.push_back(
          {p.old_order_id,
           "Stop not moved: the new stop was not confirmed in time; the old stop stays"});
      return true;
    }
    return false;
  });
  return step;
}

bool StopMoveTracker::moving(std::string_view old_order_id) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return p.old_order_id == old_order_id; });
}

}  // namespace vantrell::core::trading

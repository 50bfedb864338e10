#include "core/order_book/orders.h"

#include <string_view>
#include <unordered_set>

namespace vantrell::core::order_book {

namespace {

bool conditional_prefix(const std::optional<std::string>& client_id) {
  if (!client_id || client_id->size() < 3) return false;
  const std::string_view p = std::string_view(*client_id).substr(0, 3);
  return p == "sl-" || p == "tp-" || p == "tr-" || p == "lb-" || p == "ls-";
}

}  // namespace

std::int64_t unconfirmed_order_ttl(const UnconfirmedOrder& record) {
  if (conditional_prefix(record.order.client_id)) return 86400;
  return record.in_flight ? 35 : 2;
}

bool unconfirmed_alive(const UnconfirmedOrder& record, DateTime now) {
  return (now - record.added_at).num_seconds() < unconfirmed_order_ttl(record);
}

bool unconfirmed_live(const UnconfirmedOrder& record, DateTime now) {
  return unconfirmed_alive(record, now) &&
         (record.stage == AckStage::New || record.stage == AckStage::Acknowledged);
}

std::vector<AccountOrder> visible_orders(const OrderBookState& state, DateTime now) {
  std::unordered_set<std::string_view> cancelled_ids;
  std::unordered_set<std::string_view> cancelled_client_ids;
  for (const auto& r : state.unconfirmed) {
    if (r.kind != UnconfirmedKind::Cancel || !unconfirmed_live(r, now)) continue;
    cancelled_ids.insert(r.order.order_id);
    if (r.in_flight && r.order.client_id) cancelled_client_ids.insert(*r.order.client_id);
  }
  std::vector<AccountOrder> out;
  for (const auto& o : state.orders) {
    if (cancelled_ids.contains(o.order_id)) continue;
    if (o.client_id && cancelled_client_ids.contains(*o.client_id)) continue;
    out.push_back(o);
  }
  for (const auto& r : state.unconfirmed) {
    if (r.kind == UnconfirmedKind::Place && unconfirmed_live(r, now)) out.push_back(r.order);
  }
  return out;
}

}  // namespace vantrell::core::order_book

#include "core/order_book/orders.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "base/debug/debug.h"
#include "base/log/log.h"

namespace vantrell::core::order_book {

namespace {

constexpr std::array<std::string_view, kConditionalKinds> kPrefixes = {"sl-", "tp-", "tr-", "lb-",
                                                                       "ls-"};

// A text shown bare in a debug form.
struct DebugDisplay {
  std::string text;
  void debug_fmt(DebugWriter& w) const { w.write(text); }
};

UnconfirmedOrder new_record(AccountOrder order, UnconfirmedKind kind, bool in_flight,
                            DateTime now) {
  return UnconfirmedOrder{.order = std::move(order),
                          .added_at = now,
                          .kind = kind,
                          .in_flight = in_flight,
                          .stage = AckStage::New};
}

// Regular for a cancel-all: not a stop-loss, take-profit or trailing order.
bool cancel_all_regular(const AccountOrder& o) {
  return !client_id_has_prefix(o.client_id, "sl-") && !client_id_has_prefix(o.client_id, "tp-") &&
         !client_id_has_prefix(o.client_id, "tr-");
}

}  // namespace

std::string_view conditional_kind_prefix(ConditionalKind kind) {
  return kPrefixes[static_cast<std::size_t>(kind)];
}

std::optional<ConditionalKind> client_id_text_kind(std::string_view client_id) {
  if (client_id.size() < 3) return std::nullopt;
  const std::string_view p = client_id.substr(0, 3);
  for (std::size_t i = 0; i < kPrefixes.size(); ++i) {
    if (p == kPrefixes[i]) return static_cast<ConditionalKind>(i);
  }
  return std::nullopt;
}

std::optional<ConditionalKind> client_id_kind(const std::optional<std::string>& client_id) {
  if (!client_id) return std::nullopt;
  return client_id_text_kind(*client_id);
}

bool client_id_has_prefix(const std::optional<std::string>& client_id, std::string_view prefix) {
  return client_id && client_id->size() > 2 && std::string_view(*client_id).starts_with(prefix);
}

std::int64_t unconfirmed_order_ttl(const UnconfirmedOrder& record) {
  if (client_id_kind(record.order.client_id)) return 86400;
  return record.in_flight ? 35 : 2;
}

bool unconfirmed_alive(const UnconfirmedOrder& record, DateTime now) {
  return (now - record.added_at).num_seconds() < unconfirmed_order_ttl(record);
}

bool unconfirmed_listed(const UnconfirmedOrder& record) {
  return record.stage == AckStage::Listed || record.stage == AckStage::ListedAcknowledged;
}

bool unconfirmed_live(const UnconfirmedOrder& record, DateTime now) {
  return !unconfirmed_listed(record) && unconfirmed_alive(record, now);
}

void acknowledge_unconfirmed(UnconfirmedOrder& record, DateTime now) {
  if (record.stage == AckStage::New) {
    record.stage = AckStage::Acknowledged;
  } else if (record.stage == AckStage::Listed) {
    record.stage = AckStage::ListedAcknowledged;
  }
  if (record.in_flight) {
    record.in_flight = false;
    record.added_at = now;
  }
}

void mark_unconfirmed_listed(UnconfirmedOrder& record) {
  if (record.stage == AckStage::New) {
    record.stage = AckStage::Listed;
  } else if (record.stage == AckStage::Acknowledged) {
    record.stage = AckStage::ListedAcknowledged;
  }
}

void remove_expired_unconfirmed(OrderBookState& state, DateTime now) {
  std::erase_if(state.unconfirmed,
                [now](const UnconfirmedOrder& r) { return !unconfirmed_alive(r, now); });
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

void push_unconfirmed_order(OrderBookState& state, AccountOrder order) {
  VLOG_INFO(kOrdersLifecycleLogTarget, "Adding unconfirmed order",
            kv_display("order", account_order_debug_text(order)));
  state.unconfirmed.push_back(
      new_record(std::move(order), UnconfirmedKind::Place, false, utc_now()));
  state.changed = true;
}

void push_unconfirmed_order_in_flight(OrderBookState& state, AccountOrder order) {
  VLOG_INFO(kOrdersLifecycleLogTarget, "Adding unconfirmed order (in flight)",
            kv_display("order", account_order_debug_text(order)));
  state.unconfirmed.push_back(
      new_record(std::move(order), UnconfirmedKind::Place, true, utc_now()));
  state.changed = true;
}

bool confirm_unconfirmed_in_book(OrderBookState& state, std::string_view order_id) {
  auto it = std::find_if(state.unconfirmed.begin(), state.unconfirmed.end(),
                         [&](const UnconfirmedOrder& r) { return r.order.order_id == order_id; });
  if (it == state.unconfirmed.end()) return false;
  acknowledge_unconfirmed(*it, utc_now());
  VLOG_INFO(kOrdersLifecycleLogTarget, "Marking unconfirmed order as confirmed",
            kv("id", order_id));
  state.changed = true;
  return true;
}

bool rename_unconfirmed_in_book(OrderBookState& state, std::string_view old_id,
                                std::string_view new_id) {
  bool any = false;
  const DateTime now = utc_now();
  for (auto& r : state.unconfirmed) {
    if (r.order.order_id != old_id) continue;
    r.order.order_id = std::string(new_id);
    if (r.kind == UnconfirmedKind::Place) acknowledge_unconfirmed(r, now);
    any = true;
  }
  if (any) {
    VLOG_INFO(kOrdersLifecycleLogTarget, "Renaming unconfirmed order to exchange id",
              kv("old_id", old_id), kv("new_id", new_id));
    state.changed = true;
  }
  return any;
}

std::optional<UnconfirmedOrder> take_unconfirmed_by_id(std::vector<UnconfirmedOrder>& list,
                                                       std::string_view order_id) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const UnconfirmedOrder& r) { return r.order.order_id == order_id; });
  if (it == list.end()) return std::nullopt;
  UnconfirmedOrder taken = std::move(*it);
  list.erase(it);
  return taken;
}

bool remove_unconfirmed_in_book(OrderBookState& state, std::string_view order_id) {
  if (!take_unconfirmed_by_id(state.unconfirmed, order_id)) return false;
  VLOG_INFO(kOrdersLifecycleLogTarget, "Removing unconfirmed order", kv("id", order_id));
  state.changed = true;
  return true;
}

void add_cancel_records_in_book(OrderBookState& state, const std::vector<std::string>& order_ids,
                                bool in_flight) {
  if (in_flight) {
    VLOG_INFO(kOrdersLifecycleLogTarget, "Adding unconfirmed cancel orders (in flight)",
              kv_debug("ids", order_ids));
  } else {
    VLOG_INFO(kOrdersLifecycleLogTarget, "Adding unconfirmed cancel orders",
              kv_debug("ids", order_ids));
  }
  const DateTime now = utc_now();
  const std::unordered_set<std::string_view> ids(order_ids.begin(), order_ids.end());
  std::vector<UnconfirmedOrder> added;
  for (const auto& o : state.orders) {
    if (ids.contains(o.order_id))
      added.push_back(new_record(o, UnconfirmedKind::Cancel, in_flight, now));
  }
  if (in_flight) {
    for (const auto& r : state.unconfirmed) {
      if (r.kind == UnconfirmedKind::Place && unconfirmed_live(r, now) &&
          ids.contains(r.order.order_id)) {
        added.push_back(new_record(r.order, UnconfirmedKind::Cancel, true, now));
      }
    }
  }
  for (auto& r : added) state.unconfirmed.push_back(std::move(r));
  state.changed = true;
}

void add_all_cancel_records_in_book(OrderBookState& state) {
  VLOG_INFO(kOrdersLifecycleLogTarget, "Adding all unconfirmed cancel orders (regular only)");
  const DateTime now = utc_now();
  for (const auto& o : state.orders) {
    if (cancel_all_regular(o)) {
      state.unconfirmed.push_back(new_record(o, UnconfirmedKind::Cancel, false, now));
    }
  }
  state.changed = true;
}

bool remove_cancel_records_in_book(OrderBookState& state, std::string_view order_id,
                                   const std::optional<std::string>& client_id) {
  const auto removed = std::erase_if(state.unconfirmed, [&](const UnconfirmedOrder& r) {
    if (r.kind != UnconfirmedKind::Cancel) return false;
    return r.order.order_id == order_id || (client_id && r.order.client_id == client_id);
  });
  if (removed == 0) return false;
  VLOG_INFO(kOrdersLifecycleLogTarget, "Removing unconfirmed cancel order", kv("id", order_id),
            kv_debug("client_id", client_id));
  state.changed = true;
  return true;
}

void start_order_ping(OrderBookState& state, std::string request_id, MonotonicInstant now) {
  state.order_ping = OrderPingPending{.request_id = std::move(request_id), .sent_at = now};
}

bool complete_order_ping(OrderBookState& state, std::string_view request_id, MonotonicInstant now) {
  auto* pending = std::get_if<OrderPingPending>(&state.order_ping);
  if (!pending || pending->request_id != request_id) return false;
  OrderPingMeasured measured{.response_time = std::nullopt, .sent_at = pending->sent_at};
  if (now >= pending->sent_at) measured.response_time = now - pending->sent_at;
  state.order_ping = measured;
  return true;
}

void remove_tagged_order_id(TaggedOrderIds& lists, std::string_view order_id) {
  for (auto& list : lists) {
    auto it = std::find(list.begin(), list.end(), order_id);
    if (it == list.end()) continue;
    if (it != list.end() - 1) *it = std::move(list.back());
    list.pop_back();
    return;
  }
}

std::optional<ConditionalKind> conditional_kind_of_id(const TaggedOrderIds& lists,
                                                      std::string_view order_id) {
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (std::find(lists[i].begin(), lists[i].end(), order_id) != lists[i].end()) {
      return static_cast<ConditionalKind>(i);
    }
  }
  return std::nullopt;
}

bool conditional_ids_contain(const TaggedOrderIds& lists, std::string_view order_id) {
  return conditional_kind_of_id(lists, order_id).has_value();
}

bool remove_unconfirmed_by_id(std::vector<UnconfirmedOrder>& list, std::string_view order_id) {
  return take_unconfirmed_by_id(list, order_id).has_value();
}

void remove_unconfirmed_by_prefix(std::vector<UnconfirmedOrder>& list, std::string_view prefix) {
  std::erase_if(list, [&](const UnconfirmedOrder& r) {
    return client_id_has_prefix(r.order.client_id, prefix);
  });
}

std::optional<ConditionalRegistration> remove_conditional_order(
    std::map<std::string, ConditionalRegistration>& orders, std::string_view order_id) {
  auto it = orders.find(std::string(order_id));
  if (it == orders.end()) return std::nullopt;
  ConditionalRegistration r = std::move(it->second);
  orders.erase(it);
  return r;
}

void purge_order_id(OrderBookState& state, std::string_view order_id) {
  remove_tagged_order_id(state.tagged_order_ids, order_id);
  const std::string key(order_id);
  state.conditional_orders.erase(key);
  state.trailing_stops.erase(key);
  std::erase_if(state.unconfirmed, [&](const UnconfirmedOrder& r) {
    return r.kind == UnconfirmedKind::Place && r.order.order_id == order_id;
  });
  std::erase_if(state.orders, [&](const AccountOrder& o) { return o.order_id == order_id; });
  state.changed = true;
}

std::string account_order_debug_text(const AccountOrder& o) {
  std::string out;
  DebugWriter w(out);
  w.debug_struct("AccountOrder")
      .field("client_id", o.client_id)
      .field("order_id", o.order_id)
      .field("symbol", o.symbol)
      .field("side", o.side)
      .field("price", o.price)
      .field("qty", o.qty)
      .field("time", DebugDisplay{o.time.to_rfc3339()})
      .field("order_type", o.order_type)
      .field("trigger_price", o.trigger_price)
      .field("reduce_only", o.reduce_only)
      .finish();
  return out;
}

}  // namespace vantrell::core::order_book

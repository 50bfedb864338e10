#include "core/account/book_view.h"

#include <algorithm>
#include <unordered_set>

#include "base/debug/debug.h"
#include "base/log/log.h"
#include "base/time/clock.h"
#include "core/account/log_targets.h"
#include "core/order_book/orders.h"
#include "core/order_book/sequence.h"

namespace vantrell::core::account {

using order_book::AckStage;
using order_book::UnconfirmedKind;

namespace {

// A text shown bare in a debug form.
struct DebugDisplay {
  std::string text;
  void debug_fmt(DebugWriter& w) const { w.write(text); }
};

bool client_id_has_prefix(const std::optional<std::string>& client_id, std::string_view prefix) {
  return client_id && client_id->size() > 2 && std::string_view(*client_id).starts_with(prefix);
}

// The debug form of an order for the lifecycle log (its time in RFC 3339 form).
std::string order_debug_text(const AccountOrder& o) {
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

void prune_unconfirmed(OrderBookState& state, DateTime now) {
  std::unordered_set<std::string_view> listed_ids;
  std::unordered_set<std::string_view> listed_client_ids;
  for (const auto& o : state.orders) {
    listed_ids.insert(o.order_id);
    if (o.client_id) listed_client_ids.insert(*o.client_id);
  }
  std::erase_if(state.unconfirmed, [&](UnconfirmedOrder& r) {
    if (!order_book::unconfirmed_alive(r, now)) return true;
    const bool listed = listed_ids.contains(r.order.order_id) ||
                        (r.order.client_id && listed_client_ids.contains(*r.order.client_id));
    if (r.kind == UnconfirmedKind::Cancel) return !listed;  // the order is gone: done
    if (listed) {
      r.stage = r.stage == AckStage::Acknowledged || r.stage == AckStage::ListedAcknowledged
                    ? AckStage::ListedAcknowledged
                    : AckStage::Listed;
    }
    return false;
  });
}

}  // namespace

void merge_account_snapshot(OrderBookState& state, const AccountSnapshot& snapshot) {
  const std::string& symbol = state.symbol.symbol;
  state.orders.clear();
  if (auto it = snapshot.orders.find(symbol); it != snapshot.orders.end()) {
    state.orders.reserve(it->second.size());
    for (const auto& [id, order] : it->second) state.orders.push_back(order);
  }
  for (const auto& o : state.orders) {
    const auto kind = trading::client_id_kind(o.client_id);
    if (kind && !conditional_ids_contain(state.tagged_order_ids, o.order_id)) {
      state.tagged_order_ids[static_cast<std::size_t>(*kind)].push_back(o.order_id);
    }
  }
  prune_unconfirmed(state, utc_now());

  if (auto it = snapshot.positions.find(symbol); it != snapshot.positions.end()) {
    state.position = it->second;
  } else {
    state.position.reset();
  }
  if (auto it = snapshot.balances.find(state.symbol.pair.base); it != snapshot.balances.end()) {
    state.base_free = it->second.available;
    state.base_balance =
        it->second.available.checked_add(it->second.locked).value_or(it->second.available);
  } else {
    state.base_free = Decimal();
    state.base_balance = Decimal();
  }
  order_book::order_book_after_change(state);
}

void add_unconfirmed_placed_order(OrderBookState& state, AccountOrder order) {
  VLOG_INFO(kOrdersLifecycleLogTarget, "Adding unconfirmed order",
            kv_display("order", order_debug_text(order)));
  state.unconfirmed.push_back(UnconfirmedOrder{.order = std::move(order),
                                               .added_at = utc_now(),
                                               .kind = UnconfirmedKind::Place,
                                               .in_flight = false,
                                               .stage = AckStage::New});
  state.changed = true;
}

void confirm_unconfirmed_order(const RegistryHandle& handle, std::optional<std::string_view> symbol,
                               std::string_view order_id, std::string_view account_key) {
  for_each_account_entry(
      *handle.registry, account_key, symbol, [&](OrderBookState& state, BookEntry& entry) {
        if (auto* sent = std::get_if<order_book::OrderPingPending>(&state.order_ping);
            sent && sent->request_id == order_id) {
          const MonotonicInstant now = monotonic_now();
          order_book::OrderPingMeasured measured{.response_time = std::nullopt,
                                                 .sent_at = sent->sent_at};
          if (now >= sent->sent_at) measured.response_time = now - sent->sent_at;
          state.order_ping = measured;
        }
        if (handle.unconfirmed_enabled) {
          auto it =
              std::find_if(state.unconfirmed.begin(), state.unconfirmed.end(),
                           [&](const UnconfirmedOrder& r) { return r.order.order_id == order_id; });
          if (it != state.unconfirmed.end()) {
            it->stage = it->stage == AckStage::Listed || it->stage == AckStage::ListedAcknowledged
                            ? AckStage::ListedAcknowledged
                            : AckStage::Acknowledged;
            if (it->in_flight) {
              it->in_flight = false;
              it->added_at = utc_now();
            }
            VLOG_INFO(kOrdersLifecycleLogTarget, "Marking unconfirmed order as confirmed",
                      kv("order_id", order_id));
            state.changed = true;
          }
        }
        signal_entry_changed(entry);
      });
}

void purge_order_id(OrderBookState& state, std::string_view order_id) {
  remove_tagged_order_id(state.tagged_order_ids, order_id);
  if (auto it = state.conditional_orders.find(std::string(order_id));
      it != state.conditional_orders.end()) {
    state.conditional_orders.erase(it);
  }
  if (auto it = state.trailing_stops.find(std::string(order_id));
      it != state.trailing_stops.end()) {
    state.trailing_stops.erase(it);
  }
  std::erase_if(state.unconfirmed, [&](const UnconfirmedOrder& r) {
    return r.kind == UnconfirmedKind::Place && r.order.order_id == order_id;
  });
  std::erase_if(state.orders, [&](const AccountOrder& o) { return o.order_id == order_id; });
  state.changed = true;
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

std::optional<OrderIdKind> conditional_kind_of_id(const TaggedOrderIds& lists,
                                                  std::string_view order_id) {
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (std::find(lists[i].begin(), lists[i].end(), order_id) != lists[i].end()) {
      return static_cast<OrderIdKind>(i);
    }
  }
  return std::nullopt;
}

bool conditional_ids_contain(const TaggedOrderIds& lists, std::string_view order_id) {
  return conditional_kind_of_id(lists, order_id).has_value();
}

bool remove_unconfirmed_by_id(std::vector<UnconfirmedOrder>& list, std::string_view order_id) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const UnconfirmedOrder& r) { return r.order.order_id == order_id; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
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

ConditionalRegistration conditional_registration(const trading::PlaceOrder& order) {
  return ConditionalRegistration{.client_id = order.client_id,
                                 .side = order.side,
                                 .order_type = order.order_type,
                                 .price = order.price,
                                 .qty = order.qty,
                                 .trigger_price = order.trigger_price,
                                 .reduce_only = order.reduce_only};
}

}  // namespace vantrell::core::account

#include "core/order_book/merge.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "base/log/log.h"
#include "base/time/clock.h"
#include "core/order_book/orders.h"
#include "core/order_book/sequence.h"

namespace vantrell::core::order_book {

namespace {

constexpr const char* kMergeLogTarget = "vantrell_core::order_book::orders_lifecycle";

using IdSet = std::unordered_set<std::string_view>;

bool same_contents(const AccountOrder& a, const AccountOrder& b) {
  return a.symbol == b.symbol && a.side == b.side && a.price == b.price && a.qty == b.qty &&
         a.trigger_price == b.trigger_price;
}

bool is_stop_type(OrderType t) {
  return t == OrderType::StopMarket || t == OrderType::StopLimit || t == OrderType::TrailingStop;
}

bool position_kind(const std::optional<std::string>& client_id) {
  return client_id_has_prefix(client_id, "sl-") || client_id_has_prefix(client_id, "tp-") ||
         client_id_has_prefix(client_id, "tr-");
}

Decimal position_size(const std::optional<Position>& p) {
  return p ? p->size : Decimal();
}

// Step 7: a trigger-less order keeps the trigger data it had.
void keep_trigger_data(OrderBookState& state, std::vector<AccountOrder>& fresh_list,
                       const std::vector<AccountOrder>& old_list) {
  for (auto& o : fresh_list) {
    if (o.trigger_price) continue;
    auto old = std::find_if(old_list.begin(), old_list.end(),
                            [&](const AccountOrder& p) { return p.order_id == o.order_id; });
    if (old != old_list.end() && old->trigger_price) {
      o.trigger_price = old->trigger_price;
      o.order_type = old->order_type;
      continue;
    }
    const DateTime now = utc_now();
    auto rec = std::find_if(
        state.unconfirmed.begin(), state.unconfirmed.end(), [&](const UnconfirmedOrder& r) {
          if (r.kind != UnconfirmedKind::Place || unconfirmed_listed(r) ||
              !unconfirmed_alive(r, now)) {
            return false;
          }
          return r.order.order_id == o.order_id ||
                 (r.order.client_id && o.client_id && *r.order.client_id == *o.client_id);
        });
    if (rec != state.unconfirmed.end() && rec->order.trigger_price) {
      o.trigger_price = rec->order.trigger_price;
      o.order_type = rec->order.order_type;
    }
  }
}

void merge_position(OrderBookState& state, const AccountSnapshot& snapshot) {
  // The book draws one position: the symbol's one-way position, or in hedge mode the larger
  // of its long and short positions. It is gone only when every side of the symbol is.
  std::optional<Position> next;
  for (auto it = snapshot.positions.lower_bound(PositionKey{state.symbol.symbol, {}});
       it != snapshot.positions.end() && it->first.symbol == state.symbol.symbol; ++it) {
    if (!next || it->second.size.abs() > next->size.abs()) next = it->second;
  }
  const Decimal previous = position_size(state.position);
  const Decimal size = position_size(next);
  if (!previous.is_zero() && size.is_zero()) {
    // The position closed: its conditional orders are orphans now.
    std::unordered_set<std::string> orphaned;
    for (auto& list : state.tagged_order_ids) {
      for (auto& id : list) {
        orphaned.insert(id);
        state.orphaned_conditional_ids.push_back(std::move(id));
      }
      list.clear();
    }
    state.conditional_orders.clear();
    // Only the stop orders of the position leave; a stop order of its own (an entry on a
    // breakout, say) is still live on the exchange and stays shown.
    std::erase_if(state.orders, [&](const AccountOrder& o) {
      return is_stop_type(o.order_type) &&
             (orphaned.contains(o.order_id) || position_kind(o.client_id) || o.reduce_only);
    });
    std::erase_if(state.unconfirmed,
                  [](const UnconfirmedOrder& r) { return position_kind(r.order.client_id); });
  } else if (!size.is_zero() && size.abs() != previous.abs() && !state.conditional_orders.empty()) {
    for (std::size_t kind = 0; kind < 3; ++kind) {  // stop-loss, take-profit, trailing
      for (const auto& id : state.tagged_order_ids[kind]) {
        auto it = state.conditional_orders.find(id);
        if (it == state.conditional_orders.end()) continue;
        ConditionalRegistration resized = it->second;
        resized.qty = size.abs();
        state.conditional_resizes.emplace_back(id, std::move(resized));
      }
    }
  }
  state.position = std::move(next);
}

void merge_balance(OrderBookState& state, const AccountSnapshot& snapshot) {
  auto it = snapshot.balances.find(state.symbol.pair.base);
  if (it == snapshot.balances.end()) {
    state.base_balance = Decimal();
    state.base_free = Decimal();
    return;
  }
  state.base_free = it->second.available;
  if (auto sum = it->second.available.checked_add(it->second.locked)) {
    state.base_balance = *sum;
  } else {
    // Exchange data past the decimal range: show the free part rather than stop the program.
    VLOG_WARN(kMergeLogTarget, "Balance sum overflowed", kv("asset", it->first),
              kv("available", it->second.available), kv("locked", it->second.locked));
    state.base_balance = it->second.available;
  }
}

}  // namespace

void merge_account_orders(OrderBookState& state, const AccountSnapshot& snapshot) {
  // 1. the new list
  std::vector<AccountOrder> next;
  if (auto it = snapshot.orders.find(state.symbol.symbol); it != snapshot.orders.end()) {
    next.reserve(it->second.size());
    for (const auto& [id, order] : it->second) next.push_back(order);
  }
  std::vector<AccountOrder> old = std::move(state.orders);
  state.orders.clear();

  // 2. fresh orders
  IdSet old_ids;
  for (const auto& o : old) old_ids.insert(o.order_id);
  std::vector<std::size_t> fresh;
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (!old_ids.contains(next[i].order_id)) fresh.push_back(i);
  }

  const DateTime now = utc_now();
  for (std::size_t i : fresh) {
    const AccountOrder& o = next[i];
    // 3. a conditional record takes the exchange id by its client id
    if (client_id_kind(o.client_id)) {
      auto rec =
          std::find_if(state.unconfirmed.begin(), state.unconfirmed.end(),
                       [&](const UnconfirmedOrder& r) { return r.order.client_id == o.client_id; });
      if (rec != state.unconfirmed.end()) {
        rec->order.order_id = o.order_id;
        acknowledge_unconfirmed(*rec, now);
      }
    }
    // 4. placements with the same contents are listed
    for (auto& r : state.unconfirmed) {
      if (r.kind == UnconfirmedKind::Place && same_contents(r.order, o)) {
        mark_unconfirmed_listed(r);
      }
    }
    // 5. tagging
    if (const auto kind = client_id_kind(o.client_id);
        kind && !conditional_ids_contain(state.tagged_order_ids, o.order_id)) {
      state.tagged_order_ids[static_cast<std::size_t>(*kind)].push_back(o.order_id);
    }
  }

  // 6. vanished conditional orders nobody registered are forgotten
  {
    IdSet next_ids;
    for (const auto& o : next) next_ids.insert(o.order_id);
    std::vector<std::string> vanished;
    for (const auto& list : state.tagged_order_ids) {
      for (const auto& id : list) {
        if (!next_ids.contains(id) && !state.conditional_orders.contains(id)) {
          vanished.push_back(id);
        }
      }
    }
    for (const auto& id : vanished) {
      remove_tagged_order_id(state.tagged_order_ids, id);
      take_unconfirmed_by_id(state.unconfirmed, id);
    }
  }

  // 7. trigger data
  keep_trigger_data(state, next, old);

  // 8. tagged orders the exchange no longer lists are carried over
  {
    IdSet next_ids;
    for (const auto& o : next) next_ids.insert(o.order_id);
    std::vector<AccountOrder> carried;
    for (const auto& o : old) {
      if (!next_ids.contains(o.order_id) &&
          conditional_ids_contain(state.tagged_order_ids, o.order_id)) {
        carried.push_back(o);  // `old_ids` still views the old list
      }
    }
    for (auto& o : carried) next.push_back(std::move(o));
  }

  // 9. the new list
  state.orders = std::move(next);

  // 10. records the exchange took over
  {
    IdSet listed;
    for (const auto& o : state.orders) listed.insert(o.order_id);
    std::erase_if(state.unconfirmed, [&](const UnconfirmedOrder& r) {
      const bool is_listed = listed.contains(r.order.order_id);
      const bool keep =
          client_id_kind(r.order.client_id) || r.stage != AckStage::Acknowledged || is_listed;
      if (!keep) return true;
      if (r.kind == UnconfirmedKind::Cancel) {
        // Done once the exchange stops listing the order it listed before; until then the
        // order stays hidden (or the record expires and the order shows again).
        return !is_listed && old_ids.contains(r.order.order_id);
      }
      return is_listed;
    });
  }

  // 11. position, 12. balance
  merge_position(state, snapshot);
  merge_balance(state, snapshot);

  // 13.
  order_book_after_change(state);
}

}  // namespace vantrell::core::order_book

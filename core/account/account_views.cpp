#include "core/account/account_views.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "base/time/clock.h"
#include "core/account/book_view.h"
#include "core/order_book/orders.h"

namespace vantrell::core::account {

namespace {

bool is_live_placement(const UnconfirmedOrder& r, DateTime now) {
  return r.kind == order_book::UnconfirmedKind::Place && order_book::unconfirmed_live(r, now);
}

}  // namespace

void apply_account_update(OrderBookRegistry& registry, const AccountSnapshot& snapshot,
                          std::string_view account_key) {
  for_each_account_entry(registry, account_key, std::nullopt,
                         [&](OrderBookState& state, BookEntry& entry) {
                           order_book::merge_account_orders(state, snapshot);
                           signal_entry_changed(entry);
                         });
}

void reset_account_view(OrderBookRegistry& registry, std::string_view account_key) {
  apply_account_update(registry, AccountSnapshot{}, account_key);
}

std::map<std::string, std::optional<std::string>> client_ids_for_orders(
    OrderBookRegistry& registry, std::string_view account_key, std::string_view symbol,
    const std::vector<std::string>& order_ids) {
  std::map<std::string, std::optional<std::string>> out;
  const DateTime now = utc_now();
  for_each_account_entry(registry, account_key, symbol, [&](OrderBookState& state, BookEntry&) {
    for (const auto& id : order_ids) {
      if (out.contains(id)) continue;
      std::optional<std::string> client_id;
      auto open = std::find_if(state.orders.begin(), state.orders.end(),
                               [&](const AccountOrder& o) { return o.order_id == id; });
      if (open != state.orders.end()) {
        client_id = open->client_id;
      } else {
        auto placed = std::find_if(state.unconfirmed.begin(), state.unconfirmed.end(),
                                   [&](const UnconfirmedOrder& r) {
                                     return is_live_placement(r, now) && r.order.order_id == id;
                                   });
        if (placed != state.unconfirmed.end()) client_id = placed->order.client_id;
      }
      out.emplace(id, std::move(client_id));
    }
  });
  for (const auto& id : order_ids) out.try_emplace(id, std::nullopt);
  return out;
}

std::map<std::string, std::map<std::string, std::string>> conditional_client_ids_by_symbol(
    OrderBookRegistry& registry, std::string_view account_key,
    const std::map<std::string, std::vector<std::string>>& ids_by_symbol) {
  std::map<std::string, std::map<std::string, std::string>> out;
  for (const auto& [symbol, ids] : ids_by_symbol) {
    auto& kept = out[symbol];
    for (auto& [id, client_id] : client_ids_for_orders(registry, account_key, symbol, ids)) {
      if (trading::has_conditional_prefix(client_id)) kept.emplace(id, std::move(*client_id));
    }
  }
  return out;
}

std::vector<std::string> regular_order_ids(OrderBookRegistry& registry,
                                           std::string_view account_key, std::string_view symbol) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;  // two panes' books list the same orders
  auto take = [&](const std::string& id) {
    if (seen.insert(id).second) out.push_back(id);
  };
  const DateTime now = utc_now();
  for_each_account_entry(registry, account_key, symbol, [&](OrderBookState& state, BookEntry&) {
    for (const auto& o : state.orders) {
      if (is_regular_order(o)) take(o.order_id);
    }
    for (const auto& r : state.unconfirmed) {
      if (is_live_placement(r, now) && is_regular_order(r.order)) take(r.order.order_id);
    }
  });
  return out;
}

std::vector<std::pair<std::string, std::vector<std::string>>> drain_order_handoff(
    OrderBookRegistry& registry, std::string_view account_key) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  // Books of one symbol (two panes show it) queue the same ids: one request per symbol, each
  // id once.
  std::map<std::string, std::size_t> slot_of_symbol;
  std::set<std::pair<std::string, std::string>> taken;
  for_each_account_entry(registry, account_key, std::nullopt,
                         [&](OrderBookState& state, BookEntry& entry) {
                           auto queue = std::exchange(state.orphaned_conditional_ids, {});
                           signal_entry_changed(entry);
                           const std::string& symbol = state.symbol.symbol;
                           for (auto& id : queue) {
                             if (!taken.emplace(symbol, id).second) continue;
                             auto [it, added] = slot_of_symbol.try_emplace(symbol, out.size());
                             if (added) out.emplace_back(symbol, std::vector<std::string>{});
                             out[it->second].second.push_back(std::move(id));
                           }
                         });
  return out;
}

std::vector<std::pair<std::string,
                      std::vector<std::pair<std::string, order_book::ConditionalRegistration>>>>
drain_conditional_handoff(OrderBookRegistry& registry, std::string_view account_key) {
  std::vector<std::pair<std::string,
                        std::vector<std::pair<std::string, order_book::ConditionalRegistration>>>>
      out;
  // As above: one request per symbol, each resize once, however many books show it.
  std::map<std::string, std::size_t> slot_of_symbol;
  std::set<std::pair<std::string, std::string>> taken;
  for_each_account_entry(
      registry, account_key, std::nullopt, [&](OrderBookState& state, BookEntry& entry) {
        auto queue = std::exchange(state.conditional_resizes, {});
        if (!queue.empty()) {
          std::unordered_set<std::string> ids;
          for (const auto& [id, request] : queue) ids.insert(id);
          std::erase_if(state.orders,
                        [&](const AccountOrder& o) { return ids.contains(o.order_id); });
          for (const auto& id : ids) {
            remove_unconfirmed_by_id(state.unconfirmed, id);
            remove_conditional_order(state.conditional_orders, id);
            remove_tagged_order_id(state.tagged_order_ids, id);
          }
          state.changed = true;
        }
        signal_entry_changed(entry);
        const std::string& symbol = state.symbol.symbol;
        for (auto& [id, request] : queue) {
          if (!taken.emplace(symbol, id).second) continue;
          auto [it, added] = slot_of_symbol.try_emplace(symbol, out.size());
          if (added) out.emplace_back(symbol, decltype(out)::value_type::second_type{});
          out[it->second].second.emplace_back(std::move(id), std::move(request));
        }
      });
  return out;
}

}  // namespace vantrell::core::account

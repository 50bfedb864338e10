#include "core/account/conditional.h"

#include <algorithm>
#include <unordered_set>

#include "base/log/log.h"
#include "base/time/clock.h"
#include "core/account/book_view.h"
#include "core/account/log_targets.h"
#include "core/order_book/orders.h"

namespace vantrell::core::account {

using order_book::Side;
using order_book::TrailingStop;

namespace {

std::uint8_t direction_of(Side side) {
  return side == Side::Sell ? 1 : 0;  // a sell stop follows the highest price up
}

}  // namespace

bool mark_conditional_in_flight(OrderBookRegistry& registry, std::string_view symbol,
                                std::string_view account_key, OrderIdKind kind) {
  bool matched = false;
  bool inserted = false;
  for_each_account_entry(registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           matched = true;
                           if (state.conditional_in_flight.insert(kind).second) inserted = true;
                           signal_entry_changed(entry);
                         });
  return inserted || !matched;
}

void clear_conditional_in_flight(OrderBookRegistry& registry, std::string_view symbol,
                                 std::string_view account_key, OrderIdKind kind) {
  for_each_account_entry(registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           state.conditional_in_flight.erase(kind);
                           signal_entry_changed(entry);
                         });
}

std::optional<ConditionalInFlight> ConditionalInFlight::acquire(
    std::shared_ptr<OrderBookRegistry> registry, std::string symbol, std::string account_key,
    OrderIdKind kind) {
  if (!mark_conditional_in_flight(*registry, symbol, account_key, kind)) {
    VLOG_INFO(kConditionalLogTarget, "Skip duplicate conditional click — placement in flight",
              kv("symbol", symbol), kv("kind", trading::order_id_kind_prefix(kind)));
    return std::nullopt;
  }
  return ConditionalInFlight(std::move(registry), std::move(symbol), std::move(account_key), kind);
}

ConditionalInFlight::ConditionalInFlight(std::shared_ptr<OrderBookRegistry> registry,
                                         std::string symbol, std::string account_key,
                                         OrderIdKind kind)
    : registry_(std::move(registry)),
      symbol_(std::move(symbol)),
      account_key_(std::move(account_key)),
      kind_(kind) {}

ConditionalInFlight::ConditionalInFlight(ConditionalInFlight&& other) noexcept
    : registry_(std::move(other.registry_)),
      symbol_(std::move(other.symbol_)),
      account_key_(std::move(other.account_key_)),
      kind_(other.kind_) {}

ConditionalInFlight::~ConditionalInFlight() {
  release();
}

void ConditionalInFlight::release() {
  if (!registry_) return;
  auto registry = std::move(registry_);
  registry_.reset();
  clear_conditional_in_flight(*registry, symbol_, account_key_, kind_);
}

void upsert_trailing_anchor(OrderBookState& state, std::string_view order_id, Side side,
                            const Decimal& offset, const std::optional<Decimal>& price) {
  if (!offset.is_positive()) return;
  Decimal new_price;
  if (price && price->is_positive()) {
    new_price = *price;
  } else {
    const auto sum = state.best_bid.checked_add(state.best_ask);
    if (!sum) {
      VLOG_WARN(kConditionalLogTarget, "Trailing anchor skipped: mid price overflowed",
                kv("order_id", order_id), kv("best_bid", state.best_bid),
                kv("best_ask", state.best_ask));
      return;
    }
    new_price = sum->checked_div(Decimal(2)).value_or(Decimal());
  }
  const std::string key(order_id);
  auto it = state.trailing_stops.find(key);
  if (it == state.trailing_stops.end()) {
    state.trailing_stops.emplace(key, TrailingStop{offset, new_price, direction_of(side)});
    return;
  }
  TrailingStop& anchor = it->second;
  if (anchor.direction != direction_of(side) || anchor.extreme.is_zero()) {
    anchor = TrailingStop{offset, new_price, direction_of(side)};
  } else if (!new_price.is_positive()) {
    anchor.offset_percent = offset;
  } else {
    anchor.offset_percent = offset;
    anchor.extreme =
        side == Side::Sell ? anchor.extreme.max(new_price) : anchor.extreme.min(new_price);
  }
}

void register_conditional_order(OrderBookRegistry& registry, std::string_view symbol,
                                std::string_view account_key, std::string order_id,
                                PlaceOrder order) {
  for_each_account_entry(
      registry, account_key, symbol, [&](OrderBookState& state, BookEntry& entry) {
        if (const auto kind = trading::client_id_kind(order.client_id);
            kind && !conditional_ids_contain(state.tagged_order_ids, order_id)) {
          state.tagged_order_ids[static_cast<std::size_t>(*kind)].push_back(order_id);
        }
        if (order.order_type == order_book::OrderType::TrailingStop && order.trail_offset &&
            order.trail_offset->kind == trading::TrailOffset::Kind::Percent) {
          upsert_trailing_anchor(state, order_id, order.side, order.trail_offset->value,
                                 std::nullopt);
        }
        state.conditional_orders.insert_or_assign(order_id, conditional_registration(order));
        signal_entry_changed(entry);
      });
}

std::vector<std::string> conditional_order_ids_of_kind(OrderBookRegistry& registry,
                                                       std::string_view symbol,
                                                       std::string_view account_key,
                                                       OrderIdKind kind) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;  // two panes' books list the same ids
  for_each_account_entry(registry, account_key, symbol, [&](OrderBookState& state, BookEntry&) {
    for (const auto& id : state.tagged_order_ids[static_cast<std::size_t>(kind)]) {
      if (seen.insert(id).second) out.push_back(id);
    }
  });
  return out;
}

std::vector<std::string> collect_conditional_ids(OrderBookRegistry& registry,
                                                 std::string_view account_key,
                                                 std::string_view symbol, OrderIdKind kind) {
  return conditional_order_ids_of_kind(registry, symbol, account_key, kind);
}

void forget_conditional_orders_of_kind(OrderBookRegistry& registry, std::string_view symbol,
                                       std::string_view account_key, OrderIdKind kind) {
  for_each_account_entry(
      registry, account_key, symbol, [&](OrderBookState& state, BookEntry& entry) {
        const auto& list = state.tagged_order_ids[static_cast<std::size_t>(kind)];
        const std::unordered_set<std::string> ids(list.begin(), list.end());
        if (!ids.empty()) {
          for (const auto& id : ids) {
            remove_unconfirmed_by_id(state.unconfirmed, id);
            state.conditional_orders.erase(id);
            state.trailing_stops.erase(id);
          }
          std::erase_if(state.orders,
                        [&](const AccountOrder& o) { return ids.contains(o.order_id); });
        }
        remove_unconfirmed_by_prefix(state.unconfirmed, trading::order_id_kind_prefix(kind));
        for (const auto& id : ids) remove_tagged_order_id(state.tagged_order_ids, id);
        state.changed = true;
        signal_entry_changed(entry);
      });
}

void forget_order_id(OrderBookRegistry& registry, std::string_view symbol,
                     std::string_view account_key, std::string_view order_id) {
  for_each_account_entry(registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           purge_order_id(state, order_id);
                           signal_entry_changed(entry);
                         });
}

std::vector<std::string> purge_stale_conditional_orders(OrderBookRegistry& registry,
                                                        std::string_view symbol,
                                                        std::string_view account_key,
                                                        const std::vector<OrderIdKind>& kinds,
                                                        const std::set<std::string>& live) {
  std::vector<std::string> removed;
  const DateTime now = utc_now();
  for_each_account_entry(
      registry, account_key, symbol, [&](OrderBookState& state, BookEntry& entry) {
        std::vector<std::string> stale;
        for (const auto& list : state.tagged_order_ids) {
          for (const auto& id : list) {
            if (!live.empty() && live.contains(id)) continue;
            const auto kind = conditional_kind_of_id(state.tagged_order_ids, id);
            if (!kind || std::find(kinds.begin(), kinds.end(), *kind) == kinds.end() ||
                state.conditional_in_flight.contains(*kind)) {
              continue;
            }
            const bool placing = std::any_of(
                state.unconfirmed.begin(), state.unconfirmed.end(), [&](const UnconfirmedOrder& r) {
                  return r.kind == order_book::UnconfirmedKind::Place && r.order.order_id == id &&
                         order_book::unconfirmed_live(r, now);
                });
            if (!placing) stale.push_back(id);
          }
        }
        for (const auto& id : stale) {
          purge_order_id(state, id);
          removed.push_back(id);
        }
        signal_entry_changed(entry);
      });
  std::sort(removed.begin(), removed.end());
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  return removed;
}

void update_trailing_anchor(OrderBookRegistry& registry, std::string_view symbol,
                            std::string_view account_key, std::string_view order_id, Side side,
                            const Decimal& offset, const std::optional<Decimal>& price) {
  for_each_account_entry(registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           upsert_trailing_anchor(state, order_id, side, offset, price);
                           signal_entry_changed(entry);
                         });
}

void confirm_placed_order(const RegistryHandle& handle, PlaceOrder order,
                          std::string_view exchange_order_id, std::string_view account_key,
                          std::string_view symbol) {
  const AccountOrder placed = account_order_from_request(order, std::string(exchange_order_id));
  for_each_account_entry(*handle.registry, account_key, symbol,
                         [&](OrderBookState& state, BookEntry& entry) {
                           order_book::start_order_ping(state, placed.order_id, monotonic_now());
                           if (handle.unconfirmed_enabled) push_unconfirmed_order(state, placed);
                           signal_entry_changed(entry);
                         });
}

}  // namespace vantrell::core::account

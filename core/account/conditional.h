#pragma once
// Orders in flight and conditional orders in the account views of the order-book registry:
// the per-kind lists of conditional order ids, the request of each, the kinds whose placement
// is in progress, the trailing anchors and the latency probe of the last placement. All
// operations follow the registry pattern of registry.h.
//
// Placing a conditional order of kind K (see conditional_placement.h for the whole flow):
// take a ConditionalInFlight guard for K (none: a placement of K is on its way, skip the
// click); place the new order and register it; then cancel the older orders of K and forget
// them; the guard clears the mark on every way out.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/account/registry.h"
#include "core/order_book/types.h"
#include "core/trading/place_order.h"

namespace vantrell::core::account {

using trading::OrderIdKind;
using trading::PlaceOrder;

// Marks the kind as in flight in the account's books of the symbol. True when some book did
// not hold the mark yet, or when no initialised book matched; false when every matching book
// already held it (a placement of that kind is on its way). Decided under the registry lock.
bool mark_conditional_in_flight(OrderBookRegistry& registry, std::string_view symbol,
                                std::string_view account_key, OrderIdKind kind);
void clear_conditional_in_flight(OrderBookRegistry& registry, std::string_view symbol,
                                 std::string_view account_key, OrderIdKind kind);

// Holds the in-flight mark of one kind and clears it when dropped, whatever way the placement
// ends (success, failure, an early return or the task being aborted).
class ConditionalInFlight {
 public:
  // The guard, or none (logged "Skip duplicate conditional click — placement in flight") when
  // a placement of the kind is already on its way.
  static std::optional<ConditionalInFlight> acquire(std::shared_ptr<OrderBookRegistry> registry,
                                                    std::string symbol, std::string account_key,
                                                    OrderIdKind kind);
  ConditionalInFlight(ConditionalInFlight&& other) noexcept;
  ConditionalInFlight& operator=(ConditionalInFlight&&) = delete;
  ConditionalInFlight(const ConditionalInFlight&) = delete;
  ~ConditionalInFlight();

  // Clears the mark now (idempotent).
  void release();
  OrderIdKind kind() const { return kind_; }

 private:
  ConditionalInFlight(std::shared_ptr<OrderBookRegistry> registry, std::string symbol,
                      std::string account_key, OrderIdKind kind);

  std::shared_ptr<OrderBookRegistry> registry_;
  std::string symbol_;
  std::string account_key_;
  OrderIdKind kind_;
};

// Records a placed conditional order: its id in its kind's list (once), its request, and for a
// trailing stop with a percentage offset an anchor at the mid price.
void register_conditional_order(OrderBookRegistry& registry, std::string_view symbol,
                                std::string_view account_key, std::string order_id,
                                PlaceOrder order);

// The ids of the kind's list in every matching book, concatenated in list order.
std::vector<std::string> conditional_order_ids_of_kind(OrderBookRegistry& registry,
                                                       std::string_view symbol,
                                                       std::string_view account_key,
                                                       OrderIdKind kind);
std::vector<std::string> collect_conditional_ids(OrderBookRegistry& registry,
                                                 std::string_view account_key,
                                                 std::string_view symbol, OrderIdKind kind);

// Drops every order of the kind from the view, and every in-flight record whose client id
// carries the kind's prefix.
void forget_conditional_orders_of_kind(OrderBookRegistry& registry, std::string_view symbol,
                                       std::string_view account_key, OrderIdKind kind);
// Drops one id from the whole view.
void forget_order_id(OrderBookRegistry& registry, std::string_view symbol,
                     std::string_view account_key, std::string_view order_id);

// Drops the conditional ids of the given kinds that the exchange no longer lists (`live`),
// keeping kinds in flight and ids with a live placement. The removed ids, sorted, each once.
std::vector<std::string> purge_stale_conditional_orders(OrderBookRegistry& registry,
                                                        std::string_view symbol,
                                                        std::string_view account_key,
                                                        const std::vector<OrderIdKind>& kinds,
                                                        const std::set<std::string>& live);

// Moves a trailing anchor with a new offset and price (the mid price when none or not
// positive): a Sell stop keeps the highest price, a Buy stop the lowest; a side change
// restarts it; an offset of zero or less is ignored.
void update_trailing_anchor(OrderBookRegistry& registry, std::string_view symbol,
                            std::string_view account_key, std::string_view order_id,
                            order_book::Side side, const Decimal& offset,
                            const std::optional<Decimal>& price);
// The same on one locked book.
void upsert_trailing_anchor(OrderBookState& state, std::string_view order_id, order_book::Side side,
                            const Decimal& offset, const std::optional<Decimal>& price);

// The exchange accepted an order: starts the latency probe of the account's books of the
// symbol and, when the handle records placements, shows the order as unconfirmed.
void confirm_placed_order(const RegistryHandle& handle, PlaceOrder order,
                          std::string_view exchange_order_id, std::string_view account_key,
                          std::string_view symbol);
template <class Id>
requires(!std::is_convertible_v<const Id&, std::string_view>) void confirm_placed_order(
    const RegistryHandle& handle, PlaceOrder order, const Id& exchange_order_id,
    std::string_view account_key, std::string_view symbol) {
  confirm_placed_order(handle, std::move(order),
                       std::string_view(fmt::format("{}", exchange_order_id)), account_key, symbol);
}

}  // namespace vantrell::core::account

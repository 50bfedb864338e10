#pragma once
// The account view of one book: the steps that bring an account's snapshot and the order code's
// bookkeeping into an OrderBookState. Every function here runs with the book's slot locked
// (the registry operations in account_views.h and conditional.h call them).
//
// The view's fields: `orders` (the account's open orders of the book's symbol),
// `unconfirmed` (placements and cancels the exchange has not reported yet), `tagged_order_ids`
// (the conditional order ids per kind, indexed by OrderIdKind), `conditional_orders`,
// `conditional_in_flight`, `trailing_stops` (the trailing anchors), `order_ping` (the latency
// probe of the last placement), `position`, `base_balance`/`base_free`; `changed` marks that
// the view must be rebuilt.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/account/registry.h"
#include "core/account/snapshot.h"
#include "core/order_book/state.h"
#include "core/trading/place_order.h"

namespace vantrell::core::account {

using order_book::ConditionalRegistration;
using order_book::UnconfirmedOrder;
using trading::OrderIdKind;

using TaggedOrderIds = std::array<std::vector<std::string>, trading::kOrderIdKinds>;

// Rebuilds the view of the book's symbol from one account snapshot: the open orders (none when
// the symbol has none), conditional ids found among them by their client id prefix (each id
// once), the in-flight records pruned (expired ones dropped, placements the exchange now
// lists leave the live placements, cancels of orders no longer listed are done), the position
// and the base asset's balance. An empty snapshot shows no orders and no position.
void merge_account_snapshot(OrderBookState& state, const AccountSnapshot& snapshot);

// Appends a placement record {order, now, placement, not in flight, new} and logs "Adding
// unconfirmed order".
void add_unconfirmed_placed_order(OrderBookState& state, AccountOrder order);

// The user-data stream saw the order: in every initialised entry of the account (and of the
// symbol when given) a pending latency probe for the id is measured, and, when the handle
// records placements, the first in-flight record with the id is marked acknowledged.
void confirm_unconfirmed_order(const RegistryHandle& handle, std::optional<std::string_view> symbol,
                               std::string_view order_id, std::string_view account_key);

// Removes an id everywhere in the view: its kind list, its conditional request, its trailing
// anchor, its in-flight placements and its open orders.
void purge_order_id(OrderBookState& state, std::string_view order_id);

// Removes the first occurrence of the id from the first kind list that holds it (that list's
// last id takes its place).
void remove_tagged_order_id(TaggedOrderIds& lists, std::string_view order_id);
// The kind of the first list that holds the id.
std::optional<OrderIdKind> conditional_kind_of_id(const TaggedOrderIds& lists,
                                                  std::string_view order_id);
bool conditional_ids_contain(const TaggedOrderIds& lists, std::string_view order_id);
// Removes the first in-flight record (placement or cancel) with the id, keeping the order of
// the others; false when there is none.
bool remove_unconfirmed_by_id(std::vector<UnconfirmedOrder>& list, std::string_view order_id);
// Removes every in-flight record whose client id begins with the three-byte prefix.
void remove_unconfirmed_by_prefix(std::vector<UnconfirmedOrder>& list, std::string_view prefix);
std::optional<ConditionalRegistration> remove_conditional_order(
    std::map<std::string, ConditionalRegistration>& orders, std::string_view order_id);

// The registration the book keeps of a conditional order request.
ConditionalRegistration conditional_registration(const trading::PlaceOrder& order);

}  // namespace vantrell::core::account

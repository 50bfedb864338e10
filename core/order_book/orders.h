#pragma once
// The user's orders that a book carries: the records of orders placed or cancelled that the
// exchange has not reported yet (unconfirmed orders), the response time of the last order
// request (the order ping), the readers of both, and the bookkeeping of conditional order
// ids. Every function here runs with the book's slot locked; the registry operations that
// find the books of an account are in core/account/order_registry.h.
//
// A record lives `unconfirmed_order_ttl` whole seconds from `added_at`: a day for conditional
// kinds, 35 s while its request is in flight, else 2 s. It is live while alive and not listed
// (the exchange's own order stands for a listed record). Expired records leave with the
// book's after-change step and when the grouped view is taken.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/clock.h"
#include "base/time/date_time.h"
#include "core/order_book/state.h"

namespace vantrell::core::order_book {

inline constexpr const char* kOrdersLifecycleLogTarget =
    "vantrell_core::order_book::orders_lifecycle";

using TaggedOrderIds = std::array<std::vector<std::string>, kConditionalKinds>;

// ---- kinds ---------------------------------------------------------------------------------

// The one table of order kinds by client id: the three-byte prefix of a kind ("sl-", "tp-",
// "tr-", "lb-", "ls-"), and the kind a client id's first three bytes mark (case-sensitive);
// none for an absent id, one shorter than three bytes or another beginning.
std::string_view conditional_kind_prefix(ConditionalKind kind);
std::optional<ConditionalKind> client_id_text_kind(std::string_view client_id);
std::optional<ConditionalKind> client_id_kind(const std::optional<std::string>& client_id);
// True when the client id is present, longer than two bytes and begins with the prefix.
bool client_id_has_prefix(const std::optional<std::string>& client_id, std::string_view prefix);

// ---- records -------------------------------------------------------------------------------

// Seconds a record lives: a day for conditional kinds ("sl-", "tp-", "tr-", "lb-", "ls-"),
// 35 while the request is in flight, else 2.
std::int64_t unconfirmed_order_ttl(const UnconfirmedOrder& record);
// Whole seconds since the record was made are below its time to live.
bool unconfirmed_alive(const UnconfirmedOrder& record, DateTime now);
// Alive and not yet listed by the exchange.
bool unconfirmed_live(const UnconfirmedOrder& record, DateTime now);
bool unconfirmed_listed(const UnconfirmedOrder& record);

// The request was confirmed: New becomes Acknowledged, Listed becomes Listed-and-acknowledged.
// A record in flight leaves flight and its time to live counts from `now`.
void acknowledge_unconfirmed(UnconfirmedOrder& record, DateTime now);
// The exchange lists the record's order: New becomes Listed, Acknowledged becomes
// Listed-and-acknowledged.
void mark_unconfirmed_listed(UnconfirmedOrder& record);

// Drops the records whose time to live has passed.
void remove_expired_unconfirmed(OrderBookState& state, DateTime now);

// The orders the ladder shows: the exchange's open orders not hidden by a live cancel (by
// order id, or by client id for a cancel in flight), then the orders of the live placements.
std::vector<AccountOrder> visible_orders(const OrderBookState& state, DateTime now);

// ---- the steps of the order registry on one book -----------------------------------------------

// Appends a placement record {order, now, Place, not in flight, New}, logs "Adding
// unconfirmed order" and marks the state changed. An adapter that records several orders at
// once calls it directly on a book it has locked.
void push_unconfirmed_order(OrderBookState& state, AccountOrder order);
// The same with the record in flight ("Adding unconfirmed order (in flight)").
void push_unconfirmed_order_in_flight(OrderBookState& state, AccountOrder order);

// Acknowledges the first record (either kind) with the order id and logs "Marking unconfirmed
// order as confirmed"; false when no record carries the id.
bool confirm_unconfirmed_in_book(OrderBookState& state, std::string_view order_id);
// Gives every record with the old id the new one and acknowledges the placements among them;
// logs "Renaming unconfirmed order to exchange id" once when any changed.
bool rename_unconfirmed_in_book(OrderBookState& state, std::string_view old_id,
                                std::string_view new_id);
// Removes the first record (either kind) with the id, keeping the order of the others.
std::optional<UnconfirmedOrder> take_unconfirmed_by_id(std::vector<UnconfirmedOrder>& list,
                                                       std::string_view order_id);
// take_unconfirmed_by_id on the book, logging "Removing unconfirmed order" when one went.
bool remove_unconfirmed_in_book(OrderBookState& state, std::string_view order_id);

// Appends a Cancel record for each open order whose id is listed; with `in_flight` also for
// each live placement whose id is listed (an order cancelled before the exchange reported
// it). Logs "Adding unconfirmed cancel orders" (or "... (in flight)") with the ids. The state
// is marked changed even when nothing matched.
void add_cancel_records_in_book(OrderBookState& state, const std::vector<std::string>& order_ids,
                                bool in_flight);
// Appends a Cancel record for every regular open order: no client id, or one that begins with
// none of "sl-", "tp-", "tr-" ("lb-" and "ls-" orders count as regular here).
void add_all_cancel_records_in_book(OrderBookState& state);
// Removes every Cancel record of the order id or, when one is given, of the client id; logs
// "Removing unconfirmed cancel order" when any went.
bool remove_cancel_records_in_book(OrderBookState& state, std::string_view order_id,
                                   const std::optional<std::string>& client_id);

// ---- the order ping
// ------------------------------------------------------------------------------

// The ping waits for the request with this id, sent now.
void start_order_ping(OrderBookState& state, std::string request_id, MonotonicInstant now);
// A pending ping for this id becomes Measured (no response time when the clock reads earlier
// than the sent instant); false when the ping waits for another id or for nothing.
bool complete_order_ping(OrderBookState& state, std::string_view request_id, MonotonicInstant now);

// ---- conditional order ids -------------------------------------------------------------------

// Removes the first occurrence of the id from the first kind list that holds it (that list's
// last id takes its place).
void remove_tagged_order_id(TaggedOrderIds& lists, std::string_view order_id);
// The kind of the first list that holds the id.
std::optional<ConditionalKind> conditional_kind_of_id(const TaggedOrderIds& lists,
                                                      std::string_view order_id);
bool conditional_ids_contain(const TaggedOrderIds& lists, std::string_view order_id);
// Removes the first record (placement or cancel) with the id; false when there is none.
bool remove_unconfirmed_by_id(std::vector<UnconfirmedOrder>& list, std::string_view order_id);
// Removes every record whose client id begins with the three-byte prefix.
void remove_unconfirmed_by_prefix(std::vector<UnconfirmedOrder>& list, std::string_view prefix);
std::optional<ConditionalRegistration> remove_conditional_order(
    std::map<std::string, ConditionalRegistration>& orders, std::string_view order_id);
// Removes an id from the whole account view: its kind list, its conditional registration, its
// trailing anchor, its placement records and its open orders; marks the state changed.
void purge_order_id(OrderBookState& state, std::string_view order_id);

// The debug form of an order for log fields ("AccountOrder { client_id: ..., ... }").
std::string account_order_debug_text(const AccountOrder& order);

}  // namespace vantrell::core::order_book

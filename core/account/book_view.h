#pragma once
// The account view of one book as the account code uses it. The steps on one book (the merge of
// an account snapshot, the records in flight, the conditional id lists, the purge of an id)
// live with the book in core/order_book/merge.h and orders.h; this header names them for the
// account code. Every function runs with the book's slot locked.
#include <string_view>

#include "core/account/order_registry.h"
#include "core/account/registry.h"
#include "core/account/snapshot.h"
#include "core/order_book/merge.h"
#include "core/order_book/orders.h"
#include "core/order_book/state.h"
#include "core/trading/place_order.h"

namespace vantrell::core::account {

using order_book::ConditionalRegistration;
using order_book::UnconfirmedOrder;
using trading::OrderIdKind;

using order_book::TaggedOrderIds;

using order_book::conditional_ids_contain;
using order_book::conditional_kind_of_id;
using order_book::purge_order_id;
using order_book::push_unconfirmed_order;
using order_book::remove_conditional_order;
using order_book::remove_tagged_order_id;
using order_book::remove_unconfirmed_by_id;
using order_book::remove_unconfirmed_by_prefix;

// Rebuilds the account view of the book's symbol from one account snapshot (the account merge
// of core/order_book/merge.h). An empty snapshot shows no orders and no position.
inline void merge_account_snapshot(OrderBookState& state, const AccountSnapshot& snapshot) {
  order_book::merge_account_orders(state, snapshot);
}

// The registration the book keeps of a conditional order request: the whole request.
ConditionalRegistration conditional_registration(const trading::PlaceOrder& order);

}  // namespace vantrell::core::account

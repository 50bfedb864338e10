#pragma once
// The account merge: brings one book's user data up to date from the account's data as the
// exchange reports it. Runs with the book's slot locked; raises no redraw (its callers flag the
// entry changed and raise it).
#include "core/order_book/account_data.h"
#include "core/order_book/state.h"

namespace vantrell::core::order_book {

// In order:
//  1. the open orders become the snapshot's orders of the book's symbol;
//  2. orders the book did not list before are fresh; a fresh conditional order takes over the
//     first record with its client id (the record gets the exchange id and is acknowledged),
//     every placement record with a fresh order's contents (symbol, side, price, quantity,
//     trigger price) is marked listed, and a fresh conditional order's id is tagged by kind;
//  3. tagged ids the exchange no longer lists and nobody registered are forgotten (with the
//     first record of each);
//  4. an order reported without a trigger price keeps the one it had (from the previous list,
//     else from its live placement record);
//  5. tagged orders the exchange no longer lists are carried over from the previous list;
//  6. records the exchange took over leave: acknowledged regular records whose order is not
//     listed (they are done), and placements whose order is listed. A cancel record stays
//     while the exchange lists its order (else a cancelled order would show again until the
//     exchange drops it) and leaves once the exchange stops listing an order it listed;
//  7. a closed position orphans the tagged ids (for the code that cancels them), empties the
//     registrations, and drops the stop orders that belonged to it (tagged, with a
//     stop-loss/take-profit/trailing client id, or reduce-only) and the records of those kinds;
//     a position that changed size queues its registered stop-loss, take-profit and trailing
//     orders for re-placing at the new size;
//  8. the base asset's balance (available plus locked, and available alone);
//  9. the after-change step.
void merge_account_orders(OrderBookState& state, const AccountSnapshot& snapshot);

}  // namespace vantrell::core::order_book

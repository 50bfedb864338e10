#pragma once
// The account views of the order-book registry: user-data streams mirror an account's
// snapshot into every book of the account, and order code asks the books about orders before
// it cancels or amends them. All operations follow the registry pattern of registry.h.
//
// A user-data stream, after changing its account: lock the store, change it, publish, unlock;
// then `account_state_snapshot` and, when it gave a state, `apply_account_update` with it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/account/registry.h"
#include "core/account/snapshot.h"
#include "core/order_book/types.h"

namespace vantrell::core::account {

// Merges the snapshot into every initialised book of the account (any symbol), marks each
// changed and raises the redraw signal.
void apply_account_update(OrderBookRegistry& registry, const AccountSnapshot& snapshot,
                          std::string_view account_key);

// Shows no orders and no position in every book of the account (the account's private
// connection closed).
void reset_account_view(OrderBookRegistry& registry, std::string_view account_key);

// The client id of each requested order id as the account's books of the symbol know it: an
// open order first, else a live placement; none when unknown. Every requested id is in the
// result once; the first book that answers an id wins.
std::map<std::string, std::optional<std::string>> client_ids_for_orders(
    OrderBookRegistry& registry, std::string_view account_key, std::string_view symbol,
    const std::vector<std::string>& order_ids);

// Per symbol, the requested ids whose client id marks a conditional order, with that client id.
// Every input symbol is in the result (an empty map when none of its ids is conditional).
std::map<std::string, std::map<std::string, std::string>> conditional_client_ids_by_symbol(
    OrderBookRegistry& registry, std::string_view account_key,
    const std::map<std::string, std::vector<std::string>>& ids_by_symbol);

// The ids of the regular (not conditional) open orders and then the regular live placements
// of the account's books of the symbol, in order, not deduplicated.
std::vector<std::string> regular_order_ids(OrderBookRegistry& registry,
                                           std::string_view account_key, std::string_view symbol);

// Takes every book's queue of conditional ids that lost their position (left empty) and
// returns the non-empty ones with their symbol.
std::vector<std::pair<std::string, std::vector<std::string>>> drain_order_handoff(
    OrderBookRegistry& registry, std::string_view account_key);

// Takes every book's queue of conditional orders to be re-placed (left empty); their ids leave
// the open orders, the in-flight records, the requests and the kind lists (trailing anchors
// stay). Returns the non-empty queues with their symbol.
std::vector<std::pair<std::string,
                      std::vector<std::pair<std::string, order_book::ConditionalRegistration>>>>
drain_conditional_handoff(OrderBookRegistry& registry, std::string_view account_key);

}  // namespace vantrell::core::account

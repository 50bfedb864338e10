#pragma once
// The order registry as adapters reach it: before an adapter sends an order or a cancel it
// records it in every book of the account that shows the symbol, so the ladder and the order
// tables show the user's action at once; the order-command task then confirms, renames or
// removes the record. The steps on one book are core/order_book/orders.h; these walk the
// registry (registry.h pattern: registry lock, then one book at a time, each touched book
// flagged changed and the redraw signal raised).
//
// The handle's `unconfirmed_enabled` (the registry's "track unconfirmed" switch): when off no
// record is added, acknowledged, renamed or removed and nothing is logged; the order ping and
// the change signals still happen, except for the two remove operations, which then do
// nothing at all.
//
// The order ping: a placement waits for its own id (completed by confirm or rename with that
// id); a cancel waits for a fresh random id, which the cancel operations return so that the
// cancel task completes the ping with `complete_order_request` (or `settle_unconfirmed_cancel`)
// when the exchange answers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/crypto/uuid.h"
#include "core/account/registry.h"
#include "core/order_book/types.h"
#include "core/trading/place_order.h"

namespace vantrell::core::account {

// The book's copy of a placement: `order_id` as given, the symbol the pair's base and quote
// written together, price zero when the request has none, time now.
order_book::AccountOrder account_order_from_request(const trading::PlaceOrder& order,
                                                    std::string order_id);

// Records a placement under the order's UUID in the account's books of the order's symbol
// (or of the given symbol, which also replaces the order's) and starts the ping for it.
void add_unconfirmed_order(const RegistryHandle& handle, trading::PlaceOrder order,
                           const Uuid& order_uuid, std::string_view account_key);
void add_unconfirmed_order_for_symbol(const RegistryHandle& handle, trading::PlaceOrder order,
                                      const Uuid& order_uuid, std::string_view account_key,
                                      std::string_view symbol);
// The same with the record in flight (the longer time to live until it is confirmed).
void add_unconfirmed_order_in_flight(const RegistryHandle& handle, trading::PlaceOrder order,
                                     const Uuid& order_uuid, std::string_view account_key);

// The request with this id succeeded: a ping waiting for it is measured, and the first record
// with the id is acknowledged.
void confirm_unconfirmed_order(const RegistryHandle& handle, std::optional<std::string_view> symbol,
                               std::string_view order_id, std::string_view account_key);
// As confirm, and every record with the old id takes the exchange's id.
void rename_unconfirmed_order(const RegistryHandle& handle, std::optional<std::string_view> symbol,
                              std::string_view old_id, std::string_view new_id,
                              std::string_view account_key);
// The request failed: the first record with the id goes.
void remove_unconfirmed_order(const RegistryHandle& handle, std::optional<std::string_view> symbol,
                              std::string_view order_id, std::string_view account_key);

// Hides the listed orders of the account's books of the symbol while their cancel is on its
// way. Each returns the id the books' pings now wait for.
std::string add_unconfirmed_cancel_orders(const RegistryHandle& handle,
                                          std::string_view account_key, std::string_view symbol,
                                          const std::vector<std::string>& order_ids);
// The same with the records in flight; also hides placements the exchange has not reported.
std::string add_unconfirmed_cancel_orders_in_flight(const RegistryHandle& handle,
                                                    std::string_view account_key,
                                                    std::string_view symbol,
                                                    const std::vector<std::string>& order_ids);
// Hides every regular open order (stop-loss, take-profit and trailing orders stay).
std::string add_all_unconfirmed_cancel_orders(const RegistryHandle& handle,
                                              std::string_view account_key,
                                              std::string_view symbol);
// The cancel failed: the order shows again.
void remove_unconfirmed_cancel_order(const RegistryHandle& handle, std::string_view symbol,
                                     std::string_view order_id,
                                     const std::optional<std::string>& client_id,
                                     std::string_view account_key);

// The exchange answered the request with this id (a cancel's ping id): a ping waiting for it
// is measured. Books are signalled only when one changed.
void complete_order_request(const RegistryHandle& handle, std::string_view account_key,
                            std::optional<std::string_view> symbol, std::string_view request_id);

// How the exchange answered one cancel.
enum class CancelAnswer : std::uint8_t {
  Cancelled,  // the exchange confirmed the cancel
  NotFound,   // the exchange does not have the order (filled, cancelled or never placed)
  Failed,     // anything else
};

// The answer to one cancel: completes the ping; a confirmed cancel keeps its record (the merge
// drops it once the exchange stops listing the order), while "order does not exist" is not a
// successful cancel of a live order: like a failure it removes the record, so an order the
// exchange still lists shows again rather than being reported as cancelled.
void settle_unconfirmed_cancel(const RegistryHandle& handle, std::string_view account_key,
                               std::string_view symbol, std::string_view request_id,
                               std::string_view order_id,
                               const std::optional<std::string>& client_id, CancelAnswer answer);

}  // namespace vantrell::core::account

#pragma once
// The account record every adapter's user-data stream keeps (core/account's AccountSnapshot)
// and the steps that are the same for every exchange:
//
//   copy_account_changes  the change copy: only the parts whose content differs from the
//                         previous copy, by order-independent content fingerprints
//   take_account_update   the GUI's take: never waits for the stream's lock
//   publish_account_state the stream's publish: replace the record, then raise the flags
//   clear_account_state   the stream's loss: an empty record with every part marked, so the
//                         GUI and the books drop what the lost connection reported
//   apply_balance_update / apply_open_order_update / upsert_account_order /
//   remove_account_order  the event edits a user-data stream makes under the slot's lock
//
// The record lives in the slot of the account's "User data" stream control; the stream
// changes it only under the slot's lock and publishes by raising `updated`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/account/snapshot.h"
#include "core/stream/control.h"

namespace vantrell::core::exchanges::common {

using account::AccountSnapshot;
using UserDataControl = stream::StreamControl<std::optional<AccountSnapshot>>;

// Content fingerprints of the four parts. Fills are hashed as a list (order counts); the maps
// as sums of per-entry hashes (their order does not count). Decimals are hashed in their
// normalised form, so 1.50 and 1.5 are the same content.
account::SnapshotFingerprints account_fingerprint(const AccountSnapshot& state);

// The change copy of the stored record (the caller holds the slot's lock). Stores the fresh
// fingerprints in `stored`; the copy carries a part only when it changed since the previous
// copy (all parts on the first copy), with the part's `*_changed` mark telling which.
AccountSnapshot copy_account_changes(AccountSnapshot& stored);

// The GUI's take: when `updated` is set and the slot's lock is free now, clears the flag and
// returns the change copy of the live record; otherwise none (the flag stays for the next
// tick when the lock was busy). A stale or empty slot gives none.
std::optional<AccountSnapshot> take_account_update(const UserDataControl& control);

// Replaces the record with a live one, then raises `updated` and `status_changed`.
void publish_account_state(const UserDataControl& control, AccountSnapshot state);

// A record with no data and all four parts marked: what a lost user-data connection
// publishes, so that the account's tables and books empty instead of showing old data.
AccountSnapshot cleared_account_state();

// Balance change: stored when free + locked is non-zero, otherwise removed.
void apply_balance_update(AccountSnapshot& state, account::Balance balance);

// Open-order edits keyed by (symbol, order id). A zero quantity removes. A new record takes
// from the stored one what it lacks: the trigger price, a non-limit type, reduce-only and
// the client id.
void upsert_account_order(AccountSnapshot& state, account::AccountOrder order);
void remove_account_order(AccountSnapshot& state, std::string_view symbol,
                          std::string_view order_id);

// The order states an exchange's order event reports, in the account view's terms.
enum class OrderEventStatus : std::uint8_t { New, PartiallyFilled, Filled, Canceled };

// One open-order event: Filled and Canceled remove the order; New and PartiallyFilled store
// it (remaining quantity `qty`).
void apply_open_order_update(AccountSnapshot& state, OrderEventStatus status,
                             account::AccountOrder order);

}  // namespace vantrell::core::exchanges::common

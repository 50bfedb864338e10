#pragma once
// AccountSnapshot: one connected account of one adapter as its user-data stream keeps it
// (fills, open orders, positions, balances), the mutex-guarded store that holds it, and the
// small record conversions the streams share.
#include <boost/describe/class.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/order_book/account_data.h"
#include "core/order_book/types.h"

namespace vantrell::core::account {

using order_book::AccountOrder;
using order_book::OrderType;
using order_book::Position;
using order_book::PositionKey;
using order_book::PositionSide;
using order_book::position_key;
using order_book::Side;

// The records live with the book, whose account merge reads them.
using order_book::AccountFill;
using order_book::AccountSnapshot;
using order_book::Balance;
using order_book::SnapshotFingerprints;

// The account store: empty until the stream publishes its first state. `changed` is set by
// the stream after every publish and cleared by the one taker (the GUI tick).
struct AccountStore {
  mutable std::mutex mutex;
  std::optional<AccountSnapshot> snapshot;
  std::atomic<bool> changed{false};
};

// A copy of the store's snapshot taken under its lock; none while the store is empty.
std::optional<AccountSnapshot> account_state_snapshot(const AccountStore& store);

// Clears the changed flag; a copy of the snapshot when the flag was set and the store holds
// one, otherwise none.
std::optional<AccountSnapshot> take_account_state(AccountStore& store);

// Stores a position under its symbol and side, or removes that position when the size is
// below one quantity step (any non-zero size counts when no step is known). The caller holds
// the store's lock.
void upsert_position(AccountSnapshot& snapshot, Position position,
                     const std::optional<Decimal>& qty_step = std::nullopt);

// A per-symbol pair of decimals: stored when the second is non-zero, otherwise removed.
void set_or_remove_pair(std::map<std::string, std::pair<Decimal, Decimal>>& pairs,
                        std::string symbol, const Decimal& first, const Decimal& second);

// True unless the order's client id carries one of the five conditional prefixes.
bool is_regular_order(const AccountOrder& order);

// The contract size of a symbol in an adapter's contract table (any map from symbol to a
// record with `contract_size`); the symbol is looked up without its underscores, 1 when the
// table does not know it.
template <class Table>
Decimal contract_size_for_symbol(const Table& table, std::string_view symbol) {
  std::string key;
  key.reserve(symbol.size());
  for (char c : symbol) {
    if (c != '_') key.push_back(c);
  }
  auto it = table.find(key);
  if (it == table.end()) return Decimal(1);
  return it->second.contract_size;
}

// The stream contexts hold the account key as an owned or a shared text.
using AccountKeyRef = std::variant<std::string, std::shared_ptr<const std::string>>;
std::string account_key_text(const AccountKeyRef& key);

// One order update of Aster's user-data stream, in the fields the account view needs.
struct AsterOrderUpdate {
  std::string symbol;
  std::optional<std::string> client_id;
  Side side = Side::Buy;
  std::uint64_t order_id = 0;
  Decimal price;
  Decimal avg_price;
  Decimal orig_qty;
  Decimal executed_qty;
  std::optional<Decimal> stop_price;
  std::string order_type;  // Aster's type text: "LIMIT", "STOP_MARKET", ...
  bool reduce_only = false;
  DateTime time;
};

// The account order of an Aster update; none (logged at warn level) for a type the account
// view does not know or when the remaining quantity cannot be computed.
std::optional<AccountOrder> account_order_from_aster(AsterOrderUpdate update);

}  // namespace vantrell::core::account

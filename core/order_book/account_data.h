#pragma once
// The account data of one connected account as its user-data stream keeps it: fills, open
// orders, positions and balances. The account merge of a book reads it; the account code
// (core/account) keeps it in its store.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/order_book/types.h"

namespace vantrell::core::order_book {

struct AccountFill {
  std::string order_id;
  std::string symbol;
  Decimal price;
  Decimal qty;
  Decimal pnl;
  Decimal fee;
  DateTime time;
  Side side = Side::Buy;
  // The asset `fee` is counted in; empty: the symbol's quote asset. A commission paid in a
  // third asset whose price is not known here keeps its own asset rather than becoming 0.
  std::string fee_asset;

  friend bool operator==(const AccountFill&, const AccountFill&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountFill, (),
                      (order_id, symbol, price, qty, pnl, fee, time, side, fee_asset))

struct Balance {
  std::string asset;
  Decimal available;
  Decimal locked;

  friend bool operator==(const Balance&, const Balance&) = default;
};
BOOST_DESCRIBE_STRUCT(Balance, (), (asset, available, locked))

// Content hashes of the four parts, stored by an adapter's snapshot step so that it can tell
// which parts changed since its previous snapshot.
struct SnapshotFingerprints {
  std::uint64_t fills = 0;
  std::uint64_t orders = 0;
  std::uint64_t positions = 0;
  std::uint64_t balances = 0;

  friend bool operator==(const SnapshotFingerprints&, const SnapshotFingerprints&) = default;
};

struct AccountSnapshot {
  std::optional<SnapshotFingerprints> fingerprints;
  std::vector<AccountFill> fills;
  // symbol -> order id -> open order
  std::map<std::string, std::map<std::string, AccountOrder>> orders;
  std::map<PositionKey, Position> positions;  // by symbol and side
  std::map<std::string, Balance> balances;    // by asset
  bool fills_changed = true;
  bool orders_changed = true;
  bool positions_changed = true;
  bool balances_changed = true;
  bool status = false;

  friend bool operator==(const AccountSnapshot&, const AccountSnapshot&) = default;
};

}  // namespace vantrell::core::order_book

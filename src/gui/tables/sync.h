#pragma once
// The per-tick refresh of one exchange entry's account tables. For every signed-in account
// whose data changed since the previous tick it rebuilds the trades, positions, balances,
// orders and conditional-orders rows from the account's snapshot, applies the newest quotes
// to the position rows, puts the accounts' position profit on their first stable or fiat
// balance and, for spot markets, runs the spot average-cost steps. A rebuilt list replaces the
// cached one only when it differs, and only then is its table reported as changed.
//
// Main thread only; the entry is owned by the caller for the duration of the call.
#include "base/time/time_delta.h"
#include "src/gui/tables/rows.h"

namespace vantrell::gui::tables {

// `window` is the look-back of the trades table: fills not later than now − window are left
// out (a window reaching before the calendar's range keeps every fill).
TableChanges sync_account_tables(ExchangeEntry& entry, MarketType market_type,
                                 ExchangeName exchange_name, const AccountStores& stores,
                                 TimeDelta window);

}  // namespace vantrell::gui::tables

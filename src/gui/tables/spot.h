#pragma once
// Spot accounts report fills but no positions and no realised profit. These steps keep, per
// account, a running weighted average cost per symbol folded from the fills in time order;
// the fold gives each sell its realised profit. From the cost tables, the balances, the quotes
// and the user's cost-basis records they build synthetic position rows for the holdings and
// put each asset's realised profit on its balance row.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "src/gui/tables/rows.h"

namespace vantrell::gui::tables {

// Sorts the fills by time (stable), sets every fill's pnl (zero for buys and for sells with
// nothing held) and returns the per-symbol cost table. A fill whose arithmetic leaves the
// decimal range is skipped (pnl zero, logged).
SpotCostTable fold_spot_costs(std::vector<AccountFill>& fills);

// The identity under which a fill of the trade log and a cached trade row are folded once.
// The price tells apart equal partial fills of one order in one millisecond; it is compared
// after snapping to the instrument's price step, so a snapped stored copy still matches.
struct SpotFillKey {
  std::string order_id;
  std::int64_t time_ms = 0;
  std::uint8_t is_buy = 0;
  Decimal qty;
  Decimal price;

  friend auto operator<=>(const SpotFillKey&, const SpotFillKey&) = default;
  friend bool operator==(const SpotFillKey&, const SpotFillKey&) = default;
};

// True (and added) when the key was not in the set yet.
bool insert_spot_fill_key(std::set<SpotFillKey>& keys, SpotFillKey key);

// Both above zero and |held − amount| ≤ amount × 0.05.
bool quantities_close(const Decimal& held, const Decimal& amount);

// Rebuilds every account's cost table from the trade log plus the cached trade rows, when
// `trades_changed` or the log's length differs from the one of the last rebuild. Tables that
// come out empty are removed.
void rebuild_spot_costs(ExchangeEntry& entry, ExchangeName exchange_name,
                        const AccountStores& stores, bool trades_changed);

// Rebuilds the synthetic spot positions of every account; true when a stored list changed or
// was removed.
bool update_spot_positions(ExchangeEntry& entry, ExchangeName exchange_name,
                           const AccountStores& stores);

// Puts the realised profit of "<ASSET>USDT" on each non-USDT balance row of every account
// with a cost table; true when a row's profit changed.
bool update_spot_balance_profit(ExchangeEntry& entry);

}  // namespace vantrell::gui::tables

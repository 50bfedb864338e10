#pragma once
// The order in which the account panes list the rows of every account of every exchange, and
// the merge of an order's fills into one trades row. The gathered lists are new copies; the
// cached rows are never reordered. All sorts are stable: rows that compare equal keep their
// gathered order (exchange table order, then API key order).
#include <vector>

#include "src/gui/tables/rows.h"

namespace vantrell::gui::tables {

// Exchange ascending, then symbol text ascending (bytewise), then price descending.
bool order_row_before(const OrderRow& a, const OrderRow& b);
// Exchange ascending, then amount (available + locked) descending.
bool balance_row_before(const BalanceRow& a, const BalanceRow& b);
// Valued rows before unvalued ones, larger profit first; equal profits or no valuations:
// larger |entry price × size| first. The exchange plays no part.
bool position_row_before(const PositionRow& a, const PositionRow& b);

// One row per (order id, exchange), in the order of each group's first row. A group of
// several rows sums qty, pnl, fee and funding, takes the quantity-weighted average price
// (zero when the summed quantity is not above zero) and the latest time; the other fields come
// from its first row. A group whose sums leave the decimal range stays unmerged (logged).
std::vector<TradeRow> merge_trades_by_order(const std::vector<TradeRow>& rows);

// Newest first: ascending by time, then reversed (equal times end up in reverse gathered
// order).
void order_trades_newest_first(std::vector<TradeRow>& rows);

// The rows of every entry and account, gathered and ordered for the panes.
std::vector<OrderRow> ordered_order_rows(const ExchangeTable& table);
std::vector<BalanceRow> ordered_balance_rows(const ExchangeTable& table);
std::vector<PositionRow> ordered_position_rows(const ExchangeTable& table);
std::vector<TradeRow> ordered_trade_rows(const ExchangeTable& table, bool merge_by_order);

}  // namespace vantrell::gui::tables

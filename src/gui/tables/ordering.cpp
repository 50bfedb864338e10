#include "src/gui/tables/ordering.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace vantrell::gui::tables {
namespace {

// None sorts as the smallest value.
bool optional_greater(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
  if (!a || !b) return a.has_value() && !b.has_value();
  return *a > *b;
}

std::optional<Decimal> notional(const PositionRow& row) {
  auto product = row.entry_price.checked_mul(row.size);
  if (!product) {
    log_decimal_overflow("position notional");
    return std::nullopt;
  }
  return product->abs();
}

template <class Row, class Map>
void gather(const ExchangeTable& table, Map ExchangeEntry::*member, std::vector<Row>& out) {
  for (const auto& [exchange, entry] : table) {
    for (const auto& [key, rows] : entry.*member) out.insert(out.end(), rows.begin(), rows.end());
  }
}

}  // namespace

bool order_row_before(const OrderRow& a, const OrderRow& b) {
  if (a.exchange != b.exchange) return a.exchange < b.exchange;
  if (a.symbol.symbol != b.symbol.symbol) return a.symbol.symbol < b.symbol.symbol;
  return a.price > b.price;
}

bool balance_row_before(const BalanceRow& a, const BalanceRow& b) {
  if (a.exchange != b.exchange) return a.exchange < b.exchange;
  return optional_greater(a.amount(), b.amount());
}

bool position_row_before(const PositionRow& a, const PositionRow& b) {
  const auto va = position_valuation(a);
  const auto vb = position_valuation(b);
  if (va.has_value() != vb.has_value()) return va.has_value();
  if (va && *va != *vb) return *va > *vb;
  return optional_greater(notional(a), notional(b));
}

std::vector<TradeRow> merge_trades_by_order(const std::vector<TradeRow>& rows) {
  // Groups in the order of their first row.
  // Fees in different assets are never added up: one group per fee asset.
  std::map<std::tuple<std::string, Exchange, std::string>, std::size_t> index;
  std::vector<std::vector<const TradeRow*>> groups;
  for (const TradeRow& row : rows) {
    auto [it, fresh] =
        index.try_emplace({row.order_id, row.exchange, row.fee_asset}, groups.size());
    if (fresh) groups.emplace_back();
    groups[it->second].push_back(&row);
  }

  std::vector<TradeRow> out;
  out.reserve(groups.size());
  for (const auto& group : groups) {
    if (group.size() == 1) {
      out.push_back(*group.front());
      continue;
    }
    TradeRow merged = *group.front();
    std::optional<Decimal> qty = Decimal(), pnl = Decimal(), fee = Decimal(), funding = Decimal(),
                           value = Decimal();
    for (const TradeRow* r : group) {
      if (qty) qty = qty->checked_add(r->qty);
      if (pnl) pnl = pnl->checked_add(r->pnl);
      if (fee) fee = fee->checked_add(r->fee);
      if (funding) funding = funding->checked_add(r->funding);
      auto v = r->price.checked_mul(r->qty);
      value = value && v ? value->checked_add(*v) : std::nullopt;
      merged.time = std::max(merged.time, r->time);
    }
    std::optional<Decimal> price = Decimal();
    if (qty && value && qty->is_positive()) price = value->checked_div(*qty);
    if (!qty || !pnl || !fee || !funding || !price) {
      log_decimal_overflow("trades merged by order");
      for (const TradeRow* r : group) out.push_back(*r);
      continue;
    }
    merged.qty = *qty;
    merged.pnl = *pnl;
    merged.fee = *fee;
    merged.funding = *funding;
    merged.price = *price;
    out.push_back(std::move(merged));
  }
  return out;
}

void order_trades_newest_first(std::vector<TradeRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const TradeRow& a, const TradeRow& b) { return a.time < b.time; });
  std::reverse(rows.begin(), rows.end());
}

std::vector<OrderRow> ordered_order_rows(const ExchangeTable& table) {
  std::vector<OrderRow> rows;
  gather(table, &ExchangeEntry::order_rows, rows);
  std::stable_sort(rows.begin(), rows.end(), order_row_before);
  return rows;
}

std::vector<BalanceRow> ordered_balance_rows(const ExchangeTable& table) {
  std::vector<BalanceRow> rows;
  gather(table, &ExchangeEntry::balance_rows, rows);
  std::stable_sort(rows.begin(), rows.end(), balance_row_before);
  return rows;
}

std::vector<PositionRow> ordered_position_rows(const ExchangeTable& table) {
  std::vector<PositionRow> rows;
  gather(table, &ExchangeEntry::position_rows, rows);
  std::stable_sort(rows.begin(), rows.end(), position_row_before);
  return rows;
}

std::vector<TradeRow> ordered_trade_rows(const ExchangeTable& table, bool merge_by_order) {
  std::vector<TradeRow> rows;
  gather(table, &ExchangeEntry::trade_rows, rows);
  if (merge_by_order) rows = merge_trades_by_order(rows);
  order_trades_newest_first(rows);
  return rows;
}

}  // namespace vantrell::gui::tables

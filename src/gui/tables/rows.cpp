#include "src/gui/tables/rows.h"

#include <algorithm>

#include "base/log/log.h"

namespace vantrell::gui::tables {

void log_decimal_overflow(std::string_view what) {
  VLOG_WARN(kTablesLogTarget, "Account tables: decimal overflow, value dropped", kv("what", what));
}

Decimal snap_to_step(const Decimal& value, const Decimal& step) {
  if (step.is_zero()) return value;
  auto snapped = value.checked_round_to_step(step, RoundingMode::HalfEven);
  if (!snapped) {
    VLOG_WARN(kTablesLogTarget, "Account tables: value kept unsnapped, step overflowed",
              kv("value", value), kv("step", step));
    return value;
  }
  return *snapped;
}

void snap_to_steps(AccountFill& fill, const Symbol& instrument) {
  fill.price = snap_to_step(fill.price, instrument.price_precision);
  fill.qty = snap_to_step(fill.qty, instrument.size_precision);
}

std::optional<Decimal> BalanceRow::amount() const {
  auto sum = available.checked_add(locked);
  if (!sum) log_decimal_overflow("balance amount");
  return sum;
}

namespace {
template <std::size_t N>
bool listed(std::string_view asset, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), asset) != std::end(list);
}
}  // namespace

bool is_stable_coin(std::string_view asset) {
  return listed(asset, kStableCoins);
}
bool is_fiat_currency(std::string_view asset) {
  return listed(asset, kFiatCurrencies);
}
bool is_stable_or_fiat(std::string_view asset) {
  return is_stable_coin(asset) || is_fiat_currency(asset);
}

std::optional<Decimal> position_valuation(const PositionRow& row) {
  if (row.unrealized_pnl) return row.unrealized_pnl;
  if (!row.bid || !row.ask) return std::nullopt;
  const Decimal& exit = row.size.is_negative() ? *row.ask : *row.bid;
  if (!row.entry_price.is_positive() || row.size.is_zero() || exit.is_zero()) return Decimal();
  auto diff = exit.checked_sub(row.entry_price);
  auto profit = diff ? diff->checked_mul(row.size) : std::nullopt;
  if (!profit) log_decimal_overflow("position valuation");
  return profit;
}

SymbolLookup::SymbolLookup(const std::vector<Symbol>& symbols) {
  by_text_.reserve(symbols.size());
  for (const Symbol& s : symbols) by_text_[s.symbol] = &s;
}

const Symbol* SymbolLookup::find(std::string_view text) const {
  auto it = by_text_.find(text);
  return it == by_text_.end() ? nullptr : it->second;
}

TradeRow make_trade_row(const AccountFill& fill, const Symbol& symbol, const Exchange& exchange,
                        const Connection& connection) {
  return TradeRow{.order_id = fill.order_id,
                  .symbol = symbol,
                  .exchange = exchange,
                  .connection = connection.name,
                  .price = fill.price,
                  .qty = fill.qty,
                  .pnl = fill.pnl,
                  .fee = fill.fee,
                  .funding = Decimal(),
                  .time = fill.time,
                  .color = connection.color,
                  .side = fill.side,
                  .fee_asset = fill.fee_asset};
}

bool connection_serves(const Connection& connection, const Exchange& exchange) {
  if (!connection.enabled || connection.exchange_name != exchange.name) return false;
  switch (exchange.market_type) {
    case MarketType::Spot:
      return connection.spot;
    case MarketType::Futures:
      return connection.futures;
    case MarketType::Forex:
      return connection.forex;
    case MarketType::Moex:
      return connection.moex;
  }
  return false;
}

}  // namespace vantrell::gui::tables

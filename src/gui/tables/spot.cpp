#include "src/gui/tables/spot.h"

#include <algorithm>
#include <span>

#include "src/gui/tables/valuation.h"

namespace vantrell::gui::tables {
namespace {

const std::vector<Symbol>& adapter_symbols(const ExchangeEntry& entry) {
  static const std::vector<Symbol> kNone;
  return entry.adapter ? entry.adapter->symbols() : kNone;
}

const SpotCostBasisRecord* find_cost_basis(const AccountStores& stores, ExchangeName name,
                                           std::string_view api_key, std::string_view asset) {
  const Exchange spot{name, MarketType::Spot};
  for (const SpotCostBasisRecord& r : stores.spot_cost_basis) {
    if (r.exchange == spot && r.api_key == api_key && r.asset == asset) return &r;
  }
  return nullptr;
}

SpotFillKey make_key(const std::string& order_id, const DateTime& time, Side side,
                     const Decimal& qty, const Decimal& price, const Symbol* symbol) {
  return SpotFillKey{.order_id = order_id,
                     .time_ms = time.timestamp_millis(),
                     .is_buy = static_cast<std::uint8_t>(side == Side::Buy ? 1 : 0),
                     .qty = qty,
                     .price = symbol ? snap_to_step(price, symbol->price_precision) : price};
}

}  // namespace

SpotCostTable fold_spot_costs(std::vector<AccountFill>& fills) {
  std::stable_sort(fills.begin(), fills.end(),
                   [](const AccountFill& a, const AccountFill& b) { return a.time < b.time; });
  SpotCostTable table;
  for (AccountFill& fill : fills) {
    SpotCost& value = table[fill.symbol];
    fill.pnl = Decimal();
    if (fill.side == Side::Buy) {
      auto spent = fill.price.checked_mul(fill.qty);
      auto cost = spent ? value.cost.checked_add(*spent) : std::nullopt;
      auto qty = value.qty.checked_add(fill.qty);
      if (!cost || !qty) {
        log_decimal_overflow("spot cost buy");
        continue;
      }
      value.cost = *cost;
      value.qty = *qty;
      continue;
    }
    if (!value.qty.is_positive()) continue;
    auto average = value.cost.checked_div(value.qty);
    const Decimal closed = std::min(fill.qty, value.qty);
    auto diff = average ? fill.price.checked_sub(*average) : std::nullopt;
    auto profit = diff ? diff->checked_mul(closed) : std::nullopt;
    auto realized = profit ? value.realized.checked_add(*profit) : std::nullopt;
    auto closed_cost = average ? average->checked_mul(closed) : std::nullopt;
    auto cost = closed_cost ? value.cost.checked_sub(*closed_cost) : std::nullopt;
    auto qty = value.qty.checked_sub(closed);
    if (!realized || !cost || !qty) {
      log_decimal_overflow("spot cost sell");
      continue;
    }
    fill.pnl = *profit;
    value.realized = *realized;
    if (qty->is_positive()) {
      value.cost = *cost;
      value.qty = *qty;
    } else {
      value.cost = Decimal();
      value.qty = Decimal();
    }
  }
  return table;
}

bool insert_spot_fill_key(std::set<SpotFillKey>& keys, SpotFillKey key) {
  return keys.insert(std::move(key)).second;
}

bool quantities_close(const Decimal& held, const Decimal& amount) {
  if (!held.is_positive() || !amount.is_positive()) return false;
  auto diff = held.checked_sub(amount);
  auto tolerance = amount.checked_mul(Decimal::with_scale(5, 2));
  return diff && tolerance && diff->abs() <= *tolerance;
}

void rebuild_spot_costs(ExchangeEntry& entry, ExchangeName exchange_name,
                        const AccountStores& stores, bool trades_changed) {
  if (!trades_changed && stores.trade_log.size() == entry.trade_log_len) return;
  entry.trade_log_len = stores.trade_log.size();
  const SymbolLookup lookup(adapter_symbols(entry));
  const Exchange spot{exchange_name, MarketType::Spot};
  for (const std::string& key : entry.api_keys) {
    std::set<SpotFillKey> seen;
    std::vector<AccountFill> fills;
    for (const TradeLogEntry& e : stores.trade_log) {
      if (e.exchange != spot || e.api_key != key) continue;
      if (!insert_spot_fill_key(
              seen, make_key(e.order_id, e.time, e.side, e.qty, e.price, lookup.find(e.symbol)))) {
        continue;
      }
      fills.push_back(AccountFill{e.order_id, e.symbol, e.price, e.qty, {}, {}, e.time, e.side});
    }
    if (auto rows = entry.trade_rows.find(key); rows != entry.trade_rows.end()) {
      for (const TradeRow& r : rows->second) {
        if (!insert_spot_fill_key(
                seen, make_key(r.order_id, r.time, r.side, r.qty, r.price, &r.symbol))) {
          continue;
        }
        fills.push_back(
            AccountFill{r.order_id, r.symbol.symbol, r.price, r.qty, {}, {}, r.time, r.side});
      }
    }
    SpotCostTable table = fold_spot_costs(fills);
    if (table.empty()) {
      entry.spot_costs.erase(key);
    } else {
      entry.spot_costs[key] = std::move(table);
    }
  }
}

bool update_spot_positions(ExchangeEntry& entry, ExchangeName exchange_name,
                           const AccountStores& stores) {
  const Exchange spot{exchange_name, MarketType::Spot};
  bool changed = false;
  std::optional<SymbolLookup> lookup;
  for (const std::string& key : entry.api_keys) {
    auto connection = std::find_if(
        stores.connections.begin(), stores.connections.end(),
        [&](const Connection& c) { return c.api_key == key && connection_serves(c, spot); });
    if (connection == stores.connections.end()) continue;
    if (!lookup) lookup.emplace(adapter_symbols(entry));

    auto balances_it = entry.balance_rows.find(key);
    const std::vector<BalanceRow>* balances =
        balances_it == entry.balance_rows.end() ? nullptr : &balances_it->second;
    auto costs_it = entry.spot_costs.find(key);
    std::set<std::string> covered;
    std::vector<PositionRow> rows;

    auto make_row = [&](const Symbol& s, const Decimal& entry_price, const Decimal& size) {
      std::optional<Decimal> mid;
      if (auto q = entry.book_tickers.find(s.symbol); q != entry.book_tickers.end()) {
        mid = ticker_mid_price(q->second);
      }
      rows.push_back(PositionRow{.symbol = s,
                                 .exchange = spot,
                                 .connection = connection->name,
                                 .entry_price = entry_price,
                                 .size = size,
                                 .extra = std::nullopt,
                                 .unrealized_pnl = std::nullopt,
                                 .bid = mid,
                                 .ask = mid,
                                 .color = connection->color});
    };

    if (costs_it != entry.spot_costs.end()) {
      for (const auto& [text, cost] : costs_it->second) {
        const Symbol* s = lookup->find(text);
        if (!s) continue;
        Decimal amount = cost.qty;
        if (balances) {
          amount = Decimal();
          auto row = std::find_if(balances->begin(), balances->end(),
                                  [&](const BalanceRow& b) { return b.asset == s->pair.base; });
          if (row != balances->end()) {
            auto sum = row->amount();
            if (!sum) continue;
            amount = *sum;
          }
        }
        if (!amount.is_positive()) continue;
        std::optional<Decimal> entry_price;
        if (quantities_close(cost.qty, amount)) {
          entry_price = cost.cost.checked_div(cost.qty);
          if (!entry_price) log_decimal_overflow("spot average cost");
        } else if (auto* basis = find_cost_basis(stores, exchange_name, key, s->pair.base)) {
          entry_price = basis->entry;
        }
        if (!entry_price) continue;
        make_row(*s, *entry_price, amount);
      }
    }
    for (const PositionRow& r : rows) covered.insert(r.symbol.pair.base);

    if (balances) {
      for (const BalanceRow& b : *balances) {
        if (is_stable_or_fiat(b.asset) || covered.contains(b.asset)) continue;
        auto amount = b.amount();
        if (!amount || !amount->is_positive()) continue;
        const SpotCostBasisRecord* basis = find_cost_basis(stores, exchange_name, key, b.asset);
        if (!basis) continue;
        const Symbol* s = lookup->find(b.asset + "USDT");
        if (!s) continue;
        make_row(*s, basis->entry, *amount);
      }
    }

    if (rows.empty()) {
      changed |= entry.position_rows.erase(key) > 0;
      continue;
    }
    auto& stored = entry.position_rows[key];
    if (stored != rows) {
      stored = std::move(rows);
      changed = true;
    }
  }
  return changed;
}

bool update_spot_balance_profit(ExchangeEntry& entry) {
  if (entry.spot_costs.empty()) return false;
  bool changed = false;
  for (auto& [key, rows] : entry.balance_rows) {
    auto table = entry.spot_costs.find(key);
    if (table == entry.spot_costs.end()) continue;
    for (BalanceRow& row : rows) {
      if (row.asset == "USDT") continue;
      std::optional<Decimal> pnl;
      if (auto it = table->second.find(row.asset + "USDT"); it != table->second.end()) {
        pnl = it->second.realized;
      }
      if (pnl != row.pnl) {
        row.pnl = pnl;
        changed = true;
      }
    }
  }
  return changed;
}

}  // namespace vantrell::gui::tables

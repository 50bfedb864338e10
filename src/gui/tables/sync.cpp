#include "src/gui/tables/sync.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/time/clock.h"
#include "src/gui/tables/spot.h"
#include "src/gui/tables/valuation.h"

namespace vantrell::gui::tables {
namespace {

struct AccountUpdate {
  const Connection* connection;
  AccountSnapshot snapshot;
};

// Stores the list under the key when it is absent or differs; true when it stored.
template <class Row>
bool store_if_changed(std::map<std::string, std::vector<Row>>& cache, const std::string& key,
                      std::vector<Row> rows) {
  auto it = cache.find(key);
  if (it != cache.end() && it->second == rows) return false;
  cache.insert_or_assign(key, std::move(rows));
  return true;
}

bool is_conditional(OrderType type) {
  return type == OrderType::StopMarket || type == OrderType::StopLimit ||
         type == OrderType::TrailingStop;
}

bool conditional_before(const ConditionalOrderRow& a, const ConditionalOrderRow& b) {
  if (a.symbol.symbol != b.symbol.symbol) return a.symbol.symbol < b.symbol.symbol;
  if (a.trigger_price.has_value() != b.trigger_price.has_value()) {
    return a.trigger_price.has_value();
  }
  if (a.trigger_price && *a.trigger_price != *b.trigger_price) {
    return *a.trigger_price > *b.trigger_price;
  }
  return a.order_id < b.order_id;
}

bool plain_order_before(const OrderRow& a, const OrderRow& b) {
  if (a.symbol.symbol != b.symbol.symbol) return a.symbol.symbol < b.symbol.symbol;
  return a.price > b.price;
}

bool dismissed(const AccountStores& stores, const Exchange& exchange, const std::string& key,
               const std::string& order_id) {
  return std::any_of(stores.dismissed_orders.begin(), stores.dismissed_orders.end(),
                     [&](const DismissedOrderRecord& r) {
                       return r.exchange == exchange && r.api_key == key && r.order_id == order_id;
                     });
}

// Fills at or before the cutoff are out of the window.
bool within(const std::optional<DateTime>& cutoff, const DateTime& time) {
  return !cutoff || time > *cutoff;
}

class Sync {
 public:
  Sync(ExchangeEntry& entry, MarketType market_type, ExchangeName exchange_name,
       const AccountStores& stores, TimeDelta window)
      : entry_(entry),
        exchange_{exchange_name, market_type},
        stores_(stores),
        cutoff_(utc_now().checked_sub(window)) {}

  TableChanges run() {
    if (entry_.adapter) {
      for (AccountUpdate& update : take_updates()) apply(update);
      if (exchange_.market_type == MarketType::Spot) {
        spot_steps();
      } else {
        apply_quotes();
        if (changes_.positions || changes_.balances) position_profit_on_balances();
      }
    }
    if (entry_.force_refresh) {
      entry_.force_refresh = false;
      return TableChanges{true, true, true, true};
    }
    return changes_;
  }

 private:
  std::vector<AccountUpdate> take_updates() {
    std::vector<AccountUpdate> updates;
    if (entry_.api_keys.empty() || stores_.connections.empty()) return updates;
    for (const std::string& key : entry_.api_keys) {
      auto c = std::find_if(
          stores_.connections.begin(), stores_.connections.end(),
          [&](const Connection& c) { return c.api_key == key && connection_serves(c, exchange_); });
      if (c == stores_.connections.end()) continue;
      auto snapshot = entry_.adapter->take_account_state(c->api_key);
      if (!snapshot) continue;
      updates.push_back({&*c, std::move(*snapshot)});
    }
    return updates;
  }

  const SymbolLookup& lookup() {
    if (!lookup_) lookup_.emplace(entry_.adapter->symbols());
    return *lookup_;
  }

  void apply(AccountUpdate& update) {
    const std::string& key = update.connection->api_key;
    AccountSnapshot& snapshot = update.snapshot;
    if (snapshot.status) {
      entry_.status_keys.insert(key);
    } else {
      entry_.status_keys.erase(key);
    }
    if (snapshot.fills_changed) {
      rebuild_trades(*update.connection, snapshot);
    } else {
      prune_trades(key);
    }
    if (snapshot.positions_changed) rebuild_positions(*update.connection, snapshot);
    if (snapshot.balances_changed) rebuild_balances(*update.connection, snapshot);
    if (snapshot.orders_changed) rebuild_orders(*update.connection, snapshot);
  }

  void rebuild_trades(const Connection& connection, AccountSnapshot& snapshot) {
    std::optional<SpotCostTable> costs;
    if (exchange_.market_type == MarketType::Spot) costs = fold_spot_costs(snapshot.fills);
    std::vector<TradeRow> rows;
    for (const AccountFill& fill : snapshot.fills) {
      if (!within(cutoff_, fill.time)) continue;
      const Symbol* symbol = lookup().find(fill.symbol);
      if (!symbol) continue;
      rows.push_back(make_trade_row(fill, *symbol, exchange_, connection));
    }
    if (!store_if_changed(entry_.trade_rows, connection.api_key, std::move(rows))) return;
    changes_.trades = true;
    if (costs) entry_.spot_costs.insert_or_assign(connection.api_key, std::move(*costs));
  }

  void prune_trades(const std::string& key) {
    auto it = entry_.trade_rows.find(key);
    if (it == entry_.trade_rows.end()) return;
    auto removed =
        std::erase_if(it->second, [&](const TradeRow& row) { return !within(cutoff_, row.time); });
    if (removed > 0) changes_.trades = true;
  }

  void rebuild_positions(const Connection& connection, const AccountSnapshot& snapshot) {
    const std::string& key = connection.api_key;
    const std::vector<PositionRow>* old = nullptr;
    if (auto it = entry_.position_rows.find(key); it != entry_.position_rows.end()) {
      old = &it->second;
    }
    std::vector<PositionRow> rows;
    for (const auto& [position_key, position] : snapshot.positions) {
      const std::string& text = position_key.symbol;
      const Symbol* symbol = lookup().find(text);
      if (!symbol) continue;
      PositionRow row{.symbol = *symbol,
                      .exchange = exchange_,
                      .connection = connection.name,
                      .entry_price = position.entry_price,
                      .size = position.size,
                      .extra = position.extra,
                      .unrealized_pnl = position.unrealized_pnl,
                      .bid = std::nullopt,
                      .ask = std::nullopt,
                      .color = connection.color,
                      .side = position_key.side};
      if (old) {
        auto same = std::find_if(old->begin(), old->end(), [&](const PositionRow& r) {
          return r.symbol.symbol == text && r.side == position_key.side;
        });
        if (same != old->end()) {
          row.bid = same->bid;
          row.ask = same->ask;
        }
      }
      rows.push_back(std::move(row));
    }
    if (store_if_changed(entry_.position_rows, key, std::move(rows))) changes_.positions = true;
  }

  void rebuild_balances(const Connection& connection, const AccountSnapshot& snapshot) {
    std::vector<BalanceRow> rows;
    rows.reserve(snapshot.balances.size());
    for (const auto& [asset, balance] : snapshot.balances) {
      rows.push_back(BalanceRow{.connection = connection.name,
                                .asset = balance.asset,
                                .available = balance.available,
                                .locked = balance.locked,
                                .pnl = std::nullopt,
                                .color = connection.color,
                                .exchange = exchange_});
    }
    if (store_if_changed(entry_.balance_rows, connection.api_key, std::move(rows))) {
      changes_.balances = true;
    }
  }

  void rebuild_orders(const Connection& connection, const AccountSnapshot& snapshot) {
    const std::string& key = connection.api_key;
    std::vector<ConditionalOrderRow> conditional;
    std::vector<OrderRow> plain;
    for (const auto& [text, orders] : snapshot.orders) {
      for (const auto& [id, order] : orders) {
        const Symbol* symbol = lookup().find(order.symbol);
        if (!symbol) continue;
        if (is_conditional(order.order_type)) {
          conditional.push_back(ConditionalOrderRow{.symbol = *symbol,
                                                    .exchange = exchange_,
                                                    .order_id = order.order_id,
                                                    .client_id = order.client_id,
                                                    .qty = order.qty,
                                                    .price = order.price,
                                                    .trigger_price = order.trigger_price,
                                                    .side = order.side,
                                                    .reduce_only = order.reduce_only,
                                                    .order_type = order.order_type});
          continue;
        }
        if (dismissed(stores_, exchange_, key, order.order_id)) continue;
        plain.push_back(OrderRow{.symbol = *symbol,
                                 .exchange = exchange_,
                                 .connection = connection.name,
                                 .order_id = order.order_id,
                                 .price = order.price,
                                 .qty = order.qty,
                                 .time = order.time,
                                 .color = connection.color,
                                 .side = order.side,
                                 .order_type = order.order_type});
      }
    }
    std::stable_sort(conditional.begin(), conditional.end(), conditional_before);
    std::stable_sort(plain.begin(), plain.end(), plain_order_before);
    // The orders view shows conditional orders too, so their change counts as an orders change.
    if (store_if_changed(entry_.conditional_rows, key, std::move(conditional))) {
      changes_.orders = true;
    }
    if (store_if_changed(entry_.order_rows, key, std::move(plain))) changes_.orders = true;
  }

  void apply_quotes() {
    auto quotes = entry_.adapter->take_book_tickers();
    if (!quotes) {
      // No feed: no valuation may rest on stale quotes.
      for (auto& [key, rows] : entry_.position_rows) {
        for (PositionRow& row : rows) {
          if (row.bid || row.ask) changes_.positions = true;
          row.bid.reset();
          row.ask.reset();
        }
      }
      return;
    }
    for (const auto& [text, quote] : *quotes) {
      for (auto& [key, rows] : entry_.position_rows) {
        for (PositionRow& row : rows) {
          if (row.symbol.symbol != quote.symbol) continue;
          if (quote.bid) row.bid = quote.bid;
          if (quote.ask) row.ask = quote.ask;
        }
      }
    }
    for (auto& [text, quote] : *quotes) entry_.book_tickers.insert_or_assign(quote.symbol, quote);
    if (!quotes->empty()) changes_.positions = true;
  }

  void position_profit_on_balances() {
    for (auto& [key, rows] : entry_.balance_rows) {
      auto row = std::find_if(rows.begin(), rows.end(),
                              [](const BalanceRow& r) { return is_stable_or_fiat(r.asset); });
      if (row == rows.end()) continue;
      std::optional<Decimal> pnl;
      if (auto positions = entry_.position_rows.find(key);
          positions != entry_.position_rows.end()) {
        Decimal sum;
        for (const PositionRow& p : positions->second) {
          auto value = position_valuation(p);
          if (!value) continue;
          auto next = sum.checked_add(*value);
          if (!next) {
            log_decimal_overflow("position profit sum");
            continue;
          }
          sum = *next;
        }
        pnl = sum;
      }
      if (pnl != row->pnl) {
        row->pnl = pnl;
        changes_.balances = true;
      }
    }
  }

  void spot_steps() {
    if (auto quotes = entry_.adapter->take_book_tickers()) {
      for (auto& [text, quote] : *quotes) {
        entry_.book_tickers.insert_or_assign(quote.symbol, quote);
      }
    }
    rebuild_spot_costs(entry_, exchange_.name, stores_, changes_.trades);
    if (update_spot_positions(entry_, exchange_.name, stores_)) changes_.positions = true;
    if ((changes_.balances || changes_.trades) && update_spot_balance_profit(entry_)) {
      changes_.balances = true;
    }
  }

  ExchangeEntry& entry_;
  const Exchange exchange_;
  const AccountStores& stores_;
  const std::optional<DateTime> cutoff_;
  std::optional<SymbolLookup> lookup_;
  TableChanges changes_;
};

}  // namespace

TableChanges sync_account_tables(ExchangeEntry& entry, MarketType market_type,
                                 ExchangeName exchange_name, const AccountStores& stores,
                                 TimeDelta window) {
  return Sync(entry, market_type, exchange_name, stores, window).run();
}

}  // namespace vantrell::gui::tables

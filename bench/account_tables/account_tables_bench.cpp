// The account tables' per-tick refresh: sync_account_tables over a full exchange table of 20
// exchanges with 5 signed-in accounts each, on the path where nothing changed since the
// previous tick (the common case: every tick asks every account) and with one account's fill,
// order and balance change per tick. Futures and spot entries are measured apart, since spot
// runs its average-cost and synthetic-position steps on every tick.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/time/clock.h"
#include "src/gui/tables/sync.h"

namespace {

using namespace vantrell;
using namespace vantrell::gui::tables;
using vantrell::core::account::Balance;
using vantrell::core::account::Position;

constexpr int kExchanges = 20;
constexpr int kAccountsPerExchange = 5;
constexpr int kAccounts = kExchanges * kAccountsPerExchange;
constexpr int kSymbols = 200;       // instruments per exchange
constexpr int kTradedSymbols = 20;  // instruments with fills, orders and positions
constexpr int kFills = 100;
constexpr int kOrders = 20;
constexpr int kPositions = 10;
constexpr int kTradeLogPerAccount = 20;
const TimeDelta kWindow = TimeDelta::seconds(3600);

Decimal dec(std::string_view text) {
  return Decimal::parse_or_panic(text);
}
Decimal cents(std::int64_t value) {
  return *Decimal::from_i128_with_scale(value, 2);
}

// prefix + number (+ "-" + number): appended in place, since GCC 12 at -O3 warns
// (-Wrestrict) on a literal + temporary text.
std::string label(std::string_view prefix, std::uint64_t n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}
std::string label(std::string_view prefix, std::uint64_t a, std::uint64_t b) {
  std::string s = label(prefix, a);
  s += '-';
  s += std::to_string(b);
  return s;
}

std::string base_asset(int i) {
  std::string s = "C000";
  s[1] = static_cast<char>('0' + i / 100);
  s[2] = static_cast<char>('0' + i / 10 % 10);
  s[3] = static_cast<char>('0' + i % 10);
  return s;
}

// The adapter as the tables see it: each account's current snapshot, handed out once after it
// changed; the quote feed is connected and, after the first take, has nothing new.
class BenchSource : public AccountSource {
 public:
  std::vector<Symbol> symbol_list;
  std::map<std::string, AccountSnapshot> snapshots;  // by API key
  std::set<std::string> dirty;
  std::optional<BookTickerQuotes> first_quotes;

  const std::vector<Symbol>& symbols() const override { return symbol_list; }
  std::optional<AccountSnapshot> take_account_state(std::string_view api_key) override {
    auto it = dirty.find(std::string(api_key));
    if (it == dirty.end()) return std::nullopt;
    dirty.erase(it);
    return snapshots.at(std::string(api_key));
  }
  std::optional<BookTickerQuotes> take_book_tickers() override {
    if (first_quotes) {
      auto q = std::move(*first_quotes);
      first_quotes.reset();
      return q;
    }
    return BookTickerQuotes{};
  }
};

struct Table {
  MarketType market;
  std::vector<ExchangeName> names;
  std::vector<ExchangeEntry> entries;
  std::vector<std::shared_ptr<BenchSource>> sources;
  std::vector<Connection> connections;
  std::vector<SpotCostBasisRecord> basis;
  std::vector<DismissedOrderRecord> dismissed;
  std::vector<TradeLogEntry> trade_log;
  std::uint64_t fill_counter = 0;

  AccountStores stores() const { return {connections, basis, dismissed, trade_log}; }

  TableChanges tick() {
    TableChanges any;
    const AccountStores s = stores();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const TableChanges c = sync_account_tables(entries[i], market, names[i], s, kWindow);
      any.trades |= c.trades;
      any.positions |= c.positions;
      any.balances |= c.balances;
      any.orders |= c.orders;
    }
    return any;
  }

  // One account's user-data event: a new fill (the oldest leaves the list), the filled order's
  // remaining quantity and the quote balance.
  void change_account(int account) {
    BenchSource& source = *sources[static_cast<std::size_t>(account / kAccountsPerExchange)];
    const std::string& key =
        entries[static_cast<std::size_t>(account / kAccountsPerExchange)]
            .api_keys[static_cast<std::size_t>(account % kAccountsPerExchange)];
    AccountSnapshot& s = source.snapshots.at(key);
    ++fill_counter;
    AccountFill fill = s.fills.front();
    s.fills.erase(s.fills.begin());
    fill.order_id = label("n", fill_counter);
    fill.time = utc_now() - TimeDelta::seconds(1);
    s.fills.push_back(std::move(fill));
    AccountOrder& order = s.orders.begin()->second.begin()->second;
    order.qty = *order.qty.checked_add(dec("0.001"));
    Balance& quote = s.balances.at("USDT");
    quote.available = *quote.available.checked_add(Decimal(1));
    s.fills_changed = s.orders_changed = s.balances_changed = true;
    s.positions_changed = false;
    source.dirty.insert(key);
  }
};

AccountSnapshot make_snapshot(MarketType market, int account) {
  const DateTime now = utc_now();
  AccountSnapshot s;
  for (int i = 0; i < kFills; ++i) {
    const int sym = (account + i) % kTradedSymbols;
    // Mostly buys, so the spot fold holds quantities and sells realise profit.
    const Side side = i % 3 == 2 ? Side::Sell : Side::Buy;
    s.fills.push_back(AccountFill{.order_id = label("f", i),
                                  .symbol = base_asset(sym) + "USDT",
                                  .price = cents(100'000 + sym * 1000 + (i % 17) * 3),
                                  .qty = *Decimal::from_i128_with_scale(1000 + i * 7, 3),
                                  .pnl = Decimal(),
                                  .fee = dec("0.0125"),
                                  .time = now - TimeDelta::seconds(10 * (kFills - i)),
                                  .side = side});
  }
  for (int i = 0; i < kOrders; ++i) {
    const int sym = i % kTradedSymbols;
    AccountOrder o{.order_id = label("o", i),
                   .symbol = base_asset(sym) + "USDT",
                   .side = i % 2 == 0 ? Side::Buy : Side::Sell,
                   .price = cents(99'000 + sym * 1000 + i * 11),
                   .qty = dec("0.500"),
                   .time = now - TimeDelta::seconds(60 * i)};
    if (i % 4 == 3) {
      o.order_type = OrderType::StopMarket;
      o.price = Decimal();
      o.trigger_price = cents(95'000 + sym * 1000);
      o.reduce_only = true;
    }
    s.orders[o.symbol][o.order_id] = o;
  }
  if (market == MarketType::Futures) {
    for (int i = 0; i < kPositions; ++i) {
      const std::string sym = base_asset(i) + "USDT";
      Position p{.symbol = sym,
                 .entry_price = cents(100'000 + i * 1000),
                 .size = *Decimal::from_i128_with_scale(i % 2 == 0 ? 1500 : -2500, 3)};
      if (i % 2 == 0) p.unrealized_pnl = cents(1234 - i * 100);
      s.positions[sym] = p;
    }
  }
  s.balances["USDT"] = {"USDT", dec("10000.50"), dec("250")};
  for (int i = 0; i < 8; ++i) {
    const std::string asset = base_asset(i);
    s.balances[asset] = {asset, *Decimal::from_i128_with_scale(3000 + i * 100, 3), Decimal()};
  }
  s.balances[base_asset(kTradedSymbols + 1)] = {base_asset(kTradedSymbols + 1), dec("2"), {}};
  s.fills_changed = s.orders_changed = s.positions_changed = s.balances_changed = true;
  s.status = true;
  return s;
}

std::unique_ptr<Table> make_table(MarketType market) {
  auto t = std::make_unique<Table>();
  t->market = market;
  std::vector<Symbol> symbols;
  for (int i = 0; i < kSymbols; ++i) {
    Symbol s;
    s.pair = {base_asset(i), "USDT"};
    s.symbol = s.pair.base + s.pair.quote;
    s.price_precision = dec("0.01");
    s.size_precision = dec("0.001");
    s.trading = true;
    symbols.push_back(std::move(s));
  }
  const DateTime now = utc_now();
  for (int e = 0; e < kExchanges; ++e) {
    const auto name = static_cast<ExchangeName>(e + 1);  // Aster onwards
    const Exchange exchange{name, market};
    t->names.push_back(name);
    auto source = std::make_shared<BenchSource>();
    source->symbol_list = symbols;
    BookTickerQuotes quotes;
    for (int i = 0; i < kTradedSymbols; ++i) {
      const std::string sym = base_asset(i) + "USDT";
      quotes[sym] = {sym, cents(100'500 + i * 1000), cents(100'501 + i * 1000)};
    }
    source->first_quotes = std::move(quotes);
    ExchangeEntry entry;
    entry.adapter = source;
    for (int a = 0; a < kAccountsPerExchange; ++a) {
      const int account = e * kAccountsPerExchange + a;
      const std::string key = label("key-", e, a);
      entry.api_keys.push_back(key);
      t->connections.push_back(Connection{.name = label("account ", account),
                                          .api_key = key,
                                          .exchange_name = name,
                                          .futures = true,
                                          .spot = true,
                                          .enabled = true,
                                          .color = static_cast<std::uint32_t>(account)});
      source->snapshots[key] = make_snapshot(market, account);
      source->dirty.insert(key);
      t->basis.push_back(
          {{name, MarketType::Spot}, key, base_asset(kTradedSymbols + 1), dec("42.5")});
      t->dismissed.push_back({exchange, key, "o1"});
      for (int i = 0; i < kTradeLogPerAccount; ++i) {
        const int sym = i % kTradedSymbols;
        t->trade_log.push_back(TradeLogEntry{
            .exchange = {name, MarketType::Spot},
            .api_key = key,
            .order_id = label("log", i),
            .symbol = base_asset(sym) + "USDT",
            .quote_asset = "USDT",
            .price = cents(98'000 + sym * 1000),
            .qty = dec("0.250"),
            .pnl = Decimal(),
            .fee = Decimal(),
            .side = Side::Buy,
            .time = now - TimeDelta::seconds(86'400 + 60 * i),
            .trade_id = label("t", i)});
      }
    }
    t->entries.push_back(std::move(entry));
    t->sources.push_back(std::move(source));
  }
  // The first tick builds every cache; the timed ticks start from there.
  t->tick();
  return t;
}

MarketType market_of(const benchmark::State& state) {
  return state.range(0) == 0 ? MarketType::Futures : MarketType::Spot;
}

void report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kAccounts);
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["accounts/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kAccounts), benchmark::Counter::kIsRate);
}

// Every account asked, none changed: what the tables cost an idle terminal on every tick.
void BM_AccountTablesNoChange(benchmark::State& state) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  auto table = make_table(market_of(state));
  for (auto _ : state) {
    benchmark::DoNotOptimize(table->tick());
  }
  report(state);
}
BENCHMARK(BM_AccountTablesNoChange)->Arg(0)->Arg(1)->ArgName("spot");

// One account's user-data event per tick, rotating through all 100 accounts: the snapshot copy,
// the rebuilt trades, orders and balances compared with the cached ones, and for spot the
// average-cost rebuild of that exchange.
void BM_AccountTablesOneChange(benchmark::State& state) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  auto table = make_table(market_of(state));
  int account = 0;
  bool changed = true;
  for (auto _ : state) {
    table->change_account(account);
    account = (account + 1) % kAccounts;
    const TableChanges c = table->tick();
    changed = changed && (c.trades && c.orders && c.balances);
  }
  if (!changed) state.SkipWithError("a change was not reported");
  report(state);
}
BENCHMARK(BM_AccountTablesOneChange)->Arg(0)->Arg(1)->ArgName("spot");

}  // namespace

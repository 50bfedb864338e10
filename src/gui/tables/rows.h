#pragma once
// The cached rows of the account tables (trades, positions, balances, orders, conditional
// orders), kept per exchange and market in one ExchangeEntry and per account (API key) in it.
// Rows keep the values exactly as reported; prices and quantities are snapped to the
// instrument's steps only for display, so sums and averages work on the raw values.
//
// Row lists compare field by field, decimals by value (1.5 equals 1.50).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/order_book/types.h"
#include "src/gui/tables/account_source.h"

namespace vantrell::gui::tables {

inline constexpr const char* kTablesLogTarget = "vantrell::gui::account_tables";

// The nearest multiple of the step, ties to the even multiple; the result has the step's
// scale. A zero step (whatever its scale or sign) leaves the value; so does a quotient or
// product out of the decimal range, which is logged.
Decimal snap_to_step(const Decimal& value, const Decimal& step);

// Snaps a fill's price to the instrument's price step and its quantity to its size step.
void snap_to_steps(AccountFill& fill, const Symbol& instrument);

// One fill as the trades table shows it.
struct TradeRow {
  std::string order_id;
  Symbol symbol;
  Exchange exchange;
  std::string connection;
  Decimal price;  // as reported
  Decimal qty;    // as reported
  Decimal pnl;
  Decimal fee;
  Decimal funding;
  DateTime time;
  std::uint32_t color = 0;
  Side side = Side::Buy;
  std::string fee_asset;  // empty: `fee` is in the quote asset

  // The price and quantity snapped to the instrument's steps, for display.
  Decimal display_price() const { return snap_to_step(price, symbol.price_precision); }
  Decimal display_qty() const { return snap_to_step(qty, symbol.size_precision); }

  friend bool operator==(const TradeRow&, const TradeRow&) = default;
};

struct PositionRow {
  Symbol symbol;
  Exchange exchange;
  std::string connection;
  Decimal entry_price;
  Decimal size;  // negative for a short position
  std::optional<Decimal> extra;
  std::optional<Decimal> unrealized_pnl;
  std::optional<Decimal> bid;
  std::optional<Decimal> ask;
  std::uint32_t color = 0;
  // Hedge mode: Long or Short, one row each; Both for a one-way position.
  core::order_book::PositionSide side = core::order_book::PositionSide::Both;

  friend bool operator==(const PositionRow&, const PositionRow&) = default;
};

struct BalanceRow {
  std::string connection;
  std::string asset;
  Decimal available;
  Decimal locked;
  std::optional<Decimal> pnl;
  std::uint32_t color = 0;
  Exchange exchange;

  // available + locked; none (logged) when the sum leaves the decimal range.
  std::optional<Decimal> amount() const;

  friend bool operator==(const BalanceRow&, const BalanceRow&) = default;
};

// A plain order (Limit or Market).
struct OrderRow {
  Symbol symbol;
  Exchange exchange;
  std::string connection;
  std::string order_id;
  Decimal price;
  Decimal qty;
  DateTime time;
  std::uint32_t color = 0;
  Side side = Side::Buy;
  OrderType order_type = OrderType::Limit;

  friend bool operator==(const OrderRow&, const OrderRow&) = default;
};

// A conditional order (StopMarket, StopLimit or TrailingStop).
struct ConditionalOrderRow {
  Symbol symbol;
  Exchange exchange;
  std::string order_id;
  std::optional<std::string> client_id;
  Decimal qty;
  Decimal price;
  std::optional<Decimal> trigger_price;
  Side side = Side::Buy;
  bool reduce_only = false;
  OrderType order_type = OrderType::StopMarket;

  friend bool operator==(const ConditionalOrderRow&, const ConditionalOrderRow&) = default;
};

// One symbol's running spot average cost: the purchase cost and quantity still held and the
// profit realised by the sells folded so far.
struct SpotCost {
  Decimal cost;
  Decimal qty;
  Decimal realized;

  friend bool operator==(const SpotCost&, const SpotCost&) = default;
};
// By symbol text; ordered, since its order becomes the order of the spot position rows.
using SpotCostTable = std::map<std::string, SpotCost>;

// Which account tables changed in one synchronisation.
struct TableChanges {
  bool trades = false;
  bool positions = false;
  bool balances = false;
  bool orders = false;

  friend bool operator==(const TableChanges&, const TableChanges&) = default;
};

// The account tables of one exchange and market: one per entry of the application's exchange
// table, owned by the main thread. Maps are keyed by API key.
struct ExchangeEntry {
  std::vector<std::string> api_keys;
  std::shared_ptr<AccountSource> adapter;
  std::map<std::string, std::vector<TradeRow>> trade_rows;
  std::map<std::string, std::vector<PositionRow>> position_rows;
  std::set<std::string> status_keys;
  std::map<std::string, std::vector<BalanceRow>> balance_rows;
  std::map<std::string, std::vector<OrderRow>> order_rows;
  std::map<std::string, std::vector<ConditionalOrderRow>> conditional_rows;
  std::map<std::string, SpotCostTable> spot_costs;
  std::map<std::string, BookTickerQuote> book_tickers;  // the newest quote per symbol
  std::size_t trade_log_len = 0;  // the trade log's length at the last spot cost rebuild
  bool force_refresh = false;     // report every table as changed at the next refresh
};

// The application's exchange table.
using ExchangeTable = std::map<Exchange, ExchangeEntry>;

// Stable coins count one to one as dollars; fiat currencies are named explicitly beside them.
inline constexpr std::string_view kStableCoins[] = {"USDT", "USDC", "RUSD", "PUSD"};
inline constexpr std::string_view kFiatCurrencies[] = {"USD", "RUB"};

// Exact (case-sensitive) membership in the lists above.
bool is_stable_coin(std::string_view asset);
bool is_fiat_currency(std::string_view asset);
bool is_stable_or_fiat(std::string_view asset);

// The profit of a position row: its reported unrealised profit, else (exit − entry) × size
// with the bid as exit of a long and the ask of a short when both quotes are known (zero when
// the entry, the size or the exit price is zero), else none. None also when the product
// leaves the decimal range (logged).
std::optional<Decimal> position_valuation(const PositionRow& row);

// Instrument records by symbol text; when two records share a text the later one is used.
class SymbolLookup {
 public:
  explicit SymbolLookup(const std::vector<Symbol>& symbols);
  const Symbol* find(std::string_view text) const;

 private:
  std::unordered_map<std::string_view, const Symbol*> by_text_;
};

// A trades-table row for a fill of a known instrument.
TradeRow make_trade_row(const AccountFill& fill, const Symbol& symbol, const Exchange& exchange,
                        const Connection& connection);

// Logs an arithmetic overflow on exchange data; the caller drops the value.
void log_decimal_overflow(std::string_view what);

}  // namespace vantrell::gui::tables

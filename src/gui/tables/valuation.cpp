#include "src/gui/tables/valuation.h"

#include <algorithm>
#include <cctype>

namespace vantrell::gui::tables {
namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

constexpr std::string_view kDollar = "USD";

}  // namespace

bool is_stable_quote_asset(std::string_view asset) {
  if (equals_ignoring_case(asset, kDollar)) return true;
  return std::any_of(std::begin(kStableCoins), std::end(kStableCoins),
                     [&](std::string_view s) { return equals_ignoring_case(asset, s); });
}

void accumulate_trade_result(TradeResults& results, const TradeLogEntry& entry) {
  if (!is_stable_quote_asset(entry.quote_asset)) return;
  auto fees = results.fees.checked_add(entry.fee);
  if (!fees) return log_decimal_overflow("trade result fees");

  if (entry.exchange.market_type != MarketType::Spot) {
    auto realized = results.realized.checked_add(entry.pnl);
    if (!realized) return log_decimal_overflow("trade result profit");
    results.fees = *fees;
    results.realized = *realized;
    ++results.trades;
    return;
  }

  auto existing = results.holdings.find(entry.symbol);
  Holding h = existing == results.holdings.end() ? Holding{} : existing->second;
  if (entry.side == TradeSide::Buy) {
    auto value = entry.price.checked_mul(entry.qty);
    auto cost = value ? h.cost.checked_add(*value) : std::nullopt;
    auto quantity = h.quantity.checked_add(entry.qty);
    if (!cost || !quantity) return log_decimal_overflow("spot holding");
    results.fees = *fees;
    results.holdings[entry.symbol] = Holding{*cost, *quantity};
    return;
  }

  if (existing == results.holdings.end()) results.holdings.emplace(entry.symbol, h);
  if (!h.quantity.is_positive()) {
    results.fees = *fees;
    return;
  }
  auto average = h.cost.checked_div(h.quantity);
  const Decimal closed = std::min(entry.qty, h.quantity);
  auto diff = average ? entry.price.checked_sub(*average) : std::nullopt;
  auto profit = diff ? diff->checked_mul(closed) : std::nullopt;
  auto realized = profit ? results.realized.checked_add(*profit) : std::nullopt;
  auto closed_cost = average ? average->checked_mul(closed) : std::nullopt;
  auto cost = closed_cost ? h.cost.checked_sub(*closed_cost) : std::nullopt;
  auto quantity = h.quantity.checked_sub(closed);
  if (!realized || !cost || !quantity) return log_decimal_overflow("spot sell result");
  results.fees = *fees;
  results.realized = *realized;
  ++results.trades;
  if (!quantity->is_positive()) {
    results.holdings[entry.symbol] = Holding{};
  } else {
    results.holdings[entry.symbol] = Holding{*cost, *quantity};
  }
}

std::optional<Decimal> ticker_mid_price(const BookTickerQuote& quote) {
  if (quote.bid && quote.ask) {
    auto sum = quote.bid->checked_add(*quote.ask);
    if (!sum) {
      log_decimal_overflow("mid price");
      return std::nullopt;
    }
    return sum->checked_div(Decimal(2));
  }
  if (quote.bid) return quote.bid;
  return quote.ask;
}

std::optional<Decimal> account_balance_in_stables(const ExchangeEntry& entry,
                                                  std::string_view api_key) {
  auto list = entry.balance_rows.find(std::string(api_key));
  if (list == entry.balance_rows.end() || list->second.empty()) return std::nullopt;
  Decimal sum;
  for (const BalanceRow& row : list->second) {
    auto amount = row.amount();
    if (!amount) continue;
    if (amount->is_zero() && !row.pnl) continue;
    const std::string asset = to_upper(row.asset);
    std::optional<Decimal> value;
    if (is_stable_coin(asset) || asset == kDollar) {
      value = row.pnl ? amount->checked_add(*row.pnl) : amount;
    } else {
      // Any other asset, fiat roubles included, counts only through its dollar quote.
      auto quote = entry.book_tickers.find(asset + "USDT");
      if (quote == entry.book_tickers.end()) continue;
      auto mid = ticker_mid_price(quote->second);
      if (!mid) continue;
      value = amount->checked_mul(*mid);
    }
    auto next = value ? sum.checked_add(*value) : std::nullopt;
    if (!next) {
      log_decimal_overflow("balance in stable coins");
      continue;
    }
    sum = *next;
  }
  return sum;
}

}  // namespace vantrell::gui::tables

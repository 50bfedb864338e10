#include "core/exchanges/binance_api/account_rest.h"

#include <algorithm>

#include "base/log/log.h"
#include "core/exchanges/binance_api/user_data.h"
#include "exchanges/binance/rest/account.h"
#include "exchanges/binance/rest/market.h"

namespace vantrell::core::exchanges::binance_api {

namespace binance = ::vantrell::exchanges::binance;
namespace records = ::vantrell::exchanges::binance::records;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api";

ErrorBox box(binance::BinanceError error) {
  return ErrorBox(std::move(error));
}

bool has_conditional_prefix(const std::optional<std::string>& client_id) {
  if (!client_id || client_id->size() < 3) return false;
  const std::string_view p = std::string_view(*client_id).substr(0, 3);
  return p == "sl-" || p == "tp-" || p == "tr-" || p == "lb-" || p == "ls-";
}

// The client-id prefix of an algo order placed outside the application.
std::string_view algo_prefix(std::string_view type, account::Side side) {
  if (type == "STOP" || type == "TAKE_PROFIT") return side == account::Side::Buy ? "lb-" : "ls-";
  if (type == "TAKE_PROFIT_MARKET") return "tp-";
  if (type == "TRAILING_STOP_MARKET") return "tr-";
  return "sl-";
}

account::Side side_of(records::BinanceSide side) {
  return side == records::BinanceSide::Sell ? account::Side::Sell : account::Side::Buy;
}

void set_fee(account::AccountFill& fill, const std::optional<Decimal>& commission,
             std::string_view asset) {
  auto fee = records::fill_fee(fill.symbol, fill.price, commission.value_or(Decimal()), asset);
  fill.fee = std::move(fee.amount);
  fill.fee_asset = std::move(fee.asset);
}

}  // namespace

// ---- conversions ----------------------------------------------------------------------------

account::PositionSide position_side(std::string_view text) {
  if (text == "LONG") return account::PositionSide::Long;
  if (text == "SHORT") return account::PositionSide::Short;
  return account::PositionSide::Both;
}

Decimal normalized_amount(const Decimal& value) {
  if (value.is_zero()) return Decimal();
  return value.normalize();
}

AccountPair spot_account_pair(const records::SpotAccountInformation& info) {
  AccountPair out;
  for (const auto& b : info.balances) {
    auto total = b.free.checked_add(b.locked);
    if (total && total->is_zero()) continue;
    out.balances[b.asset] =
        account::Balance{b.asset, normalized_amount(b.free), normalized_amount(b.locked)};
  }
  return out;
}

AccountPair futures_account_pair(const records::AccountInformation& info) {
  AccountPair out;
  for (const auto& b : info.assets) {
    if (b.walletBalance.is_zero()) continue;
    out.balances[b.asset] =
        account::Balance{b.asset, normalized_amount(b.walletBalance), Decimal()};
  }
  for (const auto& p : info.positions) {
    if (p.positionAmt.is_zero()) continue;
    account::Position position;
    position.symbol = p.symbol;
    position.entry_price = p.entryPrice;
    position.size = normalized_amount(p.positionAmt);
    position.side = position_side(p.positionSide);
    out.positions[account::position_key(position)] = std::move(position);
  }
  return out;
}

account::AccountFill spot_fill(const records::SpotAccountTrade& t) {
  account::AccountFill fill;
  fill.order_id = std::to_string(t.orderId);
  fill.symbol = t.symbol;
  fill.price = t.price;
  fill.qty = t.qty;
  set_fee(fill, t.commission, t.commissionAsset.value_or(std::string()));
  fill.side = t.isBuyer ? account::Side::Buy : account::Side::Sell;
  fill.time = t.time;
  return fill;
}

account::AccountFill futures_fill(const records::AccountTrade& t) {
  account::AccountFill fill;
  fill.order_id = std::to_string(t.orderId);
  fill.symbol = t.symbol;
  fill.price = t.price;
  fill.qty = t.qty;
  fill.pnl = t.realizedPnl;
  set_fee(fill, t.commission, t.commissionAsset);
  fill.side = side_of(t.side);
  fill.time = t.time;
  return fill;
}

account::AccountOrder open_order_to_account_order(const records::AccountOrder& o) {
  account::AccountOrder out;
  out.order_id = std::to_string(o.orderId);
  out.client_id = o.clientOrderId;
  out.symbol = o.symbol;
  out.side = side_of(o.side);
  out.price = o.price;
  out.qty = normalized_amount(o.origQty.checked_sub(o.executedQty).value_or(Decimal()));
  out.time = DateTime::from_timestamp_millis(o.time).value_or(DateTime());
  // The view draws the types it does not know as limit orders.
  out.order_type = o.type ? account_order_type(*o.type).value_or(account::OrderType::Limit)
                          : account::OrderType::Limit;
  if (o.stopPrice && !o.stopPrice->is_zero()) out.trigger_price = o.stopPrice;
  out.reduce_only = o.reduceOnly.value_or(false);
  return out;
}

account::AccountOrder algo_order_to_account_order(const AlgoOrderResponse& o, DateTime now) {
  account::AccountOrder out;
  out.order_id = std::to_string(o.algoId);
  out.side = o.side == "SELL" ? account::Side::Sell : account::Side::Buy;
  if (has_conditional_prefix(o.clientAlgoId)) {
    out.client_id = o.clientAlgoId;
  } else {
    out.client_id = std::string(algo_prefix(o.orderType, out.side)) + out.order_id;
  }
  out.symbol = o.symbol;
  out.price = Decimal();
  out.qty = normalized_amount(o.quantity);
  out.time = now;
  if (o.orderType == "STOP" || o.orderType == "TAKE_PROFIT") {
    out.order_type = account::OrderType::StopLimit;
  } else if (o.orderType == "TRAILING_STOP_MARKET") {
    out.order_type = account::OrderType::TrailingStop;
  } else {
    out.order_type = account::OrderType::StopMarket;
  }
  if (!o.triggerPrice.is_zero()) out.trigger_price = o.triggerPrice;
  out.reduce_only = o.closePosition || o.reduceOnly;
  return out;
}

void prune_duplicate_client_ids(std::map<std::string, account::AccountOrder>& orders,
                                const account::AccountOrder& incoming) {
  if (!has_conditional_prefix(incoming.client_id)) return;
  std::erase_if(orders, [&](const auto& entry) {
    const auto& order = entry.second;
    return order.order_id != incoming.order_id && order.client_id == incoming.client_id;
  });
}

bool algo_order_is_open(const AlgoOrderResponse& order) {
  return order.algoStatus == "NEW" || order.algoStatus == "TRIGGERING";
}

std::optional<Decimal> trailing_reference_price(account::Side side, const Decimal& callback_rate,
                                                const Decimal& trigger_price) {
  if (!trigger_price.is_positive()) return std::nullopt;
  const auto pct = callback_rate.checked_div(Decimal(100));
  if (!pct) return std::nullopt;
  const auto factor = side == account::Side::Sell ? Decimal::one().checked_sub(*pct)
                                                  : Decimal::one().checked_add(*pct);
  if (!factor || !factor->is_positive()) return std::nullopt;
  return trigger_price.checked_div(*factor);
}

// ---- requests -------------------------------------------------------------------------------

Awaitable<ApiResult<AccountPair>> fetch_spot_account_info(SharedAuth auth) {
  auto reply = co_await binance::fetch_spot_account(*auth);
  if (!reply) co_return std::unexpected(box(std::move(reply.error())));
  co_return spot_account_pair(*reply);
}

Awaitable<ApiResult<AccountPair>> fetch_futures_account_info(SharedAuth auth) {
  auto reply = co_await binance::fetch_futures_account(*auth);
  if (!reply) co_return std::unexpected(box(std::move(reply.error())));
  co_return futures_account_pair(*reply);
}

namespace {

// The spot fills of one symbol, in a window or the latest.
Awaitable<ApiResult<std::vector<account::AccountFill>>> spot_fills(
    SharedAuth auth, std::string symbol, std::optional<binance::TimeWindow> window) {
  auto reply = co_await binance::fetch_spot_trades(*auth, std::move(symbol), window);
  if (!reply) co_return std::unexpected(box(std::move(reply.error())));
  std::vector<account::AccountFill> out;
  out.reserve(reply->size());
  for (const auto& t : *reply) out.push_back(spot_fill(t));
  co_return out;
}

}  // namespace

Awaitable<ApiResult<std::vector<account::AccountFill>>> fetch_spot_my_trades(SharedAuth auth,
                                                                             std::string symbol,
                                                                             std::int64_t start_ms,
                                                                             std::int64_t end_ms) {
  return spot_fills(std::move(auth), std::move(symbol), binance::TimeWindow{start_ms, end_ms});
}

Awaitable<ApiResult<std::vector<account::AccountFill>>> fetch_spot_recent_trades(
    SharedAuth auth, std::string symbol) {
  return spot_fills(std::move(auth), std::move(symbol), std::nullopt);
}

Awaitable<ApiResult<std::vector<account::AccountFill>>> fetch_futures_user_trades(
    SharedAuth auth, std::string symbol, std::int64_t start_ms, std::int64_t end_ms) {
  auto reply =
      co_await binance::fetch_user_trades_window(*auth, std::move(symbol), start_ms, end_ms);
  if (!reply) co_return std::unexpected(box(std::move(reply.error())));
  std::vector<account::AccountFill> out;
  out.reserve(reply->size());
  for (const auto& t : *reply) out.push_back(futures_fill(t));
  co_return out;
}

Awaitable<ApiResult<std::vector<account::AccountFill>>> fetch_initial_futures_trades(
    SharedAuth auth, std::string symbol) {
  auto reply = co_await binance::fetch_user_trades(*auth, std::move(symbol));
  if (!reply) co_return std::unexpected(box(std::move(reply.error())));
  std::vector<account::AccountFill> out;
  out.reserve(reply->size());
  for (const auto& t : *reply) out.push_back(futures_fill(t));
  co_return out;
}

Awaitable<ApiResult<std::vector<FundingPayment>>> fetch_income_window(SharedAuth auth,
                                                                      std::int64_t start_ms,
                                                                      std::int64_t end_ms) {
  auto reply =
      co_await binance::fetch_income(*auth, "FUNDING_FEE", binance::TimeWindow{start_ms, end_ms});
  if (!reply) co_return std::unexpected(box(std::move(reply.error())));
  std::vector<FundingPayment> out;
  for (auto& e : *reply) {
    if (e.incomeType != "FUNDING_FEE") continue;
    out.push_back(FundingPayment{std::move(e.symbol), std::move(e.asset), e.income, e.time});
  }
  co_return out;
}

// ---- history walks --------------------------------------------------------------------------

std::vector<std::pair<std::int64_t, std::int64_t>> history_windows(std::int64_t start,
                                                                   std::int64_t end,
                                                                   std::int64_t length) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  std::int64_t e = end;
  while (e > start) {
    const std::int64_t w = std::max(e - length, start);
    out.emplace_back(w, e);
    if (w <= start) break;
    e = w - 1;
  }
  return out;
}

namespace {

// Appends one page of a window and answers the newest millisecond in it. The page after a
// full one starts at the newest millisecond of the one before (`boundary` holds that page's
// items of that millisecond): each of them is skipped once when it comes again, so nothing
// is repeated and two equal fills of one millisecond are both kept. Binance answers a window
// oldest first.
template <class T>
std::int64_t take_page(std::vector<T>& into, std::vector<T> page, std::vector<T>& boundary,
                       std::int64_t page_start) {
  std::vector<T> repeated = std::move(boundary);
  boundary.clear();
  std::int64_t newest = 0;
  for (const auto& item : page) newest = std::max(newest, item.time.timestamp_millis());
  for (auto& item : page) {
    const std::int64_t ms = item.time.timestamp_millis();
    if (ms == page_start) {
      if (auto it = std::find(repeated.begin(), repeated.end(), item); it != repeated.end()) {
        repeated.erase(it);
        continue;
      }
    }
    if (ms == newest) boundary.push_back(item);
    into.push_back(std::move(item));
  }
  return newest;
}

}  // namespace

Awaitable<HistoryWalk<account::AccountFill>> walk_trade_history(MarketType market, SharedAuth auth,
                                                                std::vector<std::string> symbols,
                                                                std::int64_t start_ms,
                                                                std::int64_t end_ms) {
  HistoryWalk<account::AccountFill> walk;
  for (const auto& symbol : symbols) {
    for (auto [w, e] : history_windows(start_ms, end_ms, kTradeHistoryWindowMs)) {
      std::vector<account::AccountFill> boundary;
      std::int64_t page_start = w;
      for (;;) {
        auto request = market == MarketType::Spot
                           ? fetch_spot_my_trades(auth, symbol, page_start, e)
                           : fetch_futures_user_trades(auth, symbol, page_start, e);
        auto page = co_await std::move(request);
        if (!page) {
          const std::string error = page.error().to_string();
          VLOG_WARN(kLogTarget, "Binance history window failed", kv("symbol", symbol),
                    kv("error", error));
          walk.failures.push_back(error);
          break;
        }
        const bool full = page->size() >= kHistoryPageLimit;
        const std::int64_t next = take_page(walk.items, std::move(*page), boundary, page_start);
        // A full page whose fills all share one millisecond cannot be paged by time: the rest
        // of that window is missing, which the user is told.
        if (full && next <= page_start) {
          const std::string error = "more than 1000 fills in one millisecond";
          VLOG_WARN(kLogTarget, "Binance history window failed", kv("symbol", symbol),
                    kv("error", error));
          walk.failures.push_back(error);
        }
        if (!full || next <= page_start || next > e) break;
        page_start = next;
      }
    }
  }
  co_return walk;
}

Awaitable<HistoryWalk<FundingPayment>> walk_funding_history(SharedAuth auth, std::int64_t start_ms,
                                                            std::int64_t end_ms) {
  HistoryWalk<FundingPayment> walk;
  for (auto [w, e] : history_windows(start_ms, end_ms, kFundingHistoryWindowMs)) {
    std::vector<FundingPayment> boundary;
    std::int64_t page_start = w;
    for (;;) {
      auto request = fetch_income_window(auth, page_start, e);
      auto page = co_await std::move(request);
      if (!page) {
        const std::string error = page.error().to_string();
        VLOG_WARN(kLogTarget, "Binance funding window failed", kv("error", error));
        walk.failures.push_back(error);
        break;
      }
      const bool full = page->size() >= kHistoryPageLimit;
      const std::int64_t next = take_page(walk.items, std::move(*page), boundary, page_start);
      if (full && next <= page_start) {
        const std::string error = "more than 1000 payments in one millisecond";
        VLOG_WARN(kLogTarget, "Binance funding window failed", kv("error", error));
        walk.failures.push_back(error);
      }
      if (!full || next <= page_start || next > e) break;
      page_start = next;
    }
  }
  co_return walk;
}

}  // namespace vantrell::core::exchanges::binance_api

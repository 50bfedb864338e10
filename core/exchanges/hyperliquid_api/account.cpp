#include "core/exchanges/hyperliquid_api/account.h"

#include <limits>
#include <mutex>

#include <fmt/format.h>

#include "base/async/redraw_signal.h"
#include "base/log/log.h"
#include "base/time/clock.h"
#include "core/account/account_views.h"

namespace vantrell::core::exchanges::hyperliquid_api {

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::hyperliquid_api::account";

using order_book::OrderType;
using order_book::Side;

OrderType order_type_of(std::string_view text) {
  if (text == "Market") return OrderType::Market;
  if (text == "Stop Market" || text == "Take Profit Market") return OrderType::StopMarket;
  if (text == "Stop Limit" || text == "Take Profit Limit") return OrderType::StopLimit;
  return OrderType::Limit;
}

DateTime order_time(const std::optional<std::uint64_t>& millis) {
  if (!millis) return DateTime::unix_epoch();
  std::optional<DateTime> t;
  if (*millis <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    t = DateTime::from_timestamp_millis(static_cast<std::int64_t>(*millis));
  }
  if (t) return *t;
  VLOG_WARN(kLogTarget, "Order time out of range, using the current time",
            kv("timestamp", *millis));
  return utc_now();
}

}  // namespace

AccountParts hyperliquid_account_parts(const std::optional<ClearinghouseState>& clearinghouse,
                                       const std::vector<OpenOrder>& open_orders,
                                       const std::optional<SpotClearinghouseState>& spot,
                                       const CoinSymbolMap& coin_to_symbol,
                                       market::MarketType market_type) {
  AccountParts parts;

  for (const OpenOrder& o : open_orders) {
    auto symbol = coin_to_symbol.find(o.coin);
    if (symbol == coin_to_symbol.end()) continue;
    Side side;
    if (o.side == "B") {
      side = Side::Buy;
    } else if (o.side == "A") {
      side = Side::Sell;
    } else {
      VLOG_WARN(kLogTarget, "Skipping open order with unknown side", kv("coin", o.coin),
                kv("oid", o.oid), kv("side", o.side));
      continue;
    }
    account::AccountOrder order;
    order.order_id = fmt::format("{}", o.oid);
    order.client_id = o.cloid;
    order.symbol = symbol->second;
    order.side = side;
    order.price = o.limit_px.value_or(Decimal());
    order.qty = o.orig_sz.value_or(Decimal());
    order.time = order_time(o.timestamp);
    order.order_type = order_type_of(o.order_type);
    const bool stop =
        order.order_type == OrderType::StopMarket || order.order_type == OrderType::StopLimit;
    if (stop && o.trigger_px && !o.trigger_px->is_zero()) order.trigger_price = o.trigger_px;
    order.reduce_only = o.reduce_only;
    auto& by_id = parts.orders[order.symbol];
    const std::string id = order.order_id;
    by_id.insert_or_assign(id, std::move(order));
  }

  if (market_type == market::MarketType::Futures && clearinghouse) {
    for (const AssetPosition& p : clearinghouse->asset_positions) {
      if (p.szi.is_zero()) continue;
      auto symbol = coin_to_symbol.find(p.coin);
      if (symbol == coin_to_symbol.end()) continue;
      account::Position position;
      position.symbol = symbol->second;
      position.entry_price = p.entry_px.value_or(Decimal());
      position.size = p.szi;
      position.unrealized_pnl = p.unrealized_pnl;
      parts.positions.insert_or_assign(symbol->second, std::move(position));
    }
    const MarginSummary& m = clearinghouse->margin_summary;
    account::Balance usdc;
    usdc.asset = "USDC";
    usdc.available = clearinghouse->withdrawable.value_or(m.account_value.value_or(Decimal()));
    usdc.locked = m.total_margin_used.value_or(Decimal());
    parts.balances.insert_or_assign("USDC", std::move(usdc));
  } else if (market_type == market::MarketType::Spot && spot) {
    for (const SpotBalance& b : spot->balances) {
      const Decimal hold = b.hold.value_or(Decimal());
      auto available = b.total.checked_sub(hold);
      if (!available) {
        VLOG_WARN(kLogTarget, "Dropping spot balance: available amount overflows",
                  kv("coin", b.coin), kv_display("total", b.total), kv_display("hold", hold));
        parts.balances.erase(b.coin);
        continue;
      }
      parts.balances.insert_or_assign(b.coin, account::Balance{b.coin, *available, hold});
    }
  }
  return parts;
}

void apply_hyperliquid_account(const std::optional<ClearinghouseState>& clearinghouse,
                               const std::vector<OpenOrder>& open_orders,
                               const std::optional<SpotClearinghouseState>& spot,
                               const common::simple_ops::WalletSessionHandles& session,
                               const CoinSymbolMap& coin_to_symbol, market::MarketType market_type,
                               account::OrderBookRegistry& registry, std::string_view account_key) {
  AccountParts parts =
      hyperliquid_account_parts(clearinghouse, open_orders, spot, coin_to_symbol, market_type);
  account::AccountStore& store = *session.account;
  {
    std::lock_guard lock(store.mutex);
    if (!store.snapshot) return;
    store.snapshot->orders = std::move(parts.orders);
    store.snapshot->positions = std::move(parts.positions);
    store.snapshot->balances = std::move(parts.balances);
    session.account_changed->store(true, std::memory_order_release);
    request_redraw();
  }
  if (auto copy = account::account_state_snapshot(store)) {
    account::apply_account_update(registry, *copy, account_key);
  }
}

}  // namespace vantrell::core::exchanges::hyperliquid_api

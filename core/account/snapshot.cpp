#include "core/account/snapshot.h"

#include "base/log/log.h"
#include "core/account/log_targets.h"
#include "core/trading/place_order.h"

namespace vantrell::core::account {

std::optional<AccountSnapshot> account_state_snapshot(const AccountStore& store) {
  std::lock_guard lock(store.mutex);
  return store.snapshot;
}

std::optional<AccountSnapshot> take_account_state(AccountStore& store) {
  if (!store.changed.exchange(false, std::memory_order_acq_rel)) return std::nullopt;
  return account_state_snapshot(store);
}

void upsert_position(AccountSnapshot& snapshot, Position position,
                     const std::optional<Decimal>& qty_step) {
  const Decimal size = position.size.abs();
  const bool dust = qty_step && qty_step->is_positive() ? size < *qty_step : size.is_zero();
  PositionKey key = position_key(position);
  if (dust) {
    snapshot.positions.erase(key);
    return;
  }
  snapshot.positions.insert_or_assign(std::move(key), std::move(position));
}

void set_or_remove_pair(std::map<std::string, std::pair<Decimal, Decimal>>& pairs,
                        std::string symbol, const Decimal& first, const Decimal& second) {
  if (second.is_zero()) {
    pairs.erase(symbol);
    return;
  }
  pairs.insert_or_assign(std::move(symbol), std::pair{first, second});
}

bool is_regular_order(const AccountOrder& order) {
  return !trading::has_conditional_prefix(order.client_id);
}

std::string account_key_text(const AccountKeyRef& key) {
  if (const auto* owned = std::get_if<std::string>(&key)) return *owned;
  const auto& shared = std::get<std::shared_ptr<const std::string>>(key);
  return shared ? *shared : std::string();
}

namespace {

std::optional<OrderType> aster_order_type(std::string_view type) {
  if (type == "LIMIT") return OrderType::Limit;
  if (type == "MARKET") return OrderType::Market;
  if (type == "STOP_MARKET" || type == "TAKE_PROFIT_MARKET") return OrderType::StopMarket;
  if (type == "STOP" || type == "TAKE_PROFIT") return OrderType::StopLimit;
  if (type == "TRAILING_STOP_MARKET") return OrderType::TrailingStop;
  return std::nullopt;
}

}  // namespace

std::optional<AccountOrder> account_order_from_aster(AsterOrderUpdate update) {
  const auto type = aster_order_type(update.order_type);
  if (!type) {
    VLOG_WARN(kAccountLogTarget, "Skipping Aster order of unknown type",
              kv("order_id", update.order_id), kv("type", update.order_type),
              kv("symbol", update.symbol));
    return std::nullopt;
  }
  const auto remaining = update.orig_qty.checked_sub(update.executed_qty);
  if (!remaining) {
    VLOG_WARN(kAccountLogTarget, "Skipping Aster order: remaining quantity overflowed",
              kv("order_id", update.order_id), kv("symbol", update.symbol));
    return std::nullopt;
  }
  AccountOrder o;
  o.client_id = std::move(update.client_id);
  o.order_id = std::to_string(update.order_id);
  o.symbol = std::move(update.symbol);
  o.side = update.side;
  o.price = update.price.is_zero() ? update.avg_price : update.price;
  o.qty = remaining->is_negative() ? Decimal() : *remaining;
  o.time = update.time;
  o.order_type = *type;
  if (update.stop_price && !update.stop_price->is_zero()) o.trigger_price = update.stop_price;
  o.reduce_only = update.reduce_only;
  return o;
}

}  // namespace vantrell::core::account

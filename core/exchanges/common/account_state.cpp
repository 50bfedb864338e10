#include "core/exchanges/common/account_state.h"

#include <utility>

namespace vantrell::core::exchanges::common {

namespace {

// SipHash-like mixing is not needed: the fingerprints never leave the process. FNV-1a over a
// deterministic byte form, finished with a 64-bit avalanche so that sums of entry hashes do
// not cancel out on similar entries.
class Hasher {
 public:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ULL;
    }
  }
  void text(std::string_view s) {
    bytes(s.data(), s.size());
    const unsigned char end = 0xFF;
    bytes(&end, 1);
  }
  void u64(std::uint64_t v) { bytes(&v, sizeof v); }
  void flag(bool b) { u64(b ? 1 : 0); }
  void decimal(const Decimal& d) {
    const Decimal n = d.is_zero() ? Decimal() : d.normalize();
    text(n.to_string());
  }
  void opt_decimal(const std::optional<Decimal>& d) {
    flag(d.has_value());
    if (d) decimal(*d);
  }
  void opt_text(const std::optional<std::string>& s) {
    flag(s.has_value());
    if (s) text(*s);
  }
  void time(const DateTime& t) {
    u64(static_cast<std::uint64_t>(t.timestamp()));
    u64(t.nanosecond());
  }
  std::uint64_t finish() const {
    std::uint64_t x = h_;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
  }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

void feed(Hasher& h, const account::AccountFill& f) {
  h.text(f.order_id);
  h.text(f.symbol);
  h.decimal(f.price);
  h.decimal(f.qty);
  h.decimal(f.pnl);
  h.decimal(f.fee);
  h.time(f.time);
  h.u64(static_cast<std::uint64_t>(f.side));
  h.text(f.fee_asset);
}

void feed(Hasher& h, const account::AccountOrder& o) {
  h.opt_text(o.client_id);
  h.text(o.order_id);
  h.text(o.symbol);
  h.u64(static_cast<std::uint64_t>(o.side));
  h.decimal(o.price);
  h.decimal(o.qty);
  h.time(o.time);
  h.u64(static_cast<std::uint64_t>(o.order_type));
  h.opt_decimal(o.trigger_price);
  h.flag(o.reduce_only);
}

void feed(Hasher& h, const account::Position& p) {
  h.text(p.symbol);
  h.opt_text(p.detail);
  h.decimal(p.entry_price);
  h.decimal(p.size);
  h.opt_decimal(p.extra);
  h.opt_decimal(p.unrealized_pnl);
  h.u64(static_cast<std::uint64_t>(p.side));
}

void feed(Hasher& h, const account::Balance& b) {
  h.text(b.asset);
  h.decimal(b.available);
  h.decimal(b.locked);
}

}  // namespace

account::SnapshotFingerprints account_fingerprint(const AccountSnapshot& state) {
  account::SnapshotFingerprints f;
  {
    Hasher h;
    h.u64(state.fills.size());
    for (const auto& fill : state.fills) feed(h, fill);
    f.fills = h.finish();
  }
  for (const auto& [symbol, by_id] : state.orders) {
    for (const auto& [id, order] : by_id) {
      Hasher h;
      h.text(symbol);
      h.text(id);
      feed(h, order);
      f.orders += h.finish();
    }
  }
  for (const auto& [key, position] : state.positions) {
    Hasher h;
    h.text(key.symbol);
    h.u64(static_cast<std::uint64_t>(key.side));
    feed(h, position);
    f.positions += h.finish();
  }
  for (const auto& [asset, balance] : state.balances) {
    Hasher h;
    h.text(asset);
    feed(h, balance);
    f.balances += h.finish();
  }
  return f;
}

AccountSnapshot copy_account_changes(AccountSnapshot& stored) {
  const auto fresh = account_fingerprint(stored);
  const auto previous = stored.fingerprints;
  stored.fingerprints = fresh;
  AccountSnapshot copy;
  copy.fingerprints.reset();
  copy.fills_changed = !previous || previous->fills != fresh.fills;
  copy.orders_changed = !previous || previous->orders != fresh.orders;
  copy.positions_changed = !previous || previous->positions != fresh.positions;
  copy.balances_changed = !previous || previous->balances != fresh.balances;
  if (copy.fills_changed) copy.fills = stored.fills;
  if (copy.orders_changed) copy.orders = stored.orders;
  if (copy.positions_changed) copy.positions = stored.positions;
  if (copy.balances_changed) copy.balances = stored.balances;
  copy.status = stored.status;
  return copy;
}

std::optional<AccountSnapshot> take_account_update(const UserDataControl& control) {
  if (!control.updated->load(std::memory_order_acquire)) return std::nullopt;
  auto guard = control.slot->try_lock();
  if (!guard) return std::nullopt;
  // Swapped under the lock: a caller that took the change meanwhile leaves nothing to copy.
  if (!control.updated->exchange(false, std::memory_order_acq_rel)) return std::nullopt;
  if (guard->status() != stream::StreamStatus::Live || !guard->value()) return std::nullopt;
  return copy_account_changes(*guard->value());
}

void publish_account_state(const UserDataControl& control, AccountSnapshot state) {
  {
    auto guard = control.slot->lock();
    guard.value() = std::move(state);
    guard.set_status(stream::StreamStatus::Live);
  }
  control.raise_updated();
  control.raise_status_changed();
}

AccountSnapshot cleared_account_state() {
  AccountSnapshot state;
  state.fingerprints.reset();
  state.fills_changed = state.orders_changed = true;
  state.positions_changed = state.balances_changed = true;
  return state;
}

void apply_balance_update(AccountSnapshot& state, account::Balance balance) {
  const auto total = balance.available.checked_add(balance.locked);
  if (total && total->is_zero()) {
    state.balances.erase(balance.asset);
    return;
  }
  std::string asset = balance.asset;
  state.balances.insert_or_assign(std::move(asset), std::move(balance));
}

void remove_account_order(AccountSnapshot& state, std::string_view symbol,
                          std::string_view order_id) {
  auto it = state.orders.find(std::string(symbol));
  if (it == state.orders.end()) return;
  it->second.erase(std::string(order_id));
  if (it->second.empty()) state.orders.erase(it);
}

void upsert_account_order(AccountSnapshot& state, account::AccountOrder order) {
  if (order.qty.is_zero()) {
    remove_account_order(state, order.symbol, order.order_id);
    return;
  }
  auto& by_id = state.orders[order.symbol];
  if (auto old = by_id.find(order.order_id); old != by_id.end()) {
    const auto& prev = old->second;
    if (!order.trigger_price) order.trigger_price = prev.trigger_price;
    if (order.order_type == account::OrderType::Limit) order.order_type = prev.order_type;
    if (!order.reduce_only) order.reduce_only = prev.reduce_only;
    if (!order.client_id || order.client_id->empty()) order.client_id = prev.client_id;
  }
  std::string id = order.order_id;
  by_id.insert_or_assign(std::move(id), std::move(order));
}

void apply_open_order_update(AccountSnapshot& state, OrderEventStatus status,
                             account::AccountOrder order) {
  switch (status) {
    case OrderEventStatus::Filled:
    case OrderEventStatus::Canceled:
      remove_account_order(state, order.symbol, order.order_id);
      return;
    case OrderEventStatus::New:
    case OrderEventStatus::PartiallyFilled:
      upsert_account_order(state, std::move(order));
      return;
  }
}

}  // namespace vantrell::core::exchanges::common

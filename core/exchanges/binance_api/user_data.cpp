#include "core/exchanges/binance_api/user_data.h"

#include "base/log/log.h"
#include "base/serde/json_value.h"
#include "base/serde/serde.h"
#include "core/exchanges/binance_api/order_params.h"
#include "core/exchanges/common/user_data_stream.h"

namespace vantrell::core::exchanges::binance_api {

namespace {
constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api::ws::user_data";
using ::vantrell::exchanges::binance::records::UnixMillis;

Decimal normalized(const Decimal& d) { return d.is_zero() ? Decimal() : d.normalize(); }

std::optional<account::OrderType> order_type_of(const std::optional<std::string>& o) {
  if (!o) return account::OrderType::Limit;
  const std::string& t = *o;
  if (t == "LIMIT") return account::OrderType::Limit;
  if (t == "MARKET") return account::OrderType::Market;
  if (t == "STOP_MARKET" || t == "TAKE_PROFIT_MARKET" || t == "STOP_LOSS") {
    return account::OrderType::StopMarket;
  }
  if (t == "STOP" || t == "TAKE_PROFIT" || t == "STOP_LOSS_LIMIT" || t == "TAKE_PROFIT_LIMIT") {
    return account::OrderType::StopLimit;
  }
  if (t == "TRAILING_STOP_MARKET") return account::OrderType::TrailingStop;
  return std::nullopt;
}

common::OrderEventStatus status_of(std::string_view x) {
  if (x == "NEW") return common::OrderEventStatus::New;
  if (x == "FILLED") return common::OrderEventStatus::Filled;
  if (x == "PARTIALLY_FILLED") return common::OrderEventStatus::PartiallyFilled;
  return common::OrderEventStatus::Canceled;  // CANCELED, EXPIRED, REJECTED, ...
}

template <class T>
std::expected<T, std::string> read(const JsonValue& v) {
  auto r = from_json_value<T>(v);
  if (!r) return std::unexpected(r.error().to_string());
  return std::move(*r);
}

}  // namespace

void serde_record(serde::RecordBuilder<WireOrderUpdate>& r) {
  r.name("OrderUpdate");
  r.field(&WireOrderUpdate::client_id).rename("c");
  r.field(&WireOrderUpdate::transaction_time).rename("T").codec<UnixMillis>();
  r.field(&WireOrderUpdate::symbol).rename("s");
  r.field(&WireOrderUpdate::side).rename("S");
  r.field(&WireOrderUpdate::order_type).rename("o");
  r.field(&WireOrderUpdate::quantity).rename("q");
  r.field(&WireOrderUpdate::last_filled_qty).rename("l");
  r.field(&WireOrderUpdate::price).rename("p");
  r.field(&WireOrderUpdate::last_filled_price).rename("L");
  r.field(&WireOrderUpdate::status).rename("X");
  r.field(&WireOrderUpdate::order_id).rename("i");
  r.field(&WireOrderUpdate::cumulative_filled_qty).rename("z");
  r.field(&WireOrderUpdate::realized_profit).rename("rp");
  r.field(&WireOrderUpdate::commission).rename("n");
  r.field(&WireOrderUpdate::commission_asset).rename("N");
  r.field(&WireOrderUpdate::stop_price).rename("sp");
  r.field(&WireOrderUpdate::reduce_only).rename("R");
}

void serde_record(serde::RecordBuilder<WireFuturesBalance>& r) {
  r.name("FuturesBalance");
  r.field(&WireFuturesBalance::asset).rename("a");
  r.field(&WireFuturesBalance::wallet_balance).rename("wb");
}

void serde_record(serde::RecordBuilder<WireFuturesPosition>& r) {
  r.name("FuturesPosition");
  r.field(&WireFuturesPosition::symbol).rename("s");
  r.field(&WireFuturesPosition::amount).rename("pa");
  r.field(&WireFuturesPosition::entry_price).rename("ep");
}

void serde_record(serde::RecordBuilder<WireFuturesAccount>& r) {
  r.name("FuturesAccount");
  r.field(&WireFuturesAccount::balances).rename("B").alias("balances").defaulted();
  r.field(&WireFuturesAccount::positions).rename("P").alias("positions").defaulted();
}

void serde_record(serde::RecordBuilder<WireAlgoUpdate>& r) {
  r.name("AlgoUpdate");
  r.field(&WireAlgoUpdate::client_algo_id).rename("caid");
  r.field(&WireAlgoUpdate::algo_id).rename("aid");
  r.field(&WireAlgoUpdate::symbol).rename("s");
  r.field(&WireAlgoUpdate::status).rename("X");
}

void serde_record(serde::RecordBuilder<WireSpotBalance>& r) {
  r.name("Balance");
  r.field(&WireSpotBalance::asset).rename("a").alias("asset");
  r.field(&WireSpotBalance::free).rename("f").alias("free");
  r.field(&WireSpotBalance::locked).rename("l").alias("locked");
}

void serde_record(serde::RecordBuilder<WireOcoLeg>& r) {
  r.name("OcoLeg");
  r.field(&WireOcoLeg::symbol).rename("s");
  r.field(&WireOcoLeg::order_id).rename("i");
  r.field(&WireOcoLeg::client_order_id).rename("c");
}

void serde_record(serde::RecordBuilder<WireListStatus>& r) {
  r.name("ListStatus");
  r.field(&WireListStatus::symbol).rename("s");
  r.field(&WireListStatus::order_list_id).rename("g");
  r.field(&WireListStatus::list_status_type).rename("l");
  r.field(&WireListStatus::list_order_status).rename("L");
  r.field(&WireListStatus::legs).rename("O").defaulted();
}

bool is_fee_asset(std::string_view asset) {
  return asset == "USD" || asset == "USDT" || asset == "USDC" || asset == "BUSD" ||
         asset == "FDUSD";
}

user_data::OrderTrade order_trade_from_wire(const WireOrderUpdate& w) {
  user_data::OrderTrade out;
  const Decimal price = w.last_filled_price.is_zero() ? w.price : w.last_filled_price;
  const auto side = w.side == "SELL" ? account::Side::Sell : account::Side::Buy;
  const auto remaining = w.quantity.checked_sub(w.cumulative_filled_qty);
  out.order.client_id = w.client_id;
  out.order.order_id = std::to_string(w.order_id);
  out.order.symbol = w.symbol;
  out.order.price = price;
  out.order.qty = normalized(remaining.value_or(Decimal()));
  out.order.side = side;
  out.order.status = status_of(w.status);
  out.order.time = w.transaction_time;
  out.order.order_type = order_type_of(w.order_type);
  if (w.status == "FILLED" || w.status == "PARTIALLY_FILLED") {
    account::AccountFill fill;
    fill.order_id = out.order.order_id;
    fill.symbol = w.symbol;
    fill.price = price;
    fill.qty = w.last_filled_qty;
    fill.pnl = w.realized_profit.value_or(Decimal());
    // The commission as Binance reports it: a negative value is a rebate and stays negative.
    if (w.commission && w.commission_asset && is_fee_asset(*w.commission_asset)) {
      fill.fee = *w.commission;
    }
    fill.side = side;
    fill.time = w.transaction_time;
    out.trade = std::move(fill);
  }
  return out;
}

std::expected<std::optional<UserDataUpdate>, std::string> read_user_data_message(
    std::string_view text) {
  auto parsed = JsonValue::parse(text);
  if (!parsed) return std::unexpected(parsed.error().to_string());
  const JsonValue* msg = &*parsed;
  if (const JsonValue* event = msg->find("event"); event && event->is_object()) msg = event;
  const JsonValue* kind = msg->find("e");
  if (!kind || !kind->is_string()) return std::optional<UserDataUpdate>{};
  const std::string& e = kind->as_string();

  if (e == "executionReport" || e == "ORDER_TRADE_UPDATE") {
    const JsonValue* body = e == "executionReport" ? msg : msg->find("o");
    if (!body || !body->is_object()) return std::unexpected(std::string("missing field `o`"));
    auto wire = read<WireOrderUpdate>(*body);
    if (!wire) return std::unexpected(std::move(wire.error()));
    return std::optional<UserDataUpdate>(order_trade_from_wire(*wire));
  }
  if (e == "outboundAccountPosition") {
    const JsonValue* list = msg->find("B");
    user_data::Account account;
    if (list && list->is_array()) {
      for (const auto& item : list->items()) {
        auto b = read<WireSpotBalance>(item);
        if (!b) return std::unexpected(std::move(b.error()));
        account.balances.push_back(account::Balance{b->asset, normalized(b->free),
                                                    normalized(b->locked)});
      }
    }
    return std::optional<UserDataUpdate>(std::move(account));
  }
  if (e == "ACCOUNT_UPDATE") {
    const JsonValue* body = msg->find("a");
    if (!body || !body->is_object()) return std::unexpected(std::string("missing field `a`"));
    auto wire = read<WireFuturesAccount>(*body);
    if (!wire) return std::unexpected(std::move(wire.error()));
    user_data::Account account;
    for (const auto& b : wire->balances) {
      account.balances.push_back(account::Balance{b.asset, normalized(b.wallet_balance), Decimal()});
    }
    for (const auto& p : wire->positions) {
      account::Position pos;
      pos.symbol = p.symbol;
      pos.entry_price = p.entry_price;
      pos.size = normalized(p.amount);
      account.positions.push_back(std::move(pos));
    }
    return std::optional<UserDataUpdate>(std::move(account));
  }
  if (e == "ALGO_UPDATE") {
    const JsonValue* body = msg->find("o");
    if (!body || !body->is_object()) return std::unexpected(std::string("missing field `o`"));
    auto wire = read<WireAlgoUpdate>(*body);
    if (!wire) return std::unexpected(std::move(wire.error()));
    return std::optional<UserDataUpdate>(
        user_data::Algo{std::to_string(wire->algo_id), wire->symbol, wire->status});
  }
  if (e == "listStatus") {
    auto wire = read<WireListStatus>(*msg);
    if (!wire) return std::unexpected(std::move(wire.error()));
    user_data::OcoStatus oco{wire->order_list_id, wire->symbol, wire->list_status_type,
                             wire->list_order_status, {}};
    for (const auto& leg : wire->legs) oco.legs.emplace_back(leg.order_id, leg.client_order_id);
    return std::optional<UserDataUpdate>(std::move(oco));
  }
  return std::optional<UserDataUpdate>{};
}

void KnownAlgoIds::remember(std::uint64_t id) {
  std::lock_guard lock(mutex);
  ids.insert(id);
}
void KnownAlgoIds::forget(std::uint64_t id) {
  std::lock_guard lock(mutex);
  ids.erase(id);
}
bool KnownAlgoIds::contains(std::uint64_t id) const {
  std::lock_guard lock(mutex);
  return ids.contains(id);
}

void apply_user_data_update(common::AccountSnapshot& state, const UserDataUpdate& update,
                            KnownAlgoIds& algo_ids) {
  if (const auto* ot = std::get_if<user_data::OrderTrade>(&update)) {
    account::AccountOrder order;
    order.client_id = ot->order.client_id;
    order.order_id = ot->order.order_id;
    order.symbol = ot->order.symbol;
    order.side = ot->order.side;
    order.price = ot->order.price;
    order.qty = ot->order.qty;
    order.time = ot->order.time;
    common::apply_open_order_update(state, ot->order.status, std::move(order));
    if (ot->trade) common::append_account_fill(state, *ot->trade);
    return;
  }
  if (const auto* acc = std::get_if<user_data::Account>(&update)) {
    for (const auto& p : acc->positions) account::upsert_position(state, p);
    for (const auto& b : acc->balances) common::apply_balance_update(state, b);
    return;
  }
  if (const auto* algo = std::get_if<user_data::Algo>(&update)) {
    const auto& s = algo->status;
    const bool terminal = s == "CANCELED" || s == "REJECTED" || s == "FINISHED" ||
                          s == "EXPIRED" || s == "TRIGGERED";
    const auto id = numeric_order_id(algo->algo_id);
    if (id) {
      if (terminal) {
        algo_ids.forget(*id);
      } else {
        algo_ids.remember(*id);
      }
    }
    if (terminal) {
      common::remove_account_order(state, algo->symbol, algo->algo_id);
      VLOG_INFO(kLogTarget, "ALGO_UPDATE: removed from local", kv("algo_id", algo->algo_id),
                kv("status", s));
    }
    return;
  }
  // OCO list statuses change no account part.
}

}  // namespace vantrell::core::exchanges::binance_api

#include "core/exchanges/binance_api/user_data.h"

#include <fmt/format.h>

#include "base/log/log.h"
#include "base/serde/json_value.h"
#include "base/serde/serde.h"
#include "core/exchanges/binance_api/account_rest.h"
#include "core/exchanges/binance_api/order_params.h"
#include "core/exchanges/common/user_data_stream.h"

namespace vantrell::core::exchanges::binance_api {

namespace {
constexpr std::string_view kLogTarget = "vantrell_core::exchanges::binance_api::ws::user_data";
namespace records = ::vantrell::exchanges::binance::records;

Decimal normalized(const Decimal& d) {
  return d.is_zero() ? Decimal() : d.normalize();
}

common::OrderEventStatus status_of(records::BinanceOrderStatus x) {
  using S = records::BinanceOrderStatus;
  switch (x) {
    case S::New:
      return common::OrderEventStatus::New;
    case S::Filled:
      return common::OrderEventStatus::Filled;
    case S::PartiallyFilled:
      return common::OrderEventStatus::PartiallyFilled;
    case S::Canceled:
    case S::Other:
      return common::OrderEventStatus::Canceled;  // EXPIRED, REJECTED, ...
  }
  return common::OrderEventStatus::Canceled;
}

user_data::Account futures_account(const records::futures::AccountUpdate& wire) {
  user_data::Account account;
  for (const auto& b : wire.balances) {
    account.balances.push_back(account::Balance{b.a, normalized(b.wb), Decimal()});
  }
  for (const auto& p : wire.positions) {
    account::Position pos;
    pos.symbol = p.s;
    pos.entry_price = p.ep;
    pos.size = normalized(p.pa);
    pos.side = position_side(p.ps);
    account.positions.push_back(std::move(pos));
  }
  return account;
}

template <class T>
std::expected<T, std::string> read(const JsonValue& v) {
  auto r = from_json_value<T>(v);
  if (!r) return std::unexpected(r.error().to_string());
  return std::move(*r);
}

}  // namespace

std::optional<account::OrderType> account_order_type(records::BinanceOrderType type) {
  using T = records::BinanceOrderType;
  switch (type) {
    case T::Limit:
      return account::OrderType::Limit;
    case T::Market:
      return account::OrderType::Market;
    case T::StopMarket:
    case T::TakeProfitMarket:
    case T::StopLoss:
      return account::OrderType::StopMarket;
    case T::Stop:
    case T::TakeProfit:
    case T::StopLossLimit:
    case T::TakeProfitLimit:
      return account::OrderType::StopLimit;
    case T::TrailingStopMarket:
      return account::OrderType::TrailingStop;
    case T::Other:
      return std::nullopt;  // LIMIT_MAKER and the types the account view does not draw
  }
  return std::nullopt;
}

user_data::OrderTrade order_trade_from_wire(const records::OrderUpdate& w) {
  user_data::OrderTrade out;
  const Decimal price = w.last_price.is_zero() ? w.price : w.last_price;
  const auto side = w.side == records::BinanceSide::Sell ? account::Side::Sell : account::Side::Buy;
  const auto remaining = w.qty.checked_sub(w.filled_qty);
  out.order.client_id = w.client_order_id;
  out.order.order_id = std::to_string(w.order_id);
  out.order.symbol = w.symbol;
  out.order.price = price;
  out.order.qty = normalized(remaining.value_or(Decimal()));
  out.order.side = side;
  out.order.status = status_of(w.status);
  out.order.time = w.time;
  out.order.order_type = account_order_type(w.order_type);
  if (w.status == records::BinanceOrderStatus::Filled ||
      w.status == records::BinanceOrderStatus::PartiallyFilled) {
    account::AccountFill fill;
    fill.order_id = out.order.order_id;
    fill.symbol = w.symbol;
    fill.price = price;
    fill.qty = w.last_qty;
    fill.pnl = w.realized_pnl.value_or(Decimal());
    // The commission as Binance reports it: a negative value is a rebate and stays negative.
    auto fee = records::fill_fee(w.symbol, price, w.commission.value_or(Decimal()),
                                 w.commission_asset.value_or(std::string()));
    fill.fee = std::move(fee.amount);
    fill.fee_asset = std::move(fee.asset);
    fill.side = side;
    fill.time = w.time;
    out.trade = std::move(fill);
  }
  return out;
}

std::optional<UserDataUpdate> user_data_update_from(records::futures::UserDataWrapper event) {
  if (auto* order = std::get_if<records::futures::OrderTradeEvent>(&event)) {
    return UserDataUpdate(order_trade_from_wire(order->o));
  }
  if (auto* account = std::get_if<records::futures::AccountUpdateEvent>(&event)) {
    return UserDataUpdate(futures_account(account->update_data));
  }
  if (auto* algo = std::get_if<records::futures::AlgoUpdateEvent>(&event)) {
    return UserDataUpdate(std::move(algo->o));
  }
  return std::nullopt;
}

std::string describe_user_data_update(const UserDataUpdate& update) {
  constexpr std::string_view kStatus[] = {"New", "PartiallyFilled", "Filled", "Canceled"};
  if (const auto* ot = std::get_if<user_data::OrderTrade>(&update)) {
    return fmt::format("OrderTrade {{ symbol: \"{}\", order_id: \"{}\", status: {}, trade: {} }}",
                       ot->order.symbol, ot->order.order_id,
                       kStatus[static_cast<std::size_t>(ot->order.status)],
                       ot->trade ? "Some" : "None");
  }
  if (const auto* acc = std::get_if<user_data::Account>(&update)) {
    return fmt::format("Account {{ balance: {} entries, position: {} entries }}",
                       acc->balances.size(), acc->positions.size());
  }
  if (const auto* algo = std::get_if<user_data::Algo>(&update)) {
    return fmt::format("Algo {{ algo_id: \"{}\", symbol: \"{}\", status: \"{}\" }}", algo->aid,
                       algo->s, algo->X);
  }
  const auto& oco = std::get<user_data::OcoStatus>(update);
  return fmt::format(
      "OcoStatus {{ order_list_id: {}, symbol: \"{}\", list_status_type: \"{}\", legs: {} }}",
      oco.order_list_id, oco.symbol, oco.list_status_type, oco.orders.size());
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
    auto wire = read<records::OrderUpdate>(*body);
    if (!wire) return std::unexpected(std::move(wire.error()));
    return std::optional<UserDataUpdate>(order_trade_from_wire(*wire));
  }
  if (e == "outboundAccountPosition") {
    auto wire = read<records::AccountUpdate>(*msg);
    if (!wire) return std::unexpected(std::move(wire.error()));
    return std::optional<UserDataUpdate>(spot_update(std::move(*wire)));
  }
  if (e == "ACCOUNT_UPDATE") {
    auto wire = read<records::futures::AccountUpdateEvent>(*msg);
    if (!wire) return std::unexpected(std::move(wire.error()));
    return std::optional<UserDataUpdate>(futures_account(wire->update_data));
  }
  if (e == "ALGO_UPDATE") {
    auto wire = read<records::futures::AlgoUpdateEvent>(*msg);
    if (!wire) return std::unexpected(std::move(wire.error()));
    return std::optional<UserDataUpdate>(std::move(wire->o));
  }
  if (e == "listStatus") {
    auto wire = read<records::OcoListStatus>(*msg);
    if (!wire) return std::unexpected(std::move(wire.error()));
    return std::optional<UserDataUpdate>(std::move(*wire));
  }
  return std::optional<UserDataUpdate>{};
}

UserDataUpdate spot_update(::vantrell::exchanges::binance::SpotUserDataItem item) {
  if (auto* order = std::get_if<records::OrderUpdate>(&item)) return order_trade_from_wire(*order);
  if (auto* update = std::get_if<records::AccountUpdate>(&item)) {
    user_data::Account account;
    for (const auto& b : update->balances) {
      account.balances.push_back(
          account::Balance{b.asset, normalized(b.free), normalized(b.locked)});
    }
    return account;
  }
  return std::move(std::get<records::OcoListStatus>(item));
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

bool is_terminal_algo_status(std::string_view s) {
  return s == "CANCELED" || s == "REJECTED" || s == "FINISHED" || s == "EXPIRED" ||
         s == "TRIGGERED";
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
    if (ot->order.order_type) order.order_type = *ot->order.order_type;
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
    const auto& s = algo->X;
    const bool terminal = is_terminal_algo_status(s);
    if (terminal) {
      algo_ids.forget(algo->aid);
    } else {
      algo_ids.remember(algo->aid);
    }
    if (terminal) {
      const std::string id = std::to_string(algo->aid);
      common::remove_account_order(state, algo->s, id);
      VLOG_INFO(kLogTarget, "ALGO_UPDATE: removed from local", kv("algo_id", id), kv("status", s));
    }
    return;
  }
  // OCO list statuses change no account part.
}

}  // namespace vantrell::core::exchanges::binance_api

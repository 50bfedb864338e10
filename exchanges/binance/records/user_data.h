#pragma once
// Binance user-data events: the spot events of the WebSocket API subscription
// ({"event": {...}}) and the futures events of the listen-key stream. The event object's "e"
// chooses the record; any other kind reads as Unknown (and is dropped by the streams).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/records/time_codec.h"

namespace vantrell::exchanges::binance::records {

// An event kind the streams do not read.
struct UnknownEvent {
  friend bool operator==(const UnknownEvent&, const UnknownEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(UnknownEvent, (), ())
inline void serde_record(serde::RecordBuilder<UnknownEvent>& r) {
  r.name("Unknown").shape(serde::Shape::Unit);
}

// An order execution ("executionReport"; also the "o" object of futures order events).
struct OrderUpdate {
  std::optional<std::string> client_order_id;
  DateTime time;
  std::string symbol;
  BinanceSide side = BinanceSide::Buy;
  BinanceOrderType order_type = BinanceOrderType::Limit;
  Decimal qty;
  Decimal last_qty;
  Decimal price;
  Decimal last_price;
  BinanceOrderStatus status = BinanceOrderStatus::New;
  std::uint64_t order_id = 0;
  Decimal filled_qty;
  std::optional<Decimal> realized_pnl;
  std::optional<Decimal> commission;
  std::optional<std::string> commission_asset;
  std::optional<Decimal> stop_price;
  std::optional<bool> reduce_only;
  friend bool operator==(const OrderUpdate&, const OrderUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderUpdate, (),
                      (client_order_id, time, symbol, side, order_type, qty, last_qty, price,
                       last_price, status, order_id, filled_qty, realized_pnl, commission,
                       commission_asset, stop_price, reduce_only))
inline void serde_record(serde::RecordBuilder<OrderUpdate>& r) {
  r.name("OrderUpdate");
  r.field(&OrderUpdate::client_order_id).rename("c");
  r.field(&OrderUpdate::time).rename("T").codec<UnixMillis>();
  r.field(&OrderUpdate::symbol).rename("s");
  r.field(&OrderUpdate::side).rename("S");
  r.field(&OrderUpdate::order_type).rename("o");
  r.field(&OrderUpdate::qty).rename("q");
  r.field(&OrderUpdate::last_qty).rename("l");
  r.field(&OrderUpdate::price).rename("p");
  r.field(&OrderUpdate::last_price).rename("L");
  r.field(&OrderUpdate::status).rename("X");
  r.field(&OrderUpdate::order_id).rename("i");
  r.field(&OrderUpdate::filled_qty).rename("z");
  r.field(&OrderUpdate::realized_pnl).rename("rp");
  r.field(&OrderUpdate::commission).rename("n");
  r.field(&OrderUpdate::commission_asset).rename("N");
  r.field(&OrderUpdate::stop_price).rename("sp");
  r.field(&OrderUpdate::reduce_only).rename("R");
}

// ---- spot ----

struct Balance {
  std::string asset;
  Decimal free;
  Decimal locked;
  friend bool operator==(const Balance&, const Balance&) = default;
};
BOOST_DESCRIBE_STRUCT(Balance, (), (asset, free, locked))
inline void serde_record(serde::RecordBuilder<Balance>& r) {
  r.name("Balance");
  r.field(&Balance::asset).alias("a");
  r.field(&Balance::free).alias("f");
  r.field(&Balance::locked).alias("l");
}

// "outboundAccountPosition"
struct AccountUpdate {
  std::vector<Balance> balances;
  friend bool operator==(const AccountUpdate&, const AccountUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountUpdate, (), (balances))
inline void serde_record(serde::RecordBuilder<AccountUpdate>& r) {
  r.name("AccountUpdate");
  r.field(&AccountUpdate::balances).alias("B");
}

struct OcoListStatusLeg {
  std::string symbol;
  std::uint64_t order_id = 0;
  std::string client_order_id;
  friend bool operator==(const OcoListStatusLeg&, const OcoListStatusLeg&) = default;
};
BOOST_DESCRIBE_STRUCT(OcoListStatusLeg, (), (symbol, order_id, client_order_id))
inline void serde_record(serde::RecordBuilder<OcoListStatusLeg>& r) {
  r.name("OcoListStatusLeg");
  r.field(&OcoListStatusLeg::symbol).rename("s");
  r.field(&OcoListStatusLeg::order_id).rename("i");
  r.field(&OcoListStatusLeg::client_order_id).rename("c");
}

// "listStatus"
struct OcoListStatus {
  std::string symbol;
  std::int64_t order_list_id = 0;
  std::string contingency_type;
  std::string list_status_type;
  std::string list_order_status;
  std::optional<std::string> list_client_order_id;
  std::vector<OcoListStatusLeg> orders;
  friend bool operator==(const OcoListStatus&, const OcoListStatus&) = default;
};
BOOST_DESCRIBE_STRUCT(OcoListStatus, (),
                      (symbol, order_list_id, contingency_type, list_status_type, list_order_status,
                       list_client_order_id, orders))
inline void serde_record(serde::RecordBuilder<OcoListStatus>& r) {
  r.name("OcoListStatus");
  r.field(&OcoListStatus::symbol).rename("s");
  r.field(&OcoListStatus::order_list_id).rename("g");
  r.field(&OcoListStatus::contingency_type).rename("c");
  r.field(&OcoListStatus::list_status_type).rename("l");
  r.field(&OcoListStatus::list_order_status).rename("L");
  r.field(&OcoListStatus::list_client_order_id).rename("C");
  r.field(&OcoListStatus::orders).rename("O").defaulted();
}

struct UserDataWrapper : std::variant<OrderUpdate, AccountUpdate, OcoListStatus, UnknownEvent> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<UserDataWrapper>& v) {
  v.name("UserDataWrapper")
      .internal("e")
      .rename(0, "executionReport")
      .rename(1, "outboundAccountPosition")
      .rename(2, "listStatus")
      .rename(3, "Unknown")
      .catch_all(3);
}

// The frame of the spot user-data subscription.
struct UserDataEvent {
  UserDataWrapper event;
  friend bool operator==(const UserDataEvent&, const UserDataEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(UserDataEvent, (), (event))
inline void serde_record(serde::RecordBuilder<UserDataEvent>& r) {
  r.name("UserDataEvent");
}

// ---- futures ----
namespace futures {

struct BalanceUpdate {
  std::string a;
  Decimal wb;
  Decimal cw;
  Decimal bc;
  friend bool operator==(const BalanceUpdate&, const BalanceUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(BalanceUpdate, (), (a, wb, cw, bc))
inline void serde_record(serde::RecordBuilder<BalanceUpdate>& r) {
  r.name("BalanceUpdate");
}

struct PositionUpdate {
  std::string s;
  Decimal pa;
  Decimal ep;
  std::string ps;  // position side: "BOTH", "LONG" or "SHORT"; empty: BOTH
  friend bool operator==(const PositionUpdate&, const PositionUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionUpdate, (), (s, pa, ep, ps))
inline void serde_record(serde::RecordBuilder<PositionUpdate>& r) {
  r.name("PositionUpdate");
  r.field(&PositionUpdate::ps).defaulted();
}

struct AccountUpdate {
  std::vector<BalanceUpdate> balances;
  std::vector<PositionUpdate> positions;
  friend bool operator==(const AccountUpdate&, const AccountUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountUpdate, (), (balances, positions))
inline void serde_record(serde::RecordBuilder<AccountUpdate>& r) {
  r.name("AccountUpdate");
  r.field(&AccountUpdate::balances).alias("B");
  r.field(&AccountUpdate::positions).alias("P");
}

struct AccountUpdateEvent {
  AccountUpdate update_data;
  friend bool operator==(const AccountUpdateEvent&, const AccountUpdateEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountUpdateEvent, (), (update_data))
inline void serde_record(serde::RecordBuilder<AccountUpdateEvent>& r) {
  r.name("AccountUpdateEvent");
  r.field(&AccountUpdateEvent::update_data).alias("a");
}

struct OrderTradeEvent {
  OrderUpdate o;
  friend bool operator==(const OrderTradeEvent&, const OrderTradeEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderTradeEvent, (), (o))
inline void serde_record(serde::RecordBuilder<OrderTradeEvent>& r) {
  r.name("OrderTradeEvent");
}

// One conditional (algo) order; side, type and status stay Binance's texts.
struct AlgoOrderUpdate {
  std::optional<std::string> caid;
  std::uint64_t aid = 0;
  std::string s;
  std::string S;
  std::string o;
  std::string X;
  std::optional<Decimal> tp;
  std::optional<Decimal> p;
  std::optional<Decimal> q;
  std::optional<bool> R;
  std::optional<bool> cp;
  friend bool operator==(const AlgoOrderUpdate&, const AlgoOrderUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(AlgoOrderUpdate, (), (caid, aid, s, S, o, X, tp, p, q, R, cp))
inline void serde_record(serde::RecordBuilder<AlgoOrderUpdate>& r) {
  r.name("AlgoOrderUpdate");
}

struct AlgoUpdateEvent {
  AlgoOrderUpdate o;
  friend bool operator==(const AlgoUpdateEvent&, const AlgoUpdateEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(AlgoUpdateEvent, (), (o))
inline void serde_record(serde::RecordBuilder<AlgoUpdateEvent>& r) {
  r.name("AlgoUpdateEvent");
}

// "listenKeyExpired": the key is no longer valid and no further event comes on this
// connection, although it stays open (its other keys are not read).
struct ListenKeyExpiredEvent {
  friend bool operator==(const ListenKeyExpiredEvent&, const ListenKeyExpiredEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(ListenKeyExpiredEvent, (), ())
inline void serde_record(serde::RecordBuilder<ListenKeyExpiredEvent>& r) {
  r.name("ListenKeyExpiredEvent");
}

struct UserDataWrapper : std::variant<AccountUpdateEvent, OrderTradeEvent, AlgoUpdateEvent,
                                      UnknownEvent, ListenKeyExpiredEvent> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<UserDataWrapper>& v) {
  v.name("UserDataWrapper")
      .internal("e")
      .rename(0, "ACCOUNT_UPDATE")
      .rename(1, "ORDER_TRADE_UPDATE")
      .rename(2, "ALGO_UPDATE")
      .rename(3, "Unknown")
      .rename(4, "listenKeyExpired")
      .catch_all(3);
}

}  // namespace futures

}  // namespace vantrell::exchanges::binance::records

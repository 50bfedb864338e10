#pragma once
// BingX private user-data streams (spot and perpetual swaps): the event envelope, its
// dispatch by the event name "e", and the records each name selects. A frame that is not a
// listed event, or whose record fails to read, gives no event.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/json_value.h"
#include "exchanges/bingx/records/market.h"

namespace vantrell::exchanges::bingx::records {

struct ListenKeyExpired {
  friend bool operator==(const ListenKeyExpired&, const ListenKeyExpired&) = default;
};

namespace spot {

struct BalanceItem {
  std::string a;
  Decimal f, l;
  friend bool operator==(const BalanceItem&, const BalanceItem&) = default;
};
BOOST_DESCRIBE_STRUCT(BalanceItem, (), (a, f, l))
inline void serde_record(serde::RecordBuilder<BalanceItem>& r) {
  r.name("BalanceItem").all_defaulted();
  r.field(&BalanceItem::a).alias("asset").required();
  r.field(&BalanceItem::f).alias("free");
  r.field(&BalanceItem::l).alias("locked");
  decimal_fields(r, &BalanceItem::f, &BalanceItem::l);
}

struct BalanceUpdate {
  std::int64_t E = 0;
  std::int64_t u = 0;
  std::vector<BalanceItem> B;
  friend bool operator==(const BalanceUpdate&, const BalanceUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(BalanceUpdate, (), (E, u, B))
inline void serde_record(serde::RecordBuilder<BalanceUpdate>& r) {
  r.name("BalanceUpdate").all_defaulted();
  r.field(&BalanceUpdate::B).alias("balances");
}

struct OrderUpdate {
  std::int64_t E = 0;
  std::string s, c, S, o, f;
  Decimal q, p, l, z, L;
  std::string X, x;
  std::int64_t i = 0, t = 0;
  Decimal n;
  std::string N;
  std::int64_t T = 0;
  bool m = false;
  friend bool operator==(const OrderUpdate&, const OrderUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderUpdate, (), (E, s, c, S, o, f, q, p, l, z, L, X, x, i, t, n, N, T, m))
inline void serde_record(serde::RecordBuilder<OrderUpdate>& r) {
  r.name("OrderUpdate").all_defaulted();
  r.field(&OrderUpdate::c).alias("clientOrderID");
  decimal_fields(r, &OrderUpdate::q, &OrderUpdate::p, &OrderUpdate::l, &OrderUpdate::z,
                 &OrderUpdate::L, &OrderUpdate::n);
}

}  // namespace spot

namespace futures {

struct BalanceItem {
  std::string a;
  Decimal wb, cw, bc;
  friend bool operator==(const BalanceItem&, const BalanceItem&) = default;
};
BOOST_DESCRIBE_STRUCT(BalanceItem, (), (a, wb, cw, bc))
inline void serde_record(serde::RecordBuilder<BalanceItem>& r) {
  r.name("BalanceItem").all_defaulted();
  r.field(&BalanceItem::a).alias("asset").required();
  r.field(&BalanceItem::wb).alias("walletBalance");
  r.field(&BalanceItem::cw).alias("crossWallet");
  r.field(&BalanceItem::bc).alias("balanceChange");
  decimal_fields(r, &BalanceItem::wb, &BalanceItem::cw, &BalanceItem::bc);
}

struct PositionItem {
  std::string s;
  Decimal pa, ep, cr, up;
  std::string mt;
  Decimal iw;
  std::string ps;
  friend bool operator==(const PositionItem&, const PositionItem&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionItem, (), (s, pa, ep, cr, up, mt, iw, ps))
inline void serde_record(serde::RecordBuilder<PositionItem>& r) {
  r.name("PositionItem").all_defaulted();
  r.field(&PositionItem::pa).alias("positionAmt");
  r.field(&PositionItem::ep).alias("entryPrice");
  r.field(&PositionItem::cr).alias("accumulatedRealized");
  r.field(&PositionItem::up).alias("unrealizedProfit");
  r.field(&PositionItem::mt).alias("marginType");
  r.field(&PositionItem::iw).alias("isolatedWallet");
  r.field(&PositionItem::ps).alias("positionSide");
  decimal_fields(r, &PositionItem::pa, &PositionItem::ep, &PositionItem::cr, &PositionItem::up,
                 &PositionItem::iw);
}

struct AccountInner {
  std::string m;
  std::vector<BalanceItem> B;
  std::vector<PositionItem> P;
  friend bool operator==(const AccountInner&, const AccountInner&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountInner, (), (m, B, P))
inline void serde_record(serde::RecordBuilder<AccountInner>& r) {
  r.name("AccountInner").all_defaulted();
}

struct AccountFrame {
  std::int64_t E = 0;
  std::int64_t T = 0;
  AccountInner a;
  friend bool operator==(const AccountFrame&, const AccountFrame&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountFrame, (), (E, T, a))
inline void serde_record(serde::RecordBuilder<AccountFrame>& r) {
  r.name("AccountFrame").all_defaulted();
  r.field(&AccountFrame::a).required();
}

struct OrderUpdate {
  std::string s, c, S, o, f, ps;
  Decimal q, p, ap, sp, l, z, L;
  std::string X, x;
  std::int64_t i = 0, t = 0;
  Decimal n;
  std::string N;
  Decimal rp;
  std::int64_t T = 0;
  bool m = false;
  bool R = false;
  friend bool operator==(const OrderUpdate&, const OrderUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderUpdate, (),
                      (s, c, S, o, f, ps, q, p, ap, sp, l, z, L, X, x, i, t, n, N, rp, T, m, R))
inline void serde_record(serde::RecordBuilder<OrderUpdate>& r) {
  r.name("OrderUpdate").all_defaulted();
  r.field(&OrderUpdate::c).alias("clientOrderID");
  decimal_fields(r, &OrderUpdate::q, &OrderUpdate::p, &OrderUpdate::ap, &OrderUpdate::sp,
                 &OrderUpdate::l, &OrderUpdate::z, &OrderUpdate::L, &OrderUpdate::n,
                 &OrderUpdate::rp);
}

struct OrderTradeFrame {
  OrderUpdate o;
  friend bool operator==(const OrderTradeFrame&, const OrderTradeFrame&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderTradeFrame, (), (o))
inline void serde_record(serde::RecordBuilder<OrderTradeFrame>& r) {
  r.name("OrderTradeFrame");
}

}  // namespace futures

using SpotPrivateEvent = std::variant<spot::BalanceUpdate, spot::OrderUpdate, ListenKeyExpired>;

struct AccountUpdate {
  futures::AccountFrame frame;
  friend bool operator==(const AccountUpdate&, const AccountUpdate&) = default;
};
struct OrderTradeUpdate {
  futures::OrderTradeFrame frame;
  friend bool operator==(const OrderTradeUpdate&, const OrderTradeUpdate&) = default;
};
using FuturesPrivateEvent = std::variant<AccountUpdate, OrderTradeUpdate, ListenKeyExpired>;

std::expected<futures::AccountFrame, SerdeError> read_account_frame(const JsonValue& frame);
std::expected<futures::OrderTradeFrame, SerdeError> read_order_trade_frame(const JsonValue& frame);

// The dispatch of one frame text by its "e"; nothing for any frame that is not a listed
// event or whose record fails (the reading error is dropped).
std::optional<SpotPrivateEvent> read_spot_private_event(std::string_view text);
std::optional<FuturesPrivateEvent> read_futures_private_event(std::string_view text);

inline constexpr std::string_view kSpotPrivateTarget = "bingx::spot::ws::private";
inline constexpr std::string_view kFuturesPrivateTarget = "bingx::futures::ws::private";

// The same, writing one debug event "unmapped private frame" (field `text`: the frame,
// shortened to a few hundred bytes) when the frame yields nothing.
std::optional<SpotPrivateEvent> read_spot_private_frame(std::string_view text);
std::optional<FuturesPrivateEvent> read_futures_private_frame(std::string_view text);

}  // namespace vantrell::exchanges::bingx::records

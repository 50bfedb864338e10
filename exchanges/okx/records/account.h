#pragma once
// OKX account records: balances, positions, fills, open orders, algo orders, leverage and
// bills, read from REST replies and from the private WebSocket's pushes alike. Decimals come
// as text only: "decimal" fields read the empty text as zero, optional ones read null and the
// empty text as absent.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::okx::records {

// One currency of the account ("account" channel and /api/v5/account/balance).
struct BalanceDetail {
  std::string ccy;
  Decimal eq;
  Decimal avail_bal;
  Decimal frozen_bal;
  friend bool operator==(const BalanceDetail&, const BalanceDetail&) = default;
};
BOOST_DESCRIBE_STRUCT(BalanceDetail, (), (ccy, eq, avail_bal, frozen_bal))
inline void serde_record(serde::RecordBuilder<BalanceDetail>& r) {
  r.name("BalanceDetail").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&BalanceDetail::ccy).required();
  r.field(&BalanceDetail::eq).codec<serde::DecimalTextOrZero>();
  r.field(&BalanceDetail::avail_bal).codec<serde::DecimalTextOrZero>();
  r.field(&BalanceDetail::frozen_bal).codec<serde::DecimalTextOrZero>();
}

// /api/v5/account/balance element and the "account" push.
struct AccountBalance {
  std::optional<Decimal> total_eq;
  std::vector<BalanceDetail> details;
  std::string u_time;
};
BOOST_DESCRIBE_STRUCT(AccountBalance, (), (total_eq, details, u_time))
inline void serde_record(serde::RecordBuilder<AccountBalance>& r) {
  r.name("AccountBalance").rename_all(serde::RenameRule::Camel);
  r.field(&AccountBalance::total_eq).codec<serde::OptionalDecimalText>().defaulted();
  r.field(&AccountBalance::u_time).defaulted();
}

// /api/v5/account/positions element and the "positions" push.
struct PositionRecord {
  std::string inst_id;
  std::string inst_type;
  Decimal pos;
  std::optional<Decimal> avg_px;
  std::optional<Decimal> upl;
  std::string pos_side;
  std::string mgn_mode;
  std::optional<Decimal> lever;
  std::optional<Decimal> mark_px;
  std::string u_time;
};
BOOST_DESCRIBE_STRUCT(PositionRecord, (),
                      (inst_id, inst_type, pos, avg_px, upl, pos_side, mgn_mode, lever, mark_px,
                       u_time))
inline void serde_record(serde::RecordBuilder<PositionRecord>& r) {
  r.name("PositionEvent").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&PositionRecord::inst_id).required();
  r.field(&PositionRecord::pos).codec<serde::DecimalTextOrZero>();
  r.field(&PositionRecord::avg_px).codec<serde::OptionalDecimalText>();
  r.field(&PositionRecord::upl).codec<serde::OptionalDecimalText>();
  r.field(&PositionRecord::lever).codec<serde::OptionalDecimalText>();
  r.field(&PositionRecord::mark_px).codec<serde::OptionalDecimalText>();
}

// One fill: /api/v5/trade/fills and /api/v5/trade/fills-history.
struct AccountTrade {
  std::string inst_id;
  std::string ord_id;
  std::string trade_id;
  std::string bill_id;
  std::string side;
  std::string exec_type;
  Decimal fill_px;
  Decimal fill_sz;
  std::optional<Decimal> fill_pnl;
  std::optional<Decimal> fee;
  std::string fee_ccy;
  std::string ts;
};
BOOST_DESCRIBE_STRUCT(AccountTrade, (),
                      (inst_id, ord_id, trade_id, bill_id, side, exec_type, fill_px, fill_sz,
                       fill_pnl, fee, fee_ccy, ts))
inline void serde_record(serde::RecordBuilder<AccountTrade>& r) {
  r.name("AccountTrade").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&AccountTrade::inst_id).required();
  r.field(&AccountTrade::ord_id).required();
  r.field(&AccountTrade::side).required();
  r.field(&AccountTrade::fill_px).codec<serde::DecimalTextOrZero>().required();
  r.field(&AccountTrade::fill_sz).codec<serde::DecimalTextOrZero>().required();
  r.field(&AccountTrade::fill_pnl).codec<serde::OptionalDecimalText>();
  r.field(&AccountTrade::fee).codec<serde::OptionalDecimalText>();
}

// One regular order: /api/v5/trade/orders-pending and the "orders" push (which adds the
// latest fill's fields).
struct OrderRecord {
  std::string inst_id;
  std::string inst_type;
  std::string ord_id;
  std::string cl_ord_id;
  std::string side;
  std::string ord_type;
  std::string state;
  std::optional<Decimal> px;
  Decimal sz;
  Decimal acc_fill_sz;
  std::optional<Decimal> avg_px;
  std::optional<Decimal> fill_px;
  Decimal fill_sz;
  std::optional<Decimal> fill_pnl;
  std::optional<Decimal> fill_fee;
  std::string fill_fee_ccy;
  std::string exec_type;
  std::string trade_id;
  std::string reduce_only;
  std::string c_time;
  std::string u_time;
  std::string fill_time;
};
BOOST_DESCRIBE_STRUCT(OrderRecord, (),
                      (inst_id, inst_type, ord_id, cl_ord_id, side, ord_type, state, px, sz,
                       acc_fill_sz, avg_px, fill_px, fill_sz, fill_pnl, fill_fee, fill_fee_ccy,
                       exec_type, trade_id, reduce_only, c_time, u_time, fill_time))
inline void serde_record(serde::RecordBuilder<OrderRecord>& r) {
  r.name("OrderEvent").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&OrderRecord::inst_id).required();
  r.field(&OrderRecord::ord_id).required();
  r.field(&OrderRecord::px).codec<serde::OptionalDecimalText>();
  r.field(&OrderRecord::sz).codec<serde::DecimalTextOrZero>();
  r.field(&OrderRecord::acc_fill_sz).codec<serde::DecimalTextOrZero>();
  r.field(&OrderRecord::avg_px).codec<serde::OptionalDecimalText>();
  r.field(&OrderRecord::fill_px).codec<serde::OptionalDecimalText>();
  r.field(&OrderRecord::fill_sz).codec<serde::DecimalTextOrZero>();
  r.field(&OrderRecord::fill_pnl).codec<serde::OptionalDecimalText>();
  r.field(&OrderRecord::fill_fee).codec<serde::OptionalDecimalText>();
}

// One algo order (conditional, oco, trigger, move_order_stop): the "orders-algo" push and
// /api/v5/trade/orders-algo-pending.
struct AlgoOrderEvent {
  std::string inst_id;
  std::string inst_type;
  std::string algo_id;
  std::string algo_cl_ord_id;
  std::string ord_type;
  std::string state;
  std::string side;
  std::string pos_side;
  std::optional<Decimal> sz;
  std::optional<Decimal> trigger_px;
  std::string trigger_px_type;
  std::optional<Decimal> ord_px;
  std::optional<Decimal> tp_trigger_px;
  std::optional<Decimal> tp_ord_px;
  std::string tp_trigger_px_type;
  std::optional<Decimal> sl_trigger_px;
  std::optional<Decimal> sl_ord_px;
  std::string sl_trigger_px_type;
  std::optional<Decimal> callback_ratio;
  std::optional<Decimal> callback_spread;
  std::optional<Decimal> active_px;
  std::optional<Decimal> move_trigger_px;
  std::optional<Decimal> actual_px;
  std::optional<Decimal> actual_sz;
  std::string actual_side;
  std::string ord_id;
  std::string c_time;
  std::string u_time;
};
BOOST_DESCRIBE_STRUCT(AlgoOrderEvent, (),
                      (inst_id, inst_type, algo_id, algo_cl_ord_id, ord_type, state, side, pos_side,
                       sz, trigger_px, trigger_px_type, ord_px, tp_trigger_px, tp_ord_px,
                       tp_trigger_px_type, sl_trigger_px, sl_ord_px, sl_trigger_px_type,
                       callback_ratio, callback_spread, active_px, move_trigger_px, actual_px,
                       actual_sz, actual_side, ord_id, c_time, u_time))
inline void serde_record(serde::RecordBuilder<AlgoOrderEvent>& r) {
  r.name("AlgoOrderEvent").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&AlgoOrderEvent::inst_id).required();
  r.field(&AlgoOrderEvent::sz).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::trigger_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::ord_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::tp_trigger_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::tp_ord_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::sl_trigger_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::sl_ord_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::callback_ratio).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::callback_spread).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::active_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::move_trigger_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::actual_px).codec<serde::OptionalDecimalText>();
  r.field(&AlgoOrderEvent::actual_sz).codec<serde::OptionalDecimalText>();
}

// The body of /api/v5/trade/order-algo: absent fields are left out, decimals written as text.
struct AlgoOrderRequest {
  std::string inst_id;
  std::string td_mode;
  std::string side;
  std::string ord_type;
  std::optional<Decimal> sz;
  std::optional<std::string> ccy;
  std::optional<std::string> pos_side;
  std::optional<std::string> tgt_ccy;
  std::optional<std::string> algo_cl_ord_id;
  std::optional<bool> reduce_only;
  std::optional<bool> close_fraction_all;
  std::optional<Decimal> close_fraction;
  std::optional<Decimal> trigger_px;
  std::optional<Decimal> order_px;
  std::optional<std::string> trigger_px_type;
  std::optional<Decimal> tp_trigger_px;
  std::optional<Decimal> tp_ord_px;
  std::optional<std::string> tp_trigger_px_type;
  std::optional<Decimal> sl_trigger_px;
  std::optional<Decimal> sl_ord_px;
  std::optional<std::string> sl_trigger_px_type;
  std::optional<Decimal> callback_ratio;
  std::optional<Decimal> callback_spread;
  std::optional<Decimal> active_px;
};
BOOST_DESCRIBE_STRUCT(AlgoOrderRequest, (),
                      (inst_id, td_mode, side, ord_type, sz, ccy, pos_side, tgt_ccy,
                       algo_cl_ord_id, reduce_only, close_fraction_all, close_fraction, trigger_px,
                       order_px, trigger_px_type, tp_trigger_px, tp_ord_px, tp_trigger_px_type,
                       sl_trigger_px, sl_ord_px, sl_trigger_px_type, callback_ratio,
                       callback_spread, active_px))
void serde_record(serde::RecordBuilder<AlgoOrderRequest>& r);

// One element of the /api/v5/trade/cancel-algos body.
struct CancelAlgoItem {
  std::string algo_id;
  std::string inst_id;
};
BOOST_DESCRIBE_STRUCT(CancelAlgoItem, (), (algo_id, inst_id))
inline void serde_record(serde::RecordBuilder<CancelAlgoItem>& r) {
  r.name("CancelAlgoItem").rename_all(serde::RenameRule::Camel);
}

// The per-item answer of order-algo and cancel-algos: sCode "0" is success.
struct AlgoOrderAck {
  std::string algo_id;
  std::string algo_cl_ord_id;
  std::string s_code;
  std::string s_msg;
};
BOOST_DESCRIBE_STRUCT(AlgoOrderAck, (), (algo_id, algo_cl_ord_id, s_code, s_msg))
inline void serde_record(serde::RecordBuilder<AlgoOrderAck>& r) {
  r.name("AlgoOrderAck").rename_all(serde::RenameRule::Camel).all_defaulted();
}

// The body of /api/v5/account/set-leverage.
struct SetLeverageRequest {
  std::string inst_id;
  std::string lever;
  std::string mgn_mode;
  std::optional<std::string> pos_side;
};
BOOST_DESCRIBE_STRUCT(SetLeverageRequest, (), (inst_id, lever, mgn_mode, pos_side))
inline void serde_record(serde::RecordBuilder<SetLeverageRequest>& r) {
  r.name("SetLeverageRequest").rename_all(serde::RenameRule::Camel);
  r.field(&SetLeverageRequest::pos_side).omit_if_absent();
}

// /api/v5/account/leverage-info and the set-leverage answer.
struct LeverageInfo {
  std::string inst_id;
  std::string lever;
  std::string mgn_mode;
  std::string pos_side;
};
BOOST_DESCRIBE_STRUCT(LeverageInfo, (), (inst_id, lever, mgn_mode, pos_side))
inline void serde_record(serde::RecordBuilder<LeverageInfo>& r) {
  r.name("LeverageInfo").rename_all(serde::RenameRule::Camel).all_defaulted();
}

// /api/v5/account/bills element (funding fees are type "8").
struct BillEntry {
  std::string bill_id;
  std::string inst_id;
  std::string ccy;
  Decimal bal_chg;
  Decimal pnl;
  std::string type;
  std::string sub_type;
  std::string ts;
};
BOOST_DESCRIBE_STRUCT(BillEntry, (), (bill_id, inst_id, ccy, bal_chg, pnl, type, sub_type, ts))
inline void serde_record(serde::RecordBuilder<BillEntry>& r) {
  r.name("BillEntry").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&BillEntry::bal_chg).codec<serde::DecimalTextOrZero>();
  r.field(&BillEntry::pnl).codec<serde::DecimalTextOrZero>();
}

}  // namespace vantrell::exchanges::okx::records

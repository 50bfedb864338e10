#pragma once
// OKX WebSocket records (API v5): the message envelope of public and private connections, the
// book and trade pushes, the command frames "order"/"cancel-order" with their reply items, and
// the subscribe argument.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"
#include "exchanges/okx/records/market.h"

namespace vantrell::exchanges::okx::records {

// The channel and instrument of a push or an acknowledgement.
struct Arg {
  std::string channel;
  std::string inst_id;
  std::string inst_type;
};
BOOST_DESCRIBE_STRUCT(Arg, (), (channel, inst_id, inst_type))
inline void serde_record(serde::RecordBuilder<Arg>& r) {
  r.name("Arg").rename_all(serde::RenameRule::Camel);
  r.field(&Arg::inst_id).defaulted();
  r.field(&Arg::inst_type).defaulted();
}

// Every text frame of a connection: an event ("login", "subscribe", "error", ...), a push
// (`arg` and `data`) or a command reply (`id`, `op`, `code`, `msg`, `data`).
struct WsEnvelope {
  std::optional<std::string> event;
  std::optional<Arg> arg;
  std::optional<std::string> action;
  std::optional<std::string> code;
  std::optional<std::string> msg;
  std::optional<std::string> op;
  std::optional<std::string> id;
  std::optional<std::string> conn_id;
  JsonValue data;
};
BOOST_DESCRIBE_STRUCT(WsEnvelope, (), (event, arg, action, code, msg, op, id, conn_id, data))
inline void serde_record(serde::RecordBuilder<WsEnvelope>& r) {
  r.name("Envelope").rename_all(serde::RenameRule::Camel).all_defaulted();
}

// One element of a book push: both sides' rows, the time, the checksum and OKX's sequence ids
// (`prevSeqId` -1 on a snapshot; an update with no change repeats its `seqId`).
struct BooksData {
  std::vector<LevelRow> asks;
  std::vector<LevelRow> bids;
  std::string ts;
  std::optional<std::int64_t> checksum;
  std::optional<std::int64_t> seq_id;
  std::optional<std::int64_t> prev_seq_id;
};
BOOST_DESCRIBE_STRUCT(BooksData, (), (asks, bids, ts, checksum, seq_id, prev_seq_id))
inline void serde_record(serde::RecordBuilder<BooksData>& r) {
  r.name("BooksData").rename_all(serde::RenameRule::Camel);
  r.field(&BooksData::checksum).defaulted();
  r.field(&BooksData::seq_id).defaulted();
  r.field(&BooksData::prev_seq_id).defaulted();
}

// One trade of a "trades" push.
struct TradeData {
  std::string inst_id;
  std::string trade_id;
  std::string side;
  Decimal px;
  Decimal sz;
  std::string ts;
};
BOOST_DESCRIBE_STRUCT(TradeData, (), (inst_id, trade_id, side, px, sz, ts))
inline void serde_record(serde::RecordBuilder<TradeData>& r) {
  r.name("TradeData").rename_all(serde::RenameRule::Camel);
  r.field(&TradeData::inst_id).defaulted();
  r.field(&TradeData::px).codec<serde::DecimalTextOrZero>();
  r.field(&TradeData::sz).codec<serde::DecimalTextOrZero>();
}

// One item of a command reply's `data`.
struct TradeResponseItem {
  std::string ord_id;
  std::string cl_ord_id;
  std::string algo_id;
  std::string algo_cl_ord_id;
  std::string s_code;
  std::string s_msg;
};
BOOST_DESCRIBE_STRUCT(TradeResponseItem, (),
                      (ord_id, cl_ord_id, algo_id, algo_cl_ord_id, s_code, s_msg))
inline void serde_record(serde::RecordBuilder<TradeResponseItem>& r) {
  r.name("TradeResponseItem").rename_all(serde::RenameRule::Camel).all_defaulted();
}

// The args object of "order". Members are declared in ascending byte order of their names,
// so the frame is written in that order; absent ones are left out.
struct WsOrderRequest {
  std::optional<std::string> ccy;
  std::optional<std::string> cl_ord_id;
  std::string inst_id;
  std::optional<std::string> inst_id_code;
  std::string ord_type;  // "limit", "market", "post_only", "ioc", "fok"
  std::optional<std::string> pos_side;
  std::optional<Decimal> px;
  std::optional<bool> reduce_only;
  std::string side;  // "buy" or "sell"
  Decimal sz;
  std::string td_mode;  // "cash", "isolated", "cross"
  std::optional<std::string> tgt_ccy;
  friend bool operator==(const WsOrderRequest&, const WsOrderRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(WsOrderRequest, (),
                      (ccy, cl_ord_id, inst_id, inst_id_code, ord_type, pos_side, px, reduce_only,
                       side, sz, td_mode, tgt_ccy))
void serde_record(serde::RecordBuilder<WsOrderRequest>& r);

// The args object of "cancel-order", also in byte order.
struct WsCancelRequest {
  std::optional<std::string> cl_ord_id;
  std::string inst_id;
  std::optional<std::string> inst_id_code;
  std::optional<std::string> ord_id;
  friend bool operator==(const WsCancelRequest&, const WsCancelRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(WsCancelRequest, (), (cl_ord_id, inst_id, inst_id_code, ord_id))
void serde_record(serde::RecordBuilder<WsCancelRequest>& r);

// One subscription of a subscribe or unsubscribe frame.
struct SubscribeArg {
  std::string channel;
  std::optional<std::string> inst_id;
  std::optional<std::string> inst_type;
  std::optional<std::string> algo_ord_type;
  friend bool operator==(const SubscribeArg&, const SubscribeArg&) = default;
};
BOOST_DESCRIBE_STRUCT(SubscribeArg, (), (channel, inst_id, inst_type, algo_ord_type))
inline void serde_record(serde::RecordBuilder<SubscribeArg>& r) {
  r.name("SubscribeArg").rename_all(serde::RenameRule::Camel);
  r.field(&SubscribeArg::inst_id).omit_if_absent();
  r.field(&SubscribeArg::inst_type).omit_if_absent();
  r.field(&SubscribeArg::algo_ord_type).omit_if_absent();
}

}  // namespace vantrell::exchanges::okx::records

#pragma once
// Bybit's WebSocket records: the one command frame (WsRequest), the message union every text
// frame is read into (WsResponse<Data>: the endpoint's data record, else an operation reply,
// else any JSON value), the public topics' data, the trade endpoint's replies and the private
// topics.
//
//   auto msg = from_json<WsResponse<PublicDataExt>>(frame);
//   if (auto* data = std::get_if<PublicDataExt>(&msg->value)) ...
#include <cstdint>
#include <expected>
#include <string_view>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "exchanges/bybit/records/account.h"
#include "exchanges/bybit/records/codecs.h"
#include "exchanges/bybit/records/market.h"

namespace vantrell::exchanges::bybit::records {

enum class RequestOp : std::uint8_t { Subscribe, Unsubscribe, Auth, Ping, OrderCreate, OrderCancel };
BOOST_DESCRIBE_ENUM(RequestOp, Subscribe, Unsubscribe, Auth, Ping, OrderCreate, OrderCancel)
inline void serde_record(serde::EnumBuilder<RequestOp>& e) {
  e.name("RequestOp")
      .rename_all(serde::RenameRule::Lower)
      .rename(RequestOp::OrderCreate, "order.create")
      .rename(RequestOp::OrderCancel, "order.cancel");
}

// The header of a trade command.
struct RequestHeader {
  std::string timestamp;
  std::string recv_window;
  friend bool operator==(const RequestHeader&, const RequestHeader&) = default;
};
BOOST_DESCRIBE_STRUCT(RequestHeader, (), (timestamp, recv_window))
inline void serde_record(serde::RecordBuilder<RequestHeader>& r) {
  r.name("RequestHeader");
  r.field(&RequestHeader::timestamp).rename("X-BAPI-TIMESTAMP");
  r.field(&RequestHeader::recv_window).rename("X-BAPI-RECV-WINDOW");
}

// The command frame of every endpoint, written compact in this key order; absent parts are
// left out ({"op":"ping"}).
struct WsRequest {
  std::optional<std::string> req_id;
  std::optional<RequestHeader> header;
  RequestOp op = RequestOp::Ping;
  std::vector<JsonValue> args;
  friend bool operator==(const WsRequest&, const WsRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(WsRequest, (), (req_id, header, op, args))
inline void serde_record(serde::RecordBuilder<WsRequest>& r) {
  r.name("WsRequest").rename_all(serde::RenameRule::Camel);
  r.field(&WsRequest::req_id).skip_if_empty();
  r.field(&WsRequest::header).skip_if_empty();
  r.field(&WsRequest::args).defaulted().skip_if_empty();
}

// A command with these texts as its arguments (no request id, no header).
WsRequest new_request(RequestOp op, const std::vector<std::string>& args);
// {"op":"ping"}.
WsRequest ping_request();
// The frame's compact JSON text.
std::string write_request(const WsRequest& request);

enum class OperationOp : std::uint8_t { Ping, Pong, Auth, Subscribe, Unsubscribe };
BOOST_DESCRIBE_ENUM(OperationOp, Ping, Pong, Auth, Subscribe, Unsubscribe)
inline void serde_record(serde::EnumBuilder<OperationOp>& e) {
  e.name("OperationOp").rename_all(serde::RenameRule::Lower);
}

// The reply to a command, known by its `op`; success and message are kept for the login and
// subscription checks.
// The public and private endpoints answer {"success":..,"ret_msg":..}, the trade endpoint
// {"retCode":..,"retMsg":..}.
struct Operation {
  OperationOp op = OperationOp::Pong;
  std::optional<bool> success;
  std::optional<std::string> ret_msg;
  std::optional<std::uint32_t> ret_code;
  friend bool operator==(const Operation&, const Operation&) = default;
  // A login or subscription the endpoint accepted.
  bool accepted() const { return success.value_or(ret_code && *ret_code == 0); }
};
BOOST_DESCRIBE_STRUCT(Operation, (), (op, success, ret_msg, ret_code))
inline void serde_record(serde::RecordBuilder<Operation>& r) {
  r.name("Operation").rename_all(serde::RenameRule::Camel);
  r.field(&Operation::ret_msg).rename("ret_msg").alias("retMsg");
}

enum class MessageType : std::uint8_t { Snapshot, Delta };
BOOST_DESCRIBE_ENUM(MessageType, Snapshot, Delta)
inline void serde_record(serde::EnumBuilder<MessageType>& e) {
  e.name("MessageType").rename_all(serde::RenameRule::Lower);
}

// One public trade of the "publicTrade." topic.
struct Trade {
  DateTime T;
  std::string s;
  Side S = Side::Buy;
  Decimal p;
  Decimal v;
  friend bool operator==(const Trade&, const Trade&) = default;
};
BOOST_DESCRIBE_STRUCT(Trade, (), (T, s, S, p, v))
inline void serde_record(serde::RecordBuilder<Trade>& r) {
  r.name("Trade");
  r.field(&Trade::T).codec<UnixMillis>();
}

// One candle of the "kline." topic (distinct from the REST Kline). `confirm` tells a closed
// candle; absent reads as open.
struct WsKline {
  DateTime start;
  DateTime end;
  Decimal open;
  Decimal close;
  Decimal high;
  Decimal low;
  Decimal volume;
  Decimal turnover;
  bool confirm = false;
  friend bool operator==(const WsKline&, const WsKline&) = default;
};
BOOST_DESCRIBE_STRUCT(WsKline, (), (start, end, open, close, high, low, volume, turnover, confirm))
inline void serde_record(serde::RecordBuilder<WsKline>& r) {
  r.name("Kline");
  r.field(&WsKline::start).codec<UnixMillis>();
  r.field(&WsKline::end).codec<UnixMillis>();
  r.field(&WsKline::confirm).defaulted();
}

struct PublicData : std::variant<OrderBook, std::vector<Trade>, std::vector<WsKline>, Ticker> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<PublicData>& v) {
  v.name("PublicData").untagged();
}

// One data message of the public endpoint; the topic is kept for the streams that share a
// connection.
struct PublicDataExt {
  std::string topic;
  MessageType type = MessageType::Snapshot;
  PublicData data;
  DateTime ts;
  friend bool operator==(const PublicDataExt&, const PublicDataExt&) = default;
};
BOOST_DESCRIBE_STRUCT(PublicDataExt, (), (topic, type, data, ts))
inline void serde_record(serde::RecordBuilder<PublicDataExt>& r) {
  r.name("PublicDataExt");
  r.field(&PublicDataExt::topic).defaulted();
  r.field(&PublicDataExt::ts).codec<UnixMillis>();
}

enum class TradeOp : std::uint8_t { OrderCreate, OrderCancel };
BOOST_DESCRIBE_ENUM(TradeOp, OrderCreate, OrderCancel)
inline void serde_record(serde::EnumBuilder<TradeOp>& e) {
  e.name("TradeOp")
      .rename(TradeOp::OrderCreate, "order.create")
      .rename(TradeOp::OrderCancel, "order.cancel");
}

struct OrderData {
  std::string order_id;
  friend bool operator==(const OrderData&, const OrderData&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderData, (), (order_id))
inline void serde_record(serde::RecordBuilder<OrderData>& r) {
  r.name("OrderData").rename_all(serde::RenameRule::Camel);
}

struct EmptyData {
  friend bool operator==(const EmptyData&, const EmptyData&) = default;
};
BOOST_DESCRIBE_STRUCT(EmptyData, (), ())
inline void serde_record(serde::RecordBuilder<EmptyData>& r) {
  r.name("EmptyData");
}

struct TradeData : std::variant<OrderData, EmptyData> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<TradeData>& v) {
  v.name("TradeData").untagged();
}

// The trade endpoint's reply to one command.
struct TradeResponse {
  std::optional<std::string> req_id;
  std::uint32_t ret_code = 0;
  std::string ret_msg;
  TradeOp op = TradeOp::OrderCreate;
  TradeData data;
  friend bool operator==(const TradeResponse&, const TradeResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(TradeResponse, (), (req_id, ret_code, ret_msg, op, data))
inline void serde_record(serde::RecordBuilder<TradeResponse>& r) {
  r.name("TradeResponse").rename_all(serde::RenameRule::Camel);
}

// One private message: `topic` names the list in `data` (either order).
struct PrivateData : std::variant<std::vector<Position>, std::vector<Execution>,
                                  std::vector<AccountOrder>, std::vector<Balances>> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<PrivateData>& v) {
  v.name("PrivateData")
      .adjacent("topic", "data")
      .rename(0, "position")
      .rename(1, "execution")
      .rename(2, "order")
      .rename(3, "wallet");
}

// The depth topic's frame read straight from its text (no buffered content tree): the hot
// path of the public endpoint's reader, which falls back to the union for anything else.
struct DepthFrame {
  std::string topic;
  MessageType type = MessageType::Snapshot;
  OrderBook data;
  DateTime ts;
};
BOOST_DESCRIBE_STRUCT(DepthFrame, (), (topic, type, data, ts))
inline void serde_record(serde::RecordBuilder<DepthFrame>& r) {
  r.name("DepthFrame");
  r.field(&DepthFrame::topic).defaulted();
  r.field(&DepthFrame::ts).codec<UnixMillis>();
}

// Every text frame of an endpoint: its data record, an operation reply, or any JSON value.
template <class Data>
struct WsResponse : std::variant<Data, Operation, JsonValue> {
  using std::variant<Data, Operation, JsonValue>::variant;
};
template <class Data>
void serde_record(serde::VariantBuilder<WsResponse<Data>>& v) {
  v.name("WsResponse").untagged();
}

// A public frame: a depth frame straight from its text when it is one, else the union (the
// same value either way).
std::expected<WsResponse<PublicDataExt>, SerdeError> read_public_frame(std::string_view text);

}  // namespace vantrell::exchanges::bybit::records

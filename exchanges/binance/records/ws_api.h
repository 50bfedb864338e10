#pragma once
// Replies of Binance's WebSocket endpoints: the answer to a stream (un)subscription and the
// WebSocket API's replies, both `WsResponse`; the order reply inside a WebSocket API result.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/serde/codec.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/records/market.h"

namespace vantrell::exchanges::binance::records {

// Binance's error object: {"code": .., "msg": ..} or [code, msg].
struct ServerResponse {
  std::int64_t code = 0;
  std::string msg;
  friend bool operator==(const ServerResponse&, const ServerResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(ServerResponse, (), (code, msg))
inline void serde_record(serde::RecordBuilder<ServerResponse>& r) {
  r.name("ServerResponse");
}

// "{code}. Msg: {msg}", the text of the connector's Binance error case.
std::string server_error_text(const ServerResponse& error);

// The payload of a reply: "result" (any JSON value, null included) or "error".
struct ResponseResult {
  JsonValue value;
  friend bool operator==(const ResponseResult&, const ResponseResult&) = default;
};
using ResponsePayload = std::variant<ResponseResult, ServerResponse>;

// A reply: {"id": text|null, "status": integer|null, then "result" or "error"}. The first of
// "result"/"error" in the text decides; other keys are ignored. A numeric id makes the frame
// no reply.
struct WsResponse {
  std::optional<std::string> id;
  std::optional<std::uint64_t> status;
  ResponsePayload payload;
  friend bool operator==(const WsResponse&, const WsResponse&) = default;
};
const serde::Codec& serde_codec(const WsResponse*);

// The order reply inside a WebSocket API result.
struct OrderResponse {
  std::string symbol;
  std::uint64_t order_id = 0;
  BinanceOrderStatus status = BinanceOrderStatus::New;
  friend bool operator==(const OrderResponse&, const OrderResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderResponse, (), (symbol, order_id, status))
inline void serde_record(serde::RecordBuilder<OrderResponse>& r) {
  r.name("OrderResponse");
  r.field(&OrderResponse::order_id).rename("orderId");
}

// A market stream frame: data first, then a reply.
struct MarketWsMessage : std::variant<PublicData, WsResponse> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<MarketWsMessage>& v) {
  v.name("WsMessage").untagged();
}

}  // namespace vantrell::exchanges::binance::records

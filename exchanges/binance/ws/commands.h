#pragma once
// Binance WebSocket commands: the SUBSCRIBE/UNSUBSCRIBE command of the market streams and the
// WebSocket API's requests with their signing.
//
// A WebSocket API request is {"id": text, "method": wire name, "params": object}; the params
// of a signed request carry "apiKey", "timestamp" and "signature", the HMAC-SHA256 (API
// secret as key) of the params sorted by key and written "k=v&k=v" (texts as they are,
// numbers and booleans as JSON writes them, arrays and objects as nothing, nulls and any
// previous "signature" left out).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/channel.h"
#include "base/serde/json_value.h"

namespace vantrell::exchanges::binance {

// ---- market streams ----

enum class StreamMethod : std::uint8_t { Subscribe, Unsubscribe };

struct BinanceStreamCommand {
  StreamMethod method = StreamMethod::Subscribe;
  std::vector<std::string> params;  // stream names, e.g. "btcusdt@depth@100ms"
  std::optional<std::uint64_t> id;  // written as null when absent
};
// {"method":"SUBSCRIBE","params":[...],"id":null}
std::string write_stream_command(const BinanceStreamCommand& command);

// ---- WebSocket API ----

enum class WsApiMethod : std::uint8_t {
  UserDataStreamSubscribeSignature,
  UserDataStreamPing,
  Ping,
  OrderPlace,
  OrderCancel,
  OpenOrdersCancelAll,
  OrderStatus,
};
std::string_view ws_api_method_name(WsApiMethod method);

struct WsApiRequest {
  std::string id;
  WsApiMethod method = WsApiMethod::Ping;
  JsonValue params;  // an object in every request built here
};

// {"id":..,"method":..,"params":..}; params keep their keys sorted.
JsonValue ws_api_request_to_json(const WsApiRequest& request);
std::string write_ws_api_request(const WsApiRequest& request);

// {"id":"ping","method":"ping","params":{}}: the connection's keep-alive, unsigned.
WsApiRequest ws_api_ping_request();
// The futures user-data keep-alive: a fresh UUID id, params {"apiKey": key}, unsigned.
WsApiRequest user_data_stream_ping_request(std::string_view api_key);

struct SignedParams {
  std::string api_key;
  std::string signature;  // 64 lower-case hex digits
  std::int64_t timestamp = 0;
};

// The text that is signed (see above).
std::string ws_api_signing_text(const JsonValue& params, std::string_view api_key,
                                std::int64_t timestamp);
SignedParams sign_ws_api_params(const JsonValue& params, std::string_view api_key,
                                std::string_view api_secret, std::int64_t timestamp);
// {"apiKey":..,"signature":..,"timestamp":..}
JsonValue signed_params_json(const SignedParams& signed_params);
// The request with the signing fields merged into its params (replacing entries of the same
// names); params that are no object become the signing fields alone.
WsApiRequest sign_ws_api_request(WsApiRequest request, std::string_view api_key,
                                 std::string_view api_secret, std::int64_t timestamp);

// The spot user-data subscription: a fresh UUID id and no parameters of its own; signed (key
// and timestamp only) as it leaves the WebSocket API queue.
WsApiRequest user_data_subscribe_request();

// Queues an unsigned "openOrders.cancelAll" for the symbol (fresh UUID id) on the account's
// order-command channel without waiting; a closed channel hands the command back.
std::expected<void, SendError<WsApiRequest>> queue_cancel_all(const Sender<WsApiRequest>& commands,
                                                              std::string_view symbol);

}  // namespace vantrell::exchanges::binance

#include "exchanges/binance/ws/commands.h"

#include <algorithm>
#include <utility>

#include "base/crypto/uuid.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/serde.h"
#include "exchanges/exchange-core/rest/signed_query.h"

namespace vantrell::exchanges::binance {

std::string write_stream_command(const BinanceStreamCommand& command) {
  std::string out = "{\"method\":";
  out += command.method == StreamMethod::Subscribe ? "\"SUBSCRIBE\"" : "\"UNSUBSCRIBE\"";
  out += ",\"params\":[";
  for (std::size_t i = 0; i < command.params.size(); ++i) {
    if (i) out.push_back(',');
    out += to_json(command.params[i]);
  }
  out += "],\"id\":";
  out += command.id ? std::to_string(*command.id) : std::string("null");
  out += "}";
  return out;
}

std::string_view ws_api_method_name(WsApiMethod method) {
  switch (method) {
    case WsApiMethod::UserDataStreamSubscribeSignature:
      return "userDataStream.subscribe.signature";
    case WsApiMethod::UserDataStreamPing:
      return "userDataStream.ping";
    case WsApiMethod::Ping:
      return "ping";
    case WsApiMethod::OrderPlace:
      return "order.place";
    case WsApiMethod::OrderCancel:
      return "order.cancel";
    case WsApiMethod::OpenOrdersCancelAll:
      return "openOrders.cancelAll";
    case WsApiMethod::OrderStatus:
      return "order.status";
  }
  return "ping";
}

JsonValue ws_api_request_to_json(const WsApiRequest& request) {
  std::vector<std::pair<std::string, JsonValue>> members;
  members.emplace_back("id", JsonValue::string(request.id));
  members.emplace_back("method",
                       JsonValue::string(std::string(ws_api_method_name(request.method))));
  members.emplace_back("params", request.params);
  return JsonValue::object(std::move(members));
}

std::string write_ws_api_request(const WsApiRequest& request) {
  // The keys "id" < "method" < "params" are already in wire order.
  return to_json(ws_api_request_to_json(request));
}

WsApiRequest ws_api_ping_request() {
  return WsApiRequest{"ping", WsApiMethod::Ping, JsonValue::object({})};
}

WsApiRequest user_data_stream_ping_request(std::string_view api_key) {
  std::vector<std::pair<std::string, JsonValue>> params;
  params.emplace_back("apiKey", JsonValue::string(std::string(api_key)));
  return WsApiRequest{Uuid::new_v4().to_string(), WsApiMethod::UserDataStreamPing,
                      JsonValue::object(std::move(params))};
}

std::string ws_api_signing_text(const JsonValue& params, std::string_view api_key,
                                std::int64_t timestamp) {
  std::vector<std::pair<std::string, JsonValue>> entries;
  if (params.is_object()) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (params.items()[i].is_null()) continue;
      const std::string& key = params.keys()[i];
      // The signature itself is never signed over (a request signed twice stays valid).
      if (key == "apiKey" || key == "timestamp" || key == "signature") continue;
      entries.emplace_back(key, params.items()[i]);
    }
  }
  entries.emplace_back("apiKey", JsonValue::string(std::string(api_key)));
  entries.emplace_back("timestamp", JsonValue::integer(timestamp));
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  for (const auto& [key, value] : entries) {
    if (!text.empty()) text.push_back('&');
    text += key;
    text.push_back('=');
    if (value.is_string()) {
      text += value.as_string();
    } else if (value.is_number() || value.is_bool()) {
      text += to_json(value);
    }
  }
  return text;
}

SignedParams sign_ws_api_params(const JsonValue& params, std::string_view api_key,
                                std::string_view api_secret, std::int64_t timestamp) {
  std::string text = ws_api_signing_text(params, api_key, timestamp);
  return SignedParams{std::string(api_key), exchange_core::hmac_sha256_hex(api_secret, text),
                      timestamp};
}

JsonValue signed_params_json(const SignedParams& s) {
  std::vector<std::pair<std::string, JsonValue>> members;
  members.emplace_back("apiKey", JsonValue::string(s.api_key));
  members.emplace_back("signature", JsonValue::string(s.signature));
  members.emplace_back("timestamp", JsonValue::integer(s.timestamp));
  return JsonValue::object(std::move(members));
}

WsApiRequest sign_ws_api_request(WsApiRequest request, std::string_view api_key,
                                 std::string_view api_secret, std::int64_t timestamp) {
  SignedParams s = sign_ws_api_params(request.params, api_key, api_secret, timestamp);
  if (!request.params.is_object()) {
    request.params = signed_params_json(s);
    return request;
  }
  std::vector<std::pair<std::string, JsonValue>> members;
  for (std::size_t i = 0; i < request.params.size(); ++i) {
    const std::string& key = request.params.keys()[i];
    if (key == "apiKey" || key == "timestamp" || key == "signature") continue;
    members.emplace_back(key, request.params.items()[i]);
  }
  members.emplace_back("apiKey", JsonValue::string(s.api_key));
  members.emplace_back("timestamp", JsonValue::integer(s.timestamp));
  members.emplace_back("signature", JsonValue::string(s.signature));
  request.params = JsonValue::object(std::move(members));
  return request;
}

WsApiRequest user_data_subscribe_request() {
  return WsApiRequest{Uuid::new_v4().to_string(), WsApiMethod::UserDataStreamSubscribeSignature,
                      JsonValue::object({})};
}

std::expected<void, SendError<WsApiRequest>> queue_cancel_all(const Sender<WsApiRequest>& commands,
                                                              std::string_view symbol) {
  std::vector<std::pair<std::string, JsonValue>> params;
  params.emplace_back("symbol", JsonValue::string(std::string(symbol)));
  return commands.send(WsApiRequest{Uuid::new_v4().to_string(), WsApiMethod::OpenOrdersCancelAll,
                                    JsonValue::object(std::move(params))});
}

}  // namespace vantrell::exchanges::binance

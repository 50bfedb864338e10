#include "exchanges/bybit/records/ws.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::bybit::records {

WsRequest new_request(RequestOp op, const std::vector<std::string>& args) {
  WsRequest r;
  r.op = op;
  r.args.reserve(args.size());
  for (const auto& a : args) r.args.push_back(JsonValue::string(a));
  return r;
}

WsRequest ping_request() {
  WsRequest r;
  r.op = RequestOp::Ping;
  return r;
}

std::string write_request(const WsRequest& request) { return to_json(request); }

}  // namespace vantrell::exchanges::bybit::records

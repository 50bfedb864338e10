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

std::expected<WsResponse<PublicDataExt>, SerdeError> read_public_frame(std::string_view text) {
  // Only a frame that names a depth topic is tried on the direct road.
  if (text.find("\"orderbook.") != std::string_view::npos) {
    if (auto frame = from_json<DepthFrame>(text)) {
      PublicDataExt ext;
      ext.topic = std::move(frame->topic);
      ext.type = frame->type;
      ext.data = PublicData(std::move(frame->data));
      ext.ts = frame->ts;
      return WsResponse<PublicDataExt>(std::move(ext));
    }
  }
  return from_json<WsResponse<PublicDataExt>>(text);
}

}  // namespace vantrell::exchanges::bybit::records

#pragma once
// The market streams' frame reader. Depth updates take the shared hot reader
// (exchange_core::DepthFrameReader: simdjson on-demand straight into the record's decimals);
// every other frame, and any depth frame that reader declines, is read by the generic records
// exactly as read_public_data reads it. One reader per connection: it keeps its buffers
// between frames and is not shared between threads.
#include <expected>
#include <string_view>

#include "base/serde/error.h"
#include "exchanges/binance/records/market.h"
#include "exchanges/binance/records/ws_api.h"
#include "exchanges/exchange-core/depth/depth_frame.h"

namespace vantrell::exchanges::binance::records {

class MarketFrameReader {
 public:
  MarketFrameReader();

  std::expected<PublicData, SerdeError> read_public_data(std::string_view text);
  std::expected<MarketWsMessage, SerdeError> read_message(std::string_view text);

 private:
  // True when `text` is a depth update the hot reader takes, read into `out`.
  bool read_depth(std::string_view text, OrderBookUpdate& out);

  exchange_core::DepthFrameReader depth_;
  exchange_core::DepthFrameHeader head_;
};

}  // namespace vantrell::exchanges::binance::records

#pragma once
// The market streams' frame reader. Depth updates and aggregated trades take the shared hot
// readers (exchange_core::DepthFrameReader and TradeFrameReader: simdjson on-demand straight
// into the record's decimals); every other frame, and any frame those readers decline, is
// read by the generic records exactly as read_public_data reads it. One reader per connection: it keeps its buffers
// between frames and is not shared between threads.
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "base/serde/error.h"
#include "exchanges/binance/records/market.h"
#include "exchanges/binance/records/ws_api.h"
#include "exchanges/exchange-core/depth/depth_frame.h"
#include "exchanges/exchange-core/trades/trade_frame.h"

namespace vantrell::exchanges::binance::records {

class MarketFrameReader {
 public:
  MarketFrameReader();

  std::expected<PublicData, SerdeError> read_public_data(std::string_view text);
  std::expected<MarketWsMessage, SerdeError> read_message(std::string_view text);
  // Takes back a record its owner is done with: a depth update's level lists are kept for the
  // next one (a steady stream then allocates no lists).
  void recycle(PublicData&& data);

 private:
  // True when `text` is a depth update the hot reader takes, read into `out`.
  bool read_depth(std::string_view text, OrderBookUpdate& out);
  // True when `text` is an aggregated trade the hot reader takes, read into `out`.
  bool read_agg_trade(std::string_view text, MarketAggTrade& out);
  // The hot record of `text`, if one of the hot readers takes it.
  std::optional<PublicData> read_hot(std::string_view text);

  exchange_core::DepthFrameReader depth_;
  exchange_core::DepthFrameHeader head_;
  exchange_core::TradeFrameReader trades_;
  exchange_core::TradeFrame trade_;
  std::vector<Order> spare_bids_;
  std::vector<Order> spare_asks_;
};

}  // namespace vantrell::exchanges::binance::records

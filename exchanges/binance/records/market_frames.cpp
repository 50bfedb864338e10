#include "exchanges/binance/records/market_frames.h"

#include <cstdint>
#include <limits>

#include "base/serde/serde.h"

namespace vantrell::exchanges::binance::records {

namespace {

exchange_core::DepthFrameKeys depth_keys() {
  exchange_core::DepthFrameKeys keys;
  keys.event = "depthUpdate";
  keys.skipped_numbers = {"T"};  // futures: the transaction time
  return keys;
}

}  // namespace

MarketFrameReader::MarketFrameReader() : depth_(depth_keys()) {}

bool MarketFrameReader::read_depth(std::string_view text, OrderBookUpdate& out) {
  if (!depth_.read(text, head_, exchange_core::level_sink(out.bids),
                   exchange_core::level_sink(out.asks))) {
    return false;
  }
  out.event_time.reset();
  if (head_.event_time) {
    // The event time as the record's codec reads it; past the date range the generic reader
    // gives its own error.
    if (*head_.event_time > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return false;
    }
    auto t = DateTime::from_timestamp_millis(static_cast<std::int64_t>(*head_.event_time));
    if (!t) return false;
    out.event_time = *t;
  }
  out.symbol = head_.symbol;
  out.first_update_id = head_.first_id;
  out.final_update_id = head_.last_id;
  out.previous_final_update_id = head_.prev_last_id;
  return true;
}

std::expected<PublicData, SerdeError> MarketFrameReader::read_public_data(std::string_view text) {
  OrderBookUpdate update;
  if (read_depth(text, update)) return PublicData(std::move(update));
  return records::read_public_data(text);
}

std::expected<MarketWsMessage, SerdeError> MarketFrameReader::read_message(std::string_view text) {
  OrderBookUpdate update;
  if (read_depth(text, update)) return MarketWsMessage(PublicData(std::move(update)));
  return from_json<MarketWsMessage>(text);
}

}  // namespace vantrell::exchanges::binance::records

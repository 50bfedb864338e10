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

exchange_core::TradeFrameKeys agg_trade_keys() {
  exchange_core::TradeFrameKeys keys;
  keys.event = "aggTrade";
  keys.ids = {"f", "l"};
  keys.skipped_numbers = {"E", "a"};  // the event time, the aggregate's own id
  keys.skipped_bools = {"M"};         // spot: the best-match flag
  keys.skipped_strings = {"nq"};      // futures: the quantity without retail price orders
  return keys;
}

// The stream's own key order starts every aggregated trade with this; a frame in another
// order still reads, through the depth reader's decline and the generic records.
constexpr std::string_view kAggTradeStart = R"({"e":"aggTrade")";

std::optional<DateTime> millis_time(std::uint64_t millis) {
  // As the record's codec reads it; past the date range the generic reader gives its error.
  if (millis > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  return DateTime::from_timestamp_millis(static_cast<std::int64_t>(millis));
}

}  // namespace

MarketFrameReader::MarketFrameReader() : depth_(depth_keys()), trades_(agg_trade_keys()) {}

bool MarketFrameReader::read_depth(std::string_view text, OrderBookUpdate& out) {
  if (!depth_.read(text, head_, exchange_core::level_sink(out.bids),
                   exchange_core::level_sink(out.asks))) {
    return false;
  }
  out.event_time.reset();
  if (head_.event_time) {
    auto t = millis_time(*head_.event_time);
    if (!t) return false;
    out.event_time = *t;
  }
  out.symbol = head_.symbol;
  out.first_update_id = head_.first_id;
  out.final_update_id = head_.last_id;
  out.previous_final_update_id = head_.prev_last_id;
  return true;
}

bool MarketFrameReader::read_agg_trade(std::string_view text, MarketAggTrade& out) {
  if (!trades_.read(text, trade_)) return false;
  auto t = millis_time(trade_.time);
  if (!t) return false;
  out.time = *t;
  out.symbol = trade_.symbol;
  out.price = trade_.price;
  out.qty = trade_.qty;
  out.buyer_is_maker = trade_.buyer_is_maker;
  out.first_trade_id = trade_.ids[0];
  out.last_trade_id = trade_.ids[1];
  return true;
}

std::optional<PublicData> MarketFrameReader::read_hot(std::string_view text) {
  if (text.starts_with(kAggTradeStart)) {
    MarketAggTrade trade;
    if (read_agg_trade(text, trade)) return PublicData(std::move(trade));
    return std::nullopt;
  }
  OrderBookUpdate update;
  update.bids = std::move(spare_bids_);
  update.asks = std::move(spare_asks_);
  if (read_depth(text, update)) return PublicData(std::move(update));
  spare_bids_ = std::move(update.bids);
  spare_asks_ = std::move(update.asks);
  return std::nullopt;
}

void MarketFrameReader::recycle(PublicData&& data) {
  auto* update = std::get_if<OrderBookUpdate>(&data);
  if (!update) return;
  if (update->bids.capacity() > spare_bids_.capacity()) spare_bids_ = std::move(update->bids);
  if (update->asks.capacity() > spare_asks_.capacity()) spare_asks_ = std::move(update->asks);
}

std::expected<PublicData, SerdeError> MarketFrameReader::read_public_data(std::string_view text) {
  if (auto hot = read_hot(text)) return std::move(*hot);
  return records::read_public_data(text);
}

std::expected<MarketWsMessage, SerdeError> MarketFrameReader::read_message(std::string_view text) {
  if (auto hot = read_hot(text)) return MarketWsMessage(std::move(*hot));
  return from_json<MarketWsMessage>(text);
}

}  // namespace vantrell::exchanges::binance::records

#pragma once
// Bitrue spot and futures market stream records, the channel names they come under, and the
// two frame decoders.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/integer.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::bitrue::records {

struct PriceQty {
  Decimal price;
  Decimal qty;
  friend bool operator==(const PriceQty&, const PriceQty&) = default;
};

// A list of levels [[price, qty, ...], ...]: both by the strict decimal rule, items after
// the second read and dropped.
class PriceQtyLevels final : public serde::TypedCodec<std::vector<PriceQty>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& t,
                           std::vector<PriceQty>& out) const override;
  void write_typed(serde::Serializer& s, const std::vector<PriceQty>& v) const override;
};

struct WsDepth {
  std::vector<PriceQty> buys;
  std::vector<PriceQty> asks;
  friend bool operator==(const WsDepth&, const WsDepth&) = default;
};
BOOST_DESCRIBE_STRUCT(WsDepth, (), (buys, asks))
inline void serde_record(serde::RecordBuilder<WsDepth>& r) {
  r.name("WsDepth");
  r.field(&WsDepth::buys).codec<PriceQtyLevels>();
  r.field(&WsDepth::asks).codec<PriceQtyLevels>();
}

struct WsTrade {
  Decimal price;
  Decimal vol;
  std::string side;
  std::int64_t ts = 0;
  friend bool operator==(const WsTrade&, const WsTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(WsTrade, (), (price, vol, side, ts))
inline void serde_record(serde::RecordBuilder<WsTrade>& r) {
  r.name("WsTrade");
  r.field(&WsTrade::price).codec<serde::DecimalStrict>();
  r.field(&WsTrade::vol).codec<serde::DecimalStrict>();
  r.field(&WsTrade::ts).codec<serde::I64StringOrNumber>();
}

struct WsTradeWrapper {
  std::vector<WsTrade> data;
  friend bool operator==(const WsTradeWrapper&, const WsTradeWrapper&) = default;
};
BOOST_DESCRIBE_STRUCT(WsTradeWrapper, (), (data))
inline void serde_record(serde::RecordBuilder<WsTradeWrapper>& r) {
  r.name("WsTradeWrapper");
}

struct WsTicker {
  Decimal high, low, open, close, vol, amount;
  friend bool operator==(const WsTicker&, const WsTicker&) = default;
};
BOOST_DESCRIBE_STRUCT(WsTicker, (), (high, low, open, close, vol, amount))
inline void serde_record(serde::RecordBuilder<WsTicker>& r) {
  r.name("WsTicker");
  r.field(&WsTicker::high).codec<serde::DecimalStrict>();
  r.field(&WsTicker::low).codec<serde::DecimalStrict>();
  r.field(&WsTicker::open).codec<serde::DecimalStrict>();
  r.field(&WsTicker::close).codec<serde::DecimalStrict>();
  r.field(&WsTicker::vol).codec<serde::DecimalStrict>();
  r.field(&WsTicker::amount).codec<serde::DecimalStrict>();
}

// A candle; its decimals never fail (unreadable values are zero).
struct WsKline {
  std::int64_t id = 0;
  Decimal open, high, low, close, vol, amount;
  friend bool operator==(const WsKline&, const WsKline&) = default;
};
BOOST_DESCRIBE_STRUCT(WsKline, (), (id, open, high, low, close, vol, amount))
inline void serde_record(serde::RecordBuilder<WsKline>& r) {
  r.name("WsKline");
  r.field(&WsKline::open).codec<serde::DecimalOrZero>();
  r.field(&WsKline::high).codec<serde::DecimalOrZero>();
  r.field(&WsKline::low).codec<serde::DecimalOrZero>();
  r.field(&WsKline::close).codec<serde::DecimalOrZero>();
  r.field(&WsKline::vol).codec<serde::DecimalOrZero>();
  r.field(&WsKline::amount).codec<serde::DecimalOrZero>();
}

// --- channels -----------------------------------------------------------------------------------

enum class ChannelKind { Depth, Trades, Ticker, Kline };

struct MarketChannel {
  std::string symbol;
  ChannelKind kind = ChannelKind::Depth;
  std::string period;  // Kline only: the exchange's candle width text ("1min")
  friend bool operator==(const MarketChannel&, const MarketChannel&) = default;
};

// "market_" [ "e_" ] symbol "_" one of: "depth_step0", "simple_depth_step0", "trade_ticker",
// "ticker", "kline_" period. Anything else is not a market channel.
std::optional<MarketChannel> parse_market_channel(std::string_view channel);

// --- frames ---------------------------------------------------------------------------------

struct DepthEvent {
  std::string symbol;
  WsDepth depth;
  friend bool operator==(const DepthEvent&, const DepthEvent&) = default;
};
struct TradesEvent {
  std::string symbol;
  std::vector<WsTrade> trades;
  friend bool operator==(const TradesEvent&, const TradesEvent&) = default;
};
struct TickerEvent {
  std::string symbol;
  WsTicker ticker;
  friend bool operator==(const TickerEvent&, const TickerEvent&) = default;
};
struct KlineEvent {
  std::string symbol;
  std::string period;
  WsKline kline;
  friend bool operator==(const KlineEvent&, const KlineEvent&) = default;
};
using WsMarketEvent = std::variant<DepthEvent, TradesEvent, TickerEvent, KlineEvent>;

// The frame envelope: "channel" and "tick", each optional; other members skipped, a member
// given twice refused.
struct Envelope {
  std::optional<std::string> channel;
  std::optional<JsonValue> tick;
};
BOOST_DESCRIBE_STRUCT(Envelope, (), (channel, tick))
inline void serde_record(serde::RecordBuilder<Envelope>& r) {
  r.name("Envelope");
}
std::expected<Envelope, SerdeError> read_bitrue_envelope(std::string_view text);

// Nothing for a frame without channel or tick, or on a channel the stream does not decode;
// the reading error for a payload that does not read. The spot stream decodes order books
// only.
using DecodeResult = std::expected<std::optional<WsMarketEvent>, SerdeError>;
DecodeResult decode_spot_market_frame(const std::optional<std::string>& channel,
                                      const std::optional<JsonValue>& tick);
DecodeResult decode_futures_market_frame(const std::optional<std::string>& channel,
                                         const std::optional<JsonValue>& tick);

}  // namespace vantrell::exchanges::bitrue::records

#pragma once
// OKX public market records: tickers, recent trades, candle rows, the REST order book, funding
// rates and position tiers. Decimals arrive as text; the empty text is zero.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::okx::records {

// /api/v5/market/ticker and /api/v5/market/tickers.
struct Ticker {
  std::string inst_id;
  std::optional<Decimal> last;
  std::optional<Decimal> ask_px;
  std::optional<Decimal> bid_px;
  std::optional<Decimal> open24h;
  std::optional<Decimal> high24h;
  std::optional<Decimal> low24h;
  std::optional<Decimal> vol24h;
  std::optional<Decimal> vol_ccy24h;
  std::string ts;
};
BOOST_DESCRIBE_STRUCT(Ticker, (),
                      (inst_id, last, ask_px, bid_px, open24h, high24h, low24h, vol24h, vol_ccy24h,
                       ts))
inline void serde_record(serde::RecordBuilder<Ticker>& r) {
  r.name("Ticker").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&Ticker::inst_id).required();
  r.field(&Ticker::last).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::ask_px).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::bid_px).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::open24h).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::high24h).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::low24h).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::vol24h).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::vol_ccy24h).codec<serde::OptionalDecimalText>();
}

// /api/v5/market/trades (newest first as OKX sends them).
struct PublicTrade {
  std::string inst_id;
  std::string trade_id;
  Decimal px;
  Decimal sz;
  std::string side;
  std::string ts;
};
BOOST_DESCRIBE_STRUCT(PublicTrade, (), (inst_id, trade_id, px, sz, side, ts))
inline void serde_record(serde::RecordBuilder<PublicTrade>& r) {
  r.name("PublicTrade").rename_all(serde::RenameRule::Camel);
  r.field(&PublicTrade::inst_id).defaulted();
  r.field(&PublicTrade::px).codec<serde::DecimalTextOrZero>();
  r.field(&PublicTrade::sz).codec<serde::DecimalTextOrZero>();
}

// A level row: price and size texts first, further texts ignored.
using LevelRow = std::vector<std::string>;

// /api/v5/market/books: one element with both sides, the time and OKX's sequence id.
struct BookSnapshot {
  std::vector<LevelRow> asks;
  std::vector<LevelRow> bids;
  std::string ts;
  std::optional<std::int64_t> seq_id;
};
BOOST_DESCRIBE_STRUCT(BookSnapshot, (), (asks, bids, ts, seq_id))
inline void serde_record(serde::RecordBuilder<BookSnapshot>& r) {
  r.name("BookSnapshot").rename_all(serde::RenameRule::Camel);
  r.field(&BookSnapshot::ts).defaulted();
  r.field(&BookSnapshot::seq_id).defaulted();
}

// /api/v5/public/funding-rate.
struct FundingRate {
  std::string inst_id;
  Decimal funding_rate;
  std::string next_funding_time;
  std::string funding_time;
};
BOOST_DESCRIBE_STRUCT(FundingRate, (), (inst_id, funding_rate, next_funding_time, funding_time))
inline void serde_record(serde::RecordBuilder<FundingRate>& r) {
  r.name("FundingRate").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&FundingRate::funding_rate).codec<serde::DecimalTextOrZero>();
}

// /api/v5/public/position-tiers.
struct PositionTier {
  std::string tier;
  Decimal max_lever;
  Decimal max_sz;
  Decimal min_sz;
};
BOOST_DESCRIBE_STRUCT(PositionTier, (), (tier, max_lever, max_sz, min_sz))
inline void serde_record(serde::RecordBuilder<PositionTier>& r) {
  r.name("PositionTier").rename_all(serde::RenameRule::Camel).all_defaulted();
  r.field(&PositionTier::max_lever).codec<serde::DecimalTextOrZero>();
  r.field(&PositionTier::max_sz).codec<serde::DecimalTextOrZero>();
  r.field(&PositionTier::min_sz).codec<serde::DecimalTextOrZero>();
}

// A candle row of REST (/market/candles, /market/history-candles) or a push: open time,
// open, high, low, close, volume, (volume in currency), quote volume, confirm flag.
struct CandleRow {
  std::int64_t ts = 0;
  Decimal open;
  Decimal high;
  Decimal low;
  Decimal close;
  Decimal volume;
  Decimal quote_volume;
  bool confirmed = false;
  friend bool operator==(const CandleRow&, const CandleRow&) = default;
};
// At least eight texts; the open time an integer, the prices and volumes decimals (index 6 is
// not read). `confirmed` only when a ninth text is exactly "1". None for a row that does not
// read.
std::optional<CandleRow> read_candle_row(const std::vector<std::string>& row);

// A signed 64-bit integer in decimal ("+" or "-" allowed, nothing else).
std::optional<std::int64_t> parse_i64_text(std::string_view text);

// (price, size) pairs of level rows; the first row without a readable price or size fails the
// whole list with `missing_px` / `missing_sz`.
using Level = std::pair<Decimal, Decimal>;
std::expected<std::vector<Level>, std::string> parse_levels(const std::vector<LevelRow>& rows,
                                                            std::string_view missing_px,
                                                            std::string_view missing_sz);

}  // namespace vantrell::exchanges::okx::records

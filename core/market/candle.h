#pragma once
// Candles: the one candle record every exchange's klines are converted into, and the merges
// that keep a chart's newest candle current from live klines and single trades.
//
// A candle covers the bucket [open_time, next open) where the next open is open_time shifted
// by one period; close_time is the last instant of the bucket (next open minus 1 ms). Live
// input is assigned to buckets by open times, so a candle built with another close-time
// convention still rolls over at the next open.
#include <boost/describe/class.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/market/time_frame.h"

namespace vantrell {
class DebugWriter;
}

namespace vantrell::core::market {

struct Candle {
  DateTime open_time;   // start of the bucket
  DateTime close_time;  // last instant of the bucket
  Decimal open;
  Decimal close;
  Decimal low;
  Decimal high;
  Decimal volume;        // traded quantity in base units
  Decimal quote_volume;  // traded value in the quote currency (0 where the exchange gives none)

  // Candle { open_time: 2024-01-01T10:00:00Z, ..., open: 1.50, ... }
  void debug_fmt(DebugWriter& w) const;

  friend bool operator==(const Candle&, const Candle&) = default;
};
BOOST_DESCRIBE_STRUCT(Candle, (),
                      (open_time, close_time, open, close, low, high, volume, quote_volume))

// One trade as the trade merge reads it (a stream's side field is not needed).
struct CandleTrade {
  DateTime time;
  Decimal price;
  Decimal qty;
};
BOOST_DESCRIBE_STRUCT(CandleTrade, (), (time, price, qty))

// The outcome of a merge.
struct CandleMerge {
  enum class Kind : std::uint8_t {
    Updated,  // the current candle changed in place
    Closed,   // the current candle is a newer one; `completed` holds the finished ones
    Ignored,  // nothing changed: older input, or input dropped as bad
  };
  Kind kind = Kind::Ignored;
  std::vector<Candle> completed;  // Closed only, oldest first; may be empty

  static CandleMerge updated() { return {Kind::Updated, {}}; }
  static CandleMerge ignored() { return {Kind::Ignored, {}}; }
  static CandleMerge closed(std::vector<Candle> completed) {
    return {Kind::Closed, std::move(completed)};
  }
};

// At most this many gap candles are made for one message. A jump past the limit (a bad
// timestamp, a unit mix-up) is logged and the message skipped; a real outage long enough to
// reach it ends in a reconnect, which rebuilds the series from fresh history anyway.
inline constexpr std::size_t kMaxGapCandles = 10'000;

// Merges a live kline into the current candle (always the series' own, with the series' own
// time frame):
// - older open time: Ignored;
// - a later open time: the current candle is completed, one flat gap candle at its close (no
//   volume) is made for every missing period, and the incoming candle becomes current:
//   Closed(completed);
// - the same bucket with a lower volume (the exchange restarted the bucket): the incoming
//   candle replaces the current one whole: Closed with an empty list;
// - otherwise close, high, low, volume and quote volume are taken over: Updated.
// A jump past `max_gap` periods, or a time frame that does not advance, is logged and
// Ignored, leaving the candle as it was.
CandleMerge kline_merge_update(Candle& current, const Candle& incoming, std::uint32_t interval,
                               TimeUnit unit, std::size_t max_gap = kMaxGapCandles);

// Merges one trade into the current candle:
// - before the bucket: Ignored;
// - inside it: close = price, high and low widened, qty and price × qty added to the
//   volumes: Updated;
// - in a later bucket: the current candle is completed, empty periods get flat gap candles
//   at the last close, and the trade's bucket opens with open = high = low = close = price,
//   volume = qty, quote volume = price × qty: Closed(completed).
// Volumes that would overflow, a jump past `max_gap` periods or a time frame that does not
// advance drop the trade with a log line: Ignored.
CandleMerge kline_merge_trade(Candle& current, const CandleTrade& trade, std::uint32_t interval,
                              TimeUnit unit, std::size_t max_gap = kMaxGapCandles);

// ---- converting exchange klines ----------------------------------------------------------

// What an exchange timestamp outside the representable range becomes.
enum class OutOfRangeTime : std::uint8_t {
  UnixEpoch,  // 1970-01-01T00:00:00Z
  Now,        // the current time (utc_now())
};

// Exact conversions of Unix timestamps (milliseconds floor to seconds plus a remainder).
DateTime kline_time_from_millis(std::int64_t millis, OutOfRangeTime fallback);
DateTime kline_time_from_seconds(std::int64_t seconds, OutOfRangeTime fallback);

// The last instant of the bucket that opens at `open_time`: the next open minus 1 ms. Nothing
// when the date range is left.
std::optional<DateTime> candle_close_time(DateTime open_time, TimeFrame tf);

// The fields of one exchange kline, already read from the exchange's layout.
struct KlineFields {
  DateTime open_time;
  Decimal open;
  Decimal high;
  Decimal low;
  Decimal close;
  Decimal volume;
  Decimal quote_volume;  // 0 where the exchange gives none
};

// Adjustments some exchanges need.
struct KlineOptions {
  // Volumes counted in contracts are multiplied by the contract size.
  std::optional<Decimal> contract_size;
  // The exchange gives no quote volume: use volume × close.
  bool quote_volume_from_close = false;
};

// The unified candle of one kline: close_time from candle_close_time(), prices and volumes
// taken over with the options applied. Nothing (logged) when the close time leaves the date
// range or an adjusted volume overflows: the record is dropped, never the program.
std::optional<Candle> candle_from_kline(const KlineFields& kline, TimeFrame tf,
                                        const KlineOptions& options = {});

// Sorts candles by open time, keeping the order of equal ones.
void sort_candles_by_open_time(std::vector<Candle>& candles);
// Candles keyed by open time after a stable sort; of two with the same open time the later
// one in the list stays. The result shape of a history fetch.
std::map<DateTime, Candle> candles_by_open_time(std::vector<Candle> candles);

}  // namespace vantrell::core::market

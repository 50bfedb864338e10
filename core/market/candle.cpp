#include "core/market/candle.h"

#include <algorithm>
#include <utility>

#include "base/debug/debug.h"
#include "base/log/log.h"
#include "base/time/clock.h"
#include "base/time/time_delta.h"

namespace vantrell::core::market {
namespace {

constexpr const char* kLogTarget = "vantrell_core::market::candle";

constexpr TimeDelta kOneMilli = TimeDelta::milliseconds(1);

void warn_bad_time_frame(const DateTime& at, std::uint32_t interval, TimeUnit unit) {
  VLOG_WARN(kLogTarget, "Candle input skipped: time frame does not advance",
            kv_display("time_frame", TimeFrame{unit, interval}.to_string()),
            kv_display("at", at.to_rfc3339()));
}

void warn_range_exceeded(const DateTime& at, std::uint32_t interval, TimeUnit unit) {
  VLOG_WARN(kLogTarget, "Candle input skipped: date range exceeded",
            kv_display("time_frame", TimeFrame{unit, interval}.to_string()),
            kv_display("at", at.to_rfc3339()));
}

void warn_gap_too_long(const DateTime& from, const DateTime& to, std::uint32_t interval,
                       TimeUnit unit, std::size_t max_gap) {
  VLOG_WARN(kLogTarget, "Candle input skipped: jump past the gap limit",
            kv_display("time_frame", TimeFrame{unit, interval}.to_string()),
            kv_display("from", from.to_rfc3339()), kv_display("to", to.to_rfc3339()),
            kv("limit", static_cast<std::uint64_t>(max_gap)));
}

// Whether the buckets between the one at `from` and `to` plainly number more than `max_gap`,
// judged without stepping (fixed-length units only; month frames are counted while stepping).
// It never refuses what the stepping loop would accept.
bool gap_obviously_too_long(const DateTime& from, const DateTime& to, std::uint32_t interval,
                            TimeUnit unit, std::size_t max_gap) {
  const auto secs = TimeFrame{unit, interval}.fixed_seconds();
  if (!secs || *secs <= 0) return false;
  const Int128 span = (to - from).total_nanos();
  const Int128 period = static_cast<Int128>(*secs) * TimeDelta::kNanosPerSecond;
  return span / period - 1 > static_cast<Int128>(max_gap);
}

// The open time of the bucket after the one opening at `open`; nothing (logged) when the
// range is left or the time frame does not move forward.
std::optional<DateTime> next_open_of(const DateTime& open, std::uint32_t interval, TimeUnit unit) {
  auto next = checked_timeframe_shift(open, interval, unit);
  if (!next) {
    warn_range_exceeded(open, interval, unit);
    return std::nullopt;
  }
  if (*next <= open) {
    warn_bad_time_frame(open, interval, unit);
    return std::nullopt;
  }
  return next;
}

Candle flat_candle(const DateTime& open, const DateTime& close, const Decimal& price) {
  Candle c;
  c.open_time = open;
  c.close_time = close;
  c.open = c.high = c.low = c.close = price;
  c.volume = Decimal();
  c.quote_volume = Decimal();
  return c;
}

// Where a rollover stops.
enum class Target : std::uint8_t {
  BucketOpen,  // an incoming candle's open time: every bucket opening before it is a gap
  Instant,     // a trade's time: every bucket that ends before it is a gap
};

// Completes `current` and makes the flat gap candles (at the last close, no volume) of the
// buckets without input up to `target`. `completed` then holds the old candle and the gaps,
// and `next_open` is the open of the bucket after the last of them, the one `target` falls
// into. The caller's candle is not touched, so a refused rollover changes nothing.
struct Rollover {
  std::vector<Candle> completed;
  DateTime next_open;
};

std::optional<Rollover> roll_over_to(const Candle& current, const DateTime& first_next_open,
                                     const DateTime& target, Target kind, std::uint32_t interval,
                                     TimeUnit unit, std::size_t max_gap) {
  if (gap_obviously_too_long(current.open_time, target, interval, unit, max_gap)) {
    warn_gap_too_long(current.open_time, target, interval, unit, max_gap);
    return std::nullopt;
  }
  Rollover r;
  Candle last = current;
  r.next_open = first_next_open;
  std::size_t gaps = 0;
  while (r.next_open < target) {
    auto after = next_open_of(r.next_open, interval, unit);
    if (!after) return std::nullopt;
    if (kind == Target::Instant && target < *after) break;  // the trade's own bucket
    if (gaps == max_gap) {
      warn_gap_too_long(current.open_time, target, interval, unit, max_gap);
      return std::nullopt;
    }
    Candle gap = flat_candle(r.next_open, *after - kOneMilli, last.close);
    r.completed.push_back(std::move(last));
    last = std::move(gap);
    r.next_open = *after;
    ++gaps;
  }
  r.completed.push_back(std::move(last));
  return r;
}

}  // namespace

void Candle::debug_fmt(DebugWriter& w) const {
  const auto t = [](const DateTime& v) { return v.to_rfc3339(); };
  const auto d = [](const Decimal& v) { return v.to_string(); };
  const std::string open_time_text = t(open_time), close_time_text = t(close_time);
  const std::string o = d(open), c = d(close), l = d(low), h = d(high), v = d(volume),
                    q = d(quote_volume);
  w.debug_struct("Candle")
      .field("open_time", DebugRaw{open_time_text})
      .field("close_time", DebugRaw{close_time_text})
      .field("open", DebugRaw{o})
      .field("close", DebugRaw{c})
      .field("low", DebugRaw{l})
      .field("high", DebugRaw{h})
      .field("volume", DebugRaw{v})
      .field("quote_volume", DebugRaw{q})
      .finish();
}

CandleMerge kline_merge_update(Candle& current, const Candle& incoming, std::uint32_t interval,
                               TimeUnit unit, std::size_t max_gap) {
  if (incoming.open_time < current.open_time) return CandleMerge::ignored();

  if (current.open_time < incoming.open_time) {
    // A later bucket, whatever close-time convention the candles follow.
    auto next_open = next_open_of(current.open_time, interval, unit);
    if (!next_open) return CandleMerge::ignored();
    auto r = roll_over_to(current, *next_open, incoming.open_time, Target::BucketOpen, interval,
                          unit, max_gap);
    if (!r) return CandleMerge::ignored();
    current = incoming;
    return CandleMerge::closed(std::move(r->completed));
  }

  if (incoming.volume < current.volume) {
    // The exchange restarted the bucket: take its candle whole.
    current = incoming;
    return CandleMerge::closed({});
  }

  current.close = incoming.close;
  current.high = incoming.high;
  current.low = incoming.low;
  current.volume = incoming.volume;
  current.quote_volume = incoming.quote_volume;
  return CandleMerge::updated();
}

CandleMerge kline_merge_trade(Candle& current, const CandleTrade& trade, std::uint32_t interval,
                              TimeUnit unit, std::size_t max_gap) {
  if (trade.time < current.open_time) return CandleMerge::ignored();

  auto next_open = next_open_of(current.open_time, interval, unit);
  if (!next_open) return CandleMerge::ignored();

  auto value = trade.price.checked_mul(trade.qty);
  if (!value) {
    VLOG_WARN(kLogTarget, "Trade skipped: price × qty overflowed",
              kv_display("price", trade.price.to_string()),
              kv_display("qty", trade.qty.to_string()));
    return CandleMerge::ignored();
  }

  if (trade.time < *next_open) {
    auto volume = current.volume.checked_add(trade.qty);
    auto quote_volume = current.quote_volume.checked_add(*value);
    if (!volume || !quote_volume) {
      VLOG_WARN(kLogTarget, "Trade skipped: candle volume overflowed",
                kv_display("price", trade.price.to_string()),
                kv_display("qty", trade.qty.to_string()));
      return CandleMerge::ignored();
    }
    current.close = trade.price;
    if (trade.price > current.high) {
      current.high = trade.price;
    } else if (trade.price < current.low) {
      current.low = trade.price;
    }
    current.volume = *volume;
    current.quote_volume = *quote_volume;
    return CandleMerge::updated();
  }

  // The trade opens a later bucket.
  auto r = roll_over_to(current, *next_open, trade.time, Target::Instant, interval, unit, max_gap);
  if (!r) return CandleMerge::ignored();
  auto after = next_open_of(r->next_open, interval, unit);
  if (!after) return CandleMerge::ignored();
  Candle fresh = flat_candle(r->next_open, *after - kOneMilli, trade.price);
  fresh.volume = trade.qty;
  fresh.quote_volume = *value;
  current = std::move(fresh);
  return CandleMerge::closed(std::move(r->completed));
}

DateTime kline_time_from_millis(std::int64_t millis, OutOfRangeTime fallback) {
  if (auto t = DateTime::from_timestamp_millis(millis)) return *t;
  return fallback == OutOfRangeTime::Now ? utc_now() : DateTime::unix_epoch();
}

DateTime kline_time_from_seconds(std::int64_t seconds, OutOfRangeTime fallback) {
  if (auto t = DateTime::from_timestamp(seconds)) return *t;
  return fallback == OutOfRangeTime::Now ? utc_now() : DateTime::unix_epoch();
}

std::optional<DateTime> candle_close_time(DateTime open_time, TimeFrame tf) {
  auto next = checked_timeframe_shift(open_time, tf.interval, tf.unit);
  if (!next) return std::nullopt;
  return next->checked_sub(kOneMilli);
}

std::optional<Candle> candle_from_kline(const KlineFields& kline, TimeFrame tf,
                                        const KlineOptions& options) {
  auto close_time = candle_close_time(kline.open_time, tf);
  if (!close_time) {
    VLOG_WARN(kLogTarget, "Kline dropped: close time out of range",
              kv_display("open_time", kline.open_time.to_rfc3339()),
              kv_display("time_frame", tf.to_string()));
    return std::nullopt;
  }
  Candle c;
  c.open_time = kline.open_time;
  c.close_time = *close_time;
  c.open = kline.open;
  c.close = kline.close;
  c.low = kline.low;
  c.high = kline.high;
  c.volume = kline.volume;
  c.quote_volume = kline.quote_volume;
  if (options.contract_size) {
    auto v = c.volume.checked_mul(*options.contract_size);
    if (!v) {
      VLOG_WARN(kLogTarget, "Kline dropped: volume × contract size overflowed",
                kv_display("volume", c.volume.to_string()),
                kv_display("contract_size", options.contract_size->to_string()));
      return std::nullopt;
    }
    c.volume = *v;
  }
  if (options.quote_volume_from_close) {
    auto q = c.volume.checked_mul(c.close);
    if (!q) {
      VLOG_WARN(kLogTarget, "Kline dropped: volume × close overflowed",
                kv_display("volume", c.volume.to_string()),
                kv_display("close", c.close.to_string()));
      return std::nullopt;
    }
    c.quote_volume = *q;
  }
  return c;
}

void sort_candles_by_open_time(std::vector<Candle>& candles) {
  std::stable_sort(candles.begin(), candles.end(),
                   [](const Candle& a, const Candle& b) { return a.open_time < b.open_time; });
}

std::map<DateTime, Candle> candles_by_open_time(std::vector<Candle> candles) {
  sort_candles_by_open_time(candles);
  std::map<DateTime, Candle> out;
  for (auto& c : candles) out.insert_or_assign(c.open_time, std::move(c));
  return out;
}

}  // namespace vantrell::core::market

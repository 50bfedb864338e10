#pragma once
// Small builders for the market model tests.
#include <string_view>

#include "base/decimal/decimal.h"
#include "base/error/panic.h"
#include "base/time/parse.h"
#include "core/market/candle.h"

namespace vantrell::core::market::testing {

inline DateTime at(std::string_view rfc3339) {
  auto t = parse_rfc3339(rfc3339);
  if (!t) panic("bad test instant");
  return *t;
}

inline Decimal dec(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

// A candle with the usual close time (next open minus 1 ms) written out by the caller.
inline Candle candle(std::string_view open_time, std::string_view close_time, std::string_view open,
                     std::string_view high, std::string_view low, std::string_view close,
                     std::string_view volume, std::string_view quote_volume = "0") {
  Candle c;
  c.open_time = at(open_time);
  c.close_time = at(close_time);
  c.open = dec(open);
  c.high = dec(high);
  c.low = dec(low);
  c.close = dec(close);
  c.volume = dec(volume);
  c.quote_volume = dec(quote_volume);
  return c;
}

}  // namespace vantrell::core::market::testing

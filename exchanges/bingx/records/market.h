#pragma once
// BingX public market stream records: candles, trades and order-book sides. Every decimal of
// every BingX record reads a number or a decimal text.
#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/integer.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::bingx::records {

// Declares the listed Decimal fields as "number or decimal text".
template <class T, class... F>
void decimal_fields(serde::RecordBuilder<T>& r, F... fields) {
  (r.field(fields).template codec<serde::DecimalNumberOrString>(), ...);
}

// A decimal from a parsed JSON value: text (plain, else scientific) or a number.
std::expected<Decimal, SerdeError> decimal_number_or_string(const JsonValue& value);

struct KlinePayload {
  std::string s;
  std::string i;
  std::int64_t t = 0;
  std::int64_t T = 0;
  Decimal o, h, l, c, v;
  friend bool operator==(const KlinePayload&, const KlinePayload&) = default;
};
BOOST_DESCRIBE_STRUCT(KlinePayload, (), (s, i, t, T, o, h, l, c, v))
inline void serde_record(serde::RecordBuilder<KlinePayload>& r) {
  r.name("KlinePayload");
  r.field(&KlinePayload::s).alias("symbol").defaulted();
  r.field(&KlinePayload::i).alias("interval").defaulted();
  r.field(&KlinePayload::t).alias("openTime").defaulted();
  r.field(&KlinePayload::T).alias("closeTime").defaulted();
  r.field(&KlinePayload::o).alias("open");
  r.field(&KlinePayload::h).alias("high");
  r.field(&KlinePayload::l).alias("low");
  r.field(&KlinePayload::c).alias("close");
  r.field(&KlinePayload::v).alias("volume");
  decimal_fields(r, &KlinePayload::o, &KlinePayload::h, &KlinePayload::l, &KlinePayload::c,
                 &KlinePayload::v);
}

// The kline channel's data: {"K": payload} (also "k" or "kline"), or [payload].
struct KlineEvent {
  KlinePayload K;
  friend bool operator==(const KlineEvent&, const KlineEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(KlineEvent, (), (K))
inline void serde_record(serde::RecordBuilder<KlineEvent>& r) {
  r.name("KlineEvent");
  r.field(&KlineEvent::K).alias("k").alias("kline");
}

struct TradeEvent {
  std::string s;
  std::int64_t t = 0;  // trade id, a number or integer text
  Decimal p, q;
  std::int64_t T = 0;
  bool m = false;
  friend bool operator==(const TradeEvent&, const TradeEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(TradeEvent, (), (s, t, p, q, T, m))
inline void serde_record(serde::RecordBuilder<TradeEvent>& r) {
  r.name("TradeEvent");
  r.field(&TradeEvent::s).alias("symbol").defaulted();
  r.field(&TradeEvent::t).alias("tradeId").defaulted().codec<serde::I64NumberOrString>();
  r.field(&TradeEvent::p).alias("price");
  r.field(&TradeEvent::q).alias("qty");
  r.field(&TradeEvent::T).alias("time").defaulted();
  r.field(&TradeEvent::m).alias("buyerMaker").defaulted();
  decimal_fields(r, &TradeEvent::p, &TradeEvent::q);
}

// One order-book side: [[price text, quantity text], ...], texts unconverted.
using TextLevels = std::vector<std::pair<std::string, std::string>>;
std::expected<TextLevels, SerdeError> read_text_level_pairs(const JsonValue& value);

}  // namespace vantrell::exchanges::bingx::records

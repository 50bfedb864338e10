#pragma once
// The record every reader fuzz target reads: one of each shape the engines handle (nested
// records, optional and defaulted fields, aliases, sequences, maps with text and record keys,
// unit enums, an externally tagged enum with newtype, tuple and record cases, an untagged enum
// read through the buffered content tree, a kept-whole value, and the decimal and date-time
// codecs), plus the shared driver that also writes back whatever was read.
#include <boost/describe.hpp>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/record.h"
#include "base/serde/serde.h"
#include "base/time/date_time.h"

namespace vantrell::fuzz {

enum class Side { Buy, Sell };
BOOST_DESCRIBE_ENUM(Side, Buy, Sell)
inline void serde_record(serde::EnumBuilder<Side>& e) {
  e.name("Side");
  e.alias(Side::Buy, "Bid");
}

struct Key {
  std::string venue;
  std::string symbol;
  friend auto operator<=>(const Key&, const Key&) = default;
};
BOOST_DESCRIBE_STRUCT(Key, (), (venue, symbol))
inline void serde_record(serde::RecordBuilder<Key>& r) {
  r.name("Key");
}

struct Fill {
  Decimal price;
  Decimal qty;
  Side side = Side::Buy;
  std::optional<std::string> note;
  std::int64_t t_ms = 0;
};
BOOST_DESCRIBE_STRUCT(Fill, (), (price, qty, side, note, t_ms))
inline void serde_record(serde::RecordBuilder<Fill>& r) {
  r.name("Fill");
  r.field(&Fill::t_ms).defaulted().alias("time");
}

struct Single {
  double value = 0;
};
BOOST_DESCRIBE_STRUCT(Single, (), (value))
inline void serde_record(serde::RecordBuilder<Single>& r) {
  r.name("Single");
  r.shape(serde::Shape::Newtype);
}

struct Range {
  std::string low;
  std::string high;
};
BOOST_DESCRIBE_STRUCT(Range, (), (low, high))
inline void serde_record(serde::RecordBuilder<Range>& r) {
  r.name("Range");
  r.shape(serde::Shape::Tuple);
}

struct Marker {};
BOOST_DESCRIBE_STRUCT(Marker, (), ())
inline void serde_record(serde::RecordBuilder<Marker>& r) {
  r.name("Marker");
  r.shape(serde::Shape::Unit);
}

// External tagging.
struct Preset : std::variant<Single, Range, Fill, Marker> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<Preset>& v) {
  v.name("Preset");
}

// Untagged: read through the content tree.
struct Loose : std::variant<Fill, std::string, std::uint8_t, std::vector<std::int32_t>> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<Loose>& v) {
  v.name("Loose");
  v.untagged();
}

// Internal tagging.
struct Tagged : std::variant<Fill, Key> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<Tagged>& v) {
  v.name("Tagged");
  v.internal("kind");
}

struct Record {
  std::string name;
  std::uint32_t version = 0;
  bool enabled = false;
  std::optional<DateTime> at;
  std::vector<Fill> fills;
  std::map<std::string, std::int64_t> counters;
  std::map<Key, std::vector<Preset>> presets;
  std::optional<Preset> preset;
  std::vector<Loose> extras;
  std::vector<Tagged> tagged;
  std::optional<JsonValue> any;
  std::vector<std::pair<float, std::uint16_t>> pairs;
};
BOOST_DESCRIBE_STRUCT(Record, (),
                      (name, version, enabled, at, fills, counters, presets, preset, extras, tagged,
                       any, pairs))
inline void serde_record(serde::RecordBuilder<Record>& r) {
  r.name("Record");
  r.field(&Record::enabled).defaulted();
  r.field(&Record::fills).defaulted();
  r.field(&Record::counters).defaulted().skip_if_empty();
  r.field(&Record::presets).defaulted();
  r.field(&Record::extras).defaulted();
  r.field(&Record::tagged).defaulted();
  r.field(&Record::pairs).defaulted();
}

// Reads the input as a Record and as a kept-whole value in `format`, writing back whatever
// was read in the same format: neither may crash, whatever the bytes. What was written must
// read again, or a saved file would not load: such an input stops the run like a crash.
template <class T>
void read_write_read(Format format, std::string_view input) {
  auto value = from_bytes<T>(format, input);
  if (!value) return;
  auto written = to_bytes(format, *value);
  if (!written) return;
  if (!from_bytes<T>(format, *written)) __builtin_trap();
}

inline void read_and_write_back(Format format, std::string_view input) {
  read_write_read<Record>(format, input);
  read_write_read<JsonValue>(format, input);
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace vantrell::fuzz

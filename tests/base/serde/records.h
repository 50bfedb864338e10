#pragma once
// Small records shared by the serde tests.
#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "base/serde/serde.h"

namespace serde_test {

using vantrell::serde::EnumBuilder;
using vantrell::serde::RecordBuilder;
using vantrell::serde::VariantBuilder;

enum class Side { Bid, Ask };
BOOST_DESCRIBE_ENUM(Side, Bid, Ask)
inline void serde_record(EnumBuilder<Side>& e) {
  e.name("Side");
  e.rename_all(vantrell::serde::RenameRule::Lower);
}

enum class Align { Center, Right };
BOOST_DESCRIBE_ENUM(Align, Center, Right)
inline void serde_record(EnumBuilder<Align>& e) {
  e.name("UserOrderTextAlign");
  e.alias(Align::Center, "Left");
}

enum class TradeSide { Buy, Sell };
BOOST_DESCRIBE_ENUM(TradeSide, Buy, Sell)
inline void serde_record(EnumBuilder<TradeSide>& e) { e.name("TradeSide"); }

struct Pair {
  std::string base;
  std::string quote;
  friend bool operator==(const Pair&, const Pair&) = default;
  friend auto operator<=>(const Pair&, const Pair&) = default;
};
BOOST_DESCRIBE_STRUCT(Pair, (), (base, quote))
inline void serde_record(RecordBuilder<Pair>& r) { r.name("SymbolPair"); }

struct Position {
  std::string position_id;
  std::string inst_id;
  std::optional<double> margin_ratio;
  bool flag = false;
  friend bool operator==(const Position&, const Position&) = default;
};
BOOST_DESCRIBE_STRUCT(Position, (), (position_id, inst_id, margin_ratio, flag))
inline void serde_record(RecordBuilder<Position>& r) {
  r.name("Position");
  r.rename_all(vantrell::serde::RenameRule::Camel);
  r.field(&Position::position_id).defaulted();
  r.field(&Position::flag).defaulted();
}

struct Settings {
  std::string name;
  std::uint32_t interval = 0;
  std::vector<std::string> tags;
  std::map<std::string, std::int64_t> limits;
  std::optional<Side> side;
  std::string limit_text = "1000";
  int cache = 7;
  friend bool operator==(const Settings&, const Settings&) = default;
};
BOOST_DESCRIBE_STRUCT(Settings, (), (name, interval, tags, limits, side, limit_text, cache))
inline void serde_record(RecordBuilder<Settings>& r) {
  r.name("Settings");
  r.field(&Settings::name).alias("title");
  r.field(&Settings::tags).defaulted().skip_if_empty();
  r.field(&Settings::limits).defaulted();
  r.field(&Settings::side).omit_if_absent();
  r.field(&Settings::limit_text).defaulted(std::string("1000"));
  r.field(&Settings::cache).runtime_only();
}

struct DrawingId {
  std::uint64_t value = 0;
  friend bool operator==(const DrawingId&, const DrawingId&) = default;
};
BOOST_DESCRIBE_STRUCT(DrawingId, (), (value))
inline void serde_record(RecordBuilder<DrawingId>& r) {
  r.name("DrawingId");
  r.shape(vantrell::serde::Shape::Newtype);
}

struct Range {
  double low = 0;
  double high = 0;
  friend bool operator==(const Range&, const Range&) = default;
};
BOOST_DESCRIBE_STRUCT(Range, (), (low, high))
inline void serde_record(RecordBuilder<Range>& r) {
  r.name("Range");
  r.shape(vantrell::serde::Shape::Tuple);
}

struct Single {
  double value = 0;
  friend bool operator==(const Single&, const Single&) = default;
};
BOOST_DESCRIBE_STRUCT(Single, (), (value))
inline void serde_record(RecordBuilder<Single>& r) {
  r.name("Single");
  r.shape(vantrell::serde::Shape::Newtype);
}

struct Line {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Line&, const Line&) = default;
};
BOOST_DESCRIBE_STRUCT(Line, (), (x, y))
inline void serde_record(RecordBuilder<Line>& r) { r.name("TrendLine"); }

struct Empty {
  friend bool operator==(const Empty&, const Empty&) = default;
};
BOOST_DESCRIBE_STRUCT(Empty, (), ())
inline void serde_record(RecordBuilder<Empty>& r) {
  r.name("Themed");
  r.shape(vantrell::serde::Shape::Unit);
}

// External tagging (the default).
struct Value : std::variant<Single, Range, Line, Empty> {
  using variant::variant;
};
inline void serde_record(VariantBuilder<Value>& v) { v.name("ValueOrRange"); }

// Internal tagging.
struct Kinded : std::variant<Line, Empty> {
  using variant::variant;
};
inline void serde_record(VariantBuilder<Kinded>& v) {
  v.name("Kinded");
  v.internal("kind");
  v.rename_all(vantrell::serde::RenameRule::Lower);
}

// Adjacent tagging.
struct Adj : std::variant<Line, Single, Empty> {
  using variant::variant;
};
inline void serde_record(VariantBuilder<Adj>& v) {
  v.name("Adj");
  v.adjacent("t", "c");
}

// Untagged.
struct Loose : std::variant<Line, std::string, std::uint8_t> {
  using variant::variant;
};
inline void serde_record(VariantBuilder<Loose>& v) {
  v.name("Loose");
  v.untagged();
  v.rename(1, "Text");
  v.rename(2, "Small");
}

}  // namespace serde_test

#pragma once
// "state/drawings.ron": the chart drawings of every market and symbol pair. A drawing set
// belongs to an instrument, not to a chart pane: every chart of that instrument shows it.
//
//   (
//       items: {
//           (
//               exchange: (
//                   name: Binance,
//                   market_type: Futures,
//               ),
//               pair: (
//                   base: "BTC",
//                   quote: "USDT",
//               ),
//           ): (
//               items: [
//                   ((0), HLine(
//                       price: "64250.50",
//                       style: (
//                           color: Themed(Positive),
//                           width: 1.5,
//                           style: Dashed,
//                       ),
//                   )),
//               ],
//               next_id: 1,
//               locked: [],
//           ),
//       },
//   )
//
// A style is read in its older form too (`dashed: true` without `style`), and written in the
// new one only. The id of a drawing is its number in parentheses in RON and a bare integer in
// YAML and MessagePack. The store is loaded raw: the UI-state loader takes the standard steps
// around it (a root without `items` reads as empty).
#include <compare>
#include <cstdint>
#include <expected>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <boost/describe/class.hpp>

#include "base/decimal/decimal.h"
#include "base/serde/codec.h"
#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::ui_state {

// ---- Style -------------------------------------------------------------------------------

// A colour role of the active theme; a themed drawing changes colour with the theme.
enum class ThemedColor : std::uint8_t { Text, Positive, Negative, Highlight, Axis, CrosshairLine };
BOOST_DESCRIBE_ENUM(ThemedColor, Text, Positive, Negative, Highlight, Axis, CrosshairLine)
inline void serde_record(serde::EnumBuilder<ThemedColor>& e) {
  e.name("ThemedColor");
}

enum class LineStyle : std::uint8_t { Solid, Dashed, Dotted };
BOOST_DESCRIBE_ENUM(LineStyle, Solid, Dashed, Dotted)
inline void serde_record(serde::EnumBuilder<LineStyle>& e) {
  e.name("LineStyle");
}

struct Themed {
  ThemedColor color = ThemedColor::Text;
  friend bool operator==(const Themed&, const Themed&) = default;
};
BOOST_DESCRIBE_STRUCT(Themed, (), (color))
inline void serde_record(serde::RecordBuilder<Themed>& r) {
  r.name("Themed");
  r.shape(serde::Shape::Newtype);
}

// Red, green, blue and alpha, any float (nothing clamps them).
struct Custom {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  friend bool operator==(const Custom&, const Custom&) = default;
};
BOOST_DESCRIBE_STRUCT(Custom, (), (r, g, b, a))
inline void serde_record(serde::RecordBuilder<Custom>& r) {
  r.name("Custom");
}

struct DrawingColor : std::variant<Themed, Custom> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<DrawingColor>& v) {
  v.name("DrawingColor");
}

// How a drawing is drawn. Written as {color, width, style}; read as a RawStyle.
struct DrawingStyle {
  DrawingColor color = Themed{};
  float width = 1.0F;
  LineStyle style = LineStyle::Solid;
  friend bool operator==(const DrawingStyle&, const DrawingStyle&) = default;
};

// The form a style is read in: older files carry `dashed` instead of `style`.
// A line style that may be absent, given bare (`style: Dotted`, not `Some(Dotted)`).
class GivenLineStyle final : public serde::TypedCodec<std::optional<LineStyle>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           std::optional<LineStyle>& out) const override;
  void write_typed(serde::Serializer& s, const std::optional<LineStyle>& value) const override;
};

struct RawStyle {
  DrawingColor color;
  float width = 0;
  bool dashed = false;
  std::optional<LineStyle> style;  // absent: from `dashed`
  friend bool operator==(const RawStyle&, const RawStyle&) = default;
};
BOOST_DESCRIBE_STRUCT(RawStyle, (), (color, width, dashed, style))
inline void serde_record(serde::RecordBuilder<RawStyle>& r) {
  r.name("RawStyle");
  r.field(&RawStyle::dashed).defaulted();
  r.field(&RawStyle::style).codec<GivenLineStyle>().defaulted();
}

// `style` when given; else Dashed for `dashed: true`; else Solid.
DrawingStyle to_drawing_style(const RawStyle& raw);

// Every DrawingStyle field reads a RawStyle and writes the three-field record.
class DrawingStyleCodec final : public serde::TypedCodec<DrawingStyle> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           DrawingStyle& out) const override;
  void write_typed(serde::Serializer& s, const DrawingStyle& value) const override;
};
const serde::Codec& serde_codec(const DrawingStyle*);

// ---- Drawings ----------------------------------------------------------------------------

// A point of the chart: an instant (UTC, nanoseconds) and a price.
struct DrawingPoint {
  DateTime time;
  Decimal price;
  friend bool operator==(const DrawingPoint&, const DrawingPoint&) = default;
};
BOOST_DESCRIBE_STRUCT(DrawingPoint, (), (time, price))
inline void serde_record(serde::RecordBuilder<DrawingPoint>& r) {
  r.name("DrawingPoint");
}

struct TrendLine {
  DrawingPoint a;
  DrawingPoint b;
  DrawingStyle style;
  friend bool operator==(const TrendLine&, const TrendLine&) = default;
};
BOOST_DESCRIBE_STRUCT(TrendLine, (), (a, b, style))
inline void serde_record(serde::RecordBuilder<TrendLine>& r) {
  r.name("TrendLine");
}

struct Ray {
  DrawingPoint a;
  DrawingPoint b;
  DrawingStyle style;
  friend bool operator==(const Ray&, const Ray&) = default;
};
BOOST_DESCRIBE_STRUCT(Ray, (), (a, b, style))
inline void serde_record(serde::RecordBuilder<Ray>& r) {
  r.name("Ray");
}

struct HLine {
  Decimal price;
  DrawingStyle style;
  friend bool operator==(const HLine&, const HLine&) = default;
};
BOOST_DESCRIBE_STRUCT(HLine, (), (price, style))
inline void serde_record(serde::RecordBuilder<HLine>& r) {
  r.name("HLine");
}

struct VLine {
  DateTime time;
  DrawingStyle style;
  friend bool operator==(const VLine&, const VLine&) = default;
};
BOOST_DESCRIBE_STRUCT(VLine, (), (time, style))
inline void serde_record(serde::RecordBuilder<VLine>& r) {
  r.name("VLine");
}

struct Cross {
  DrawingPoint at;
  DrawingStyle style;
  friend bool operator==(const Cross&, const Cross&) = default;
};
BOOST_DESCRIBE_STRUCT(Cross, (), (at, style))
inline void serde_record(serde::RecordBuilder<Cross>& r) {
  r.name("Cross");
}

struct Rect {
  DrawingPoint a;
  DrawingPoint b;
  DrawingStyle style;
  friend bool operator==(const Rect&, const Rect&) = default;
};
BOOST_DESCRIBE_STRUCT(Rect, (), (a, b, style))
inline void serde_record(serde::RecordBuilder<Rect>& r) {
  r.name("Rect");
}

// The same fields as HLine, a kind of its own.
struct HorizontalLine {
  Decimal price;
  DrawingStyle style;
  friend bool operator==(const HorizontalLine&, const HorizontalLine&) = default;
};
BOOST_DESCRIBE_STRUCT(HorizontalLine, (), (price, style))
inline void serde_record(serde::RecordBuilder<HorizontalLine>& r) {
  r.name("HorizontalLine");
}

struct HorizontalRay {
  DrawingPoint from;
  DrawingStyle style;
  friend bool operator==(const HorizontalRay&, const HorizontalRay&) = default;
};
BOOST_DESCRIBE_STRUCT(HorizontalRay, (), (from, style))
inline void serde_record(serde::RecordBuilder<HorizontalRay>& r) {
  r.name("HorizontalRay");
}

// The id type of a drawing record's sets; a drawing record may name an id of its own (the
// drawings store's ids are newtypes, written in parentheses in RON).
template <class D>
struct DrawingIdOf {
  using type = std::uint64_t;
};

// The drawings of one chart: each drawing with its id, the id the next new drawing gets, and
// the ids of the locked drawings (each once, ascending). Nothing ties the three together on
// reading: ids are taken as they stand.
template <class D>
struct DrawingsStateOf {
  using Id = typename DrawingIdOf<D>::type;
  std::vector<std::pair<Id, D>> items;
  std::uint64_t next_id = 0;
  std::set<Id> locked;
  static constexpr std::string_view debug_name = "DrawingsState";
  friend bool operator==(const DrawingsStateOf&, const DrawingsStateOf&) = default;
  BOOST_DESCRIBE_CLASS(DrawingsStateOf, (), (items, next_id, locked), (), ())
};
template <class D>
void serde_record(serde::RecordBuilder<DrawingsStateOf<D>>& r) {
  r.name("DrawingsState");
  r.field(&DrawingsStateOf<D>::locked).defaulted();
}

// One drawing; the alternatives' order is the kind's index.
struct Drawing
    : std::variant<TrendLine, Ray, HLine, VLine, Cross, Rect, HorizontalLine, HorizontalRay> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<Drawing>& v) {
  v.name("Drawing");
}

// The number of a drawing within its set: `(5)` in RON, a bare integer elsewhere.
struct DrawingId {
  std::uint64_t value = 0;
  friend auto operator<=>(const DrawingId&, const DrawingId&) = default;
  friend bool operator==(const DrawingId&, const DrawingId&) = default;
};
BOOST_DESCRIBE_STRUCT(DrawingId, (), (value))
inline void serde_record(serde::RecordBuilder<DrawingId>& r) {
  r.name("DrawingId");
  r.shape(serde::Shape::Newtype);
}

// A drawing set takes the store's id form.
template <>
struct DrawingIdOf<Drawing> {
  using type = DrawingId;
};

// The drawing set of one instrument: the drawings in their order, the number the next new
// drawing gets and the locked drawings (ascending). Nothing ties the three together.
using DrawingsState = DrawingsStateOf<Drawing>;

// Appends a drawing under `next_id` and raises `next_id` (saturating); returns its id.
DrawingId add_drawing(DrawingsState& state, Drawing drawing);

struct DrawingsKey {
  market::Exchange exchange;
  market::SymbolPair pair;
  friend bool operator==(const DrawingsKey&, const DrawingsKey&) = default;
  friend bool operator<(const DrawingsKey& a, const DrawingsKey& b) {
    return std::tie(a.exchange, a.pair.base, a.pair.quote) <
           std::tie(b.exchange, b.pair.base, b.pair.quote);
  }
};
BOOST_DESCRIBE_STRUCT(DrawingsKey, (), (exchange, pair))
inline void serde_record(serde::RecordBuilder<DrawingsKey>& r) {
  r.name("DrawingsKey");
}

using DrawingsItems = std::map<DrawingsKey, DrawingsState>;

// The root of the file. The live sets of the running program are kept beside it (see
// core/storage/startup); a save writes a snapshot of both in this same form.
struct Drawings {
  DrawingsItems items;
  friend bool operator==(const Drawings&, const Drawings&) = default;
};
BOOST_DESCRIBE_STRUCT(Drawings, (), (items))
inline void serde_record(serde::RecordBuilder<Drawings>& r) {
  r.name("Drawings");
  r.field(&Drawings::items).defaulted();
}

// The record a save writes: the same single field, so the same text.
struct DrawingsSnapshot {
  DrawingsItems items;
  friend bool operator==(const DrawingsSnapshot&, const DrawingsSnapshot&) = default;
};
BOOST_DESCRIBE_STRUCT(DrawingsSnapshot, (), (items))
inline void serde_record(serde::RecordBuilder<DrawingsSnapshot>& r) {
  r.name("DrawingsSnapshot");
  r.field(&DrawingsSnapshot::items).defaulted();
}

const Storage<Drawings>& drawings_store();

// The raw load of "state/drawings.ron": the value or the error; no default, no backup, no log.
std::expected<Drawings, StoreError> load_drawings_state();
std::expected<void, StoreError> save_drawings_state(const Drawings& drawings);
// The persist job's save: the snapshot in the store's file and form.
std::expected<void, StoreError> save_drawings_snapshot(const DrawingsSnapshot& snapshot);

}  // namespace vantrell::core::storage::ui_state

#pragma once
// The stored form of one chart drawing: the figure's kind, its anchor points and its line
// style. The drawings of a chart are kept as a `DrawingsState` list of (id, drawing) pairs,
// both in the drawings store and in the chart panes of older layouts.
//
//   TrendLine(
//       a: (time: "2024-01-02T03:04:05Z", price: "65000.5"),
//       b: (time: "2024-01-03T00:00:00.500Z", price: "66000"),
//       style: (color: Themed(Positive), width: 1.5, style: Solid),
//   )
//
// A style is read in its older form too: `dashed: true` without `style` reads as `Dashed`;
// `dashed` is never written.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <variant>

#include "base/decimal/decimal.h"
#include "base/serde/codec.h"
#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/settings/panes/chart_pane.h"

namespace vantrell::core::layout::panes {

// A colour role of the active theme.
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

// `Themed(Positive)`: the colour follows the theme.
struct ThemedDrawingColor {
  ThemedColor role = ThemedColor::Text;
  friend bool operator==(const ThemedDrawingColor&, const ThemedDrawingColor&) = default;
};
BOOST_DESCRIBE_STRUCT(ThemedDrawingColor, (), (role))
inline void serde_record(serde::RecordBuilder<ThemedDrawingColor>& r) {
  r.name("Themed").shape(serde::Shape::Newtype);
}

// `Custom(r: 1.0, g: 0.5, b: 0.0, a: 1.0)`: a fixed colour; components are not range-checked.
struct CustomDrawingColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  friend bool operator==(const CustomDrawingColor&, const CustomDrawingColor&) = default;
};
BOOST_DESCRIBE_STRUCT(CustomDrawingColor, (), (r, g, b, a))
inline void serde_record(serde::RecordBuilder<CustomDrawingColor>& r) {
  r.name("Custom");
}

struct DrawingColor : std::variant<ThemedDrawingColor, CustomDrawingColor> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<DrawingColor>& v) {
  v.name("DrawingColor");
}

// The look of a drawing's line, as written.
struct DrawingStyle {
  DrawingColor color;
  float width = 1;
  LineStyle style = LineStyle::Solid;
  friend bool operator==(const DrawingStyle&, const DrawingStyle&) = default;
};
BOOST_DESCRIBE_STRUCT(DrawingStyle, (), (color, width, style))
inline void serde_record(serde::RecordBuilder<DrawingStyle>& r) {
  r.name("DrawingStyle");
}

// The form a style is read in: `dashed` is the older switch, a given `style` wins over it.
struct RawStyle {
  DrawingColor color;
  float width = 0;
  bool dashed = false;
  std::optional<LineStyle> style;
  friend bool operator==(const RawStyle&, const RawStyle&) = default;
};
BOOST_DESCRIBE_STRUCT(RawStyle, (), (color, width, dashed, style))
void serde_record(serde::RecordBuilder<RawStyle>& r);

DrawingStyle resolve_style(const RawStyle& raw);

// Reads a style through `RawStyle` and writes it as `DrawingStyle`.
class DrawingStyleCodec final : public serde::TypedCodec<DrawingStyle> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           DrawingStyle& out) const override;
  void write_typed(serde::Serializer& s, const DrawingStyle& value) const override;
};

// An anchor on the chart: an instant (UTC) and a price.
struct DrawingPoint {
  DateTime time;
  Decimal price;
  friend bool operator==(const DrawingPoint&, const DrawingPoint&) = default;
};
BOOST_DESCRIBE_STRUCT(DrawingPoint, (), (time, price))
inline void serde_record(serde::RecordBuilder<DrawingPoint>& r) {
  r.name("DrawingPoint");
}

}  // namespace vantrell::core::layout::panes

namespace vantrell::serde {
// The style codec's descriptor reads as `RawStyle`, so that text formats know the shape.
template <>
const TypeDesc&
codec_desc<core::layout::panes::DrawingStyleCodec, core::layout::panes::DrawingStyle>();
}  // namespace vantrell::serde

namespace vantrell::core::layout::panes {

// The drawing kinds. `HLine` and `HorizontalLine` have the same fields and stay two kinds.
#define VANTRELL_DRAWING_TWO_POINTS(Kind)                       \
  struct Kind {                                                 \
    DrawingPoint a;                                             \
    DrawingPoint b;                                             \
    DrawingStyle style;                                         \
    friend bool operator==(const Kind&, const Kind&) = default; \
  };                                                            \
  BOOST_DESCRIBE_STRUCT(Kind, (), (a, b, style))                \
  inline void serde_record(serde::RecordBuilder<Kind>& r) {     \
    r.name(#Kind);                                              \
    r.field(&Kind::style).codec<DrawingStyleCodec>();           \
  }
#define VANTRELL_DRAWING_ONE_FIELD(Kind, Type, member)          \
  struct Kind {                                                 \
    Type member;                                                \
    DrawingStyle style;                                         \
    friend bool operator==(const Kind&, const Kind&) = default; \
  };                                                            \
  BOOST_DESCRIBE_STRUCT(Kind, (), (member, style))              \
  inline void serde_record(serde::RecordBuilder<Kind>& r) {     \
    r.name(#Kind);                                              \
    r.field(&Kind::style).codec<DrawingStyleCodec>();           \
  }

VANTRELL_DRAWING_TWO_POINTS(TrendLine)
VANTRELL_DRAWING_TWO_POINTS(Ray)
VANTRELL_DRAWING_ONE_FIELD(HLine, Decimal, price)
VANTRELL_DRAWING_ONE_FIELD(VLine, DateTime, time)
VANTRELL_DRAWING_ONE_FIELD(Cross, DrawingPoint, at)
VANTRELL_DRAWING_TWO_POINTS(Rect)
VANTRELL_DRAWING_ONE_FIELD(HorizontalLine, Decimal, price)
VANTRELL_DRAWING_ONE_FIELD(HorizontalRay, DrawingPoint, from)

#undef VANTRELL_DRAWING_TWO_POINTS
#undef VANTRELL_DRAWING_ONE_FIELD

struct Drawing
    : std::variant<TrendLine, Ray, HLine, VLine, Cross, Rect, HorizontalLine, HorizontalRay> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<Drawing>& v) {
  v.name("Drawing");
}

using settings::panes::DrawingId;
// The drawings of one chart.
using DrawingsState = settings::panes::DrawingsState<Drawing>;

}  // namespace vantrell::core::layout::panes

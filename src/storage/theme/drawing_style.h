#pragma once
// The line style of a chart drawing as the drawings store keeps it: its colour either
// follows a chart role of the active theme (and so changes with the theme) or is fixed.
//
// RON form: `RawStyle(color: Themed(Positive), width: 1.5, dashed: false, style: Some(Solid))`
// (the struct name may be left out; fields in any order; an unknown role, colour kind or
// line style, or a repeated field, fails the read).
#include <optional>
#include <variant>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "base/serde/record.h"
#include "src/storage/theme/style_key.h"

namespace vantrell::storage::theme {

enum class ThemedColor : std::uint8_t { Text, Positive, Negative, Highlight, Axis, CrosshairLine };
BOOST_DESCRIBE_ENUM(ThemedColor, Text, Positive, Negative, Highlight, Axis, CrosshairLine)
void serde_record(serde::EnumBuilder<ThemedColor>& e);

enum class LineStyle : std::uint8_t { Solid, Dashed, Dotted };
BOOST_DESCRIBE_ENUM(LineStyle, Solid, Dashed, Dotted)
void serde_record(serde::EnumBuilder<LineStyle>& e);

// The style key whose resolved colour a themed drawing takes.
StyleKey themed_color_key(ThemedColor role);

struct ThemedDrawingColor {
  ThemedColor role = ThemedColor::Text;
  friend bool operator==(const ThemedDrawingColor&, const ThemedDrawingColor&) = default;
};
BOOST_DESCRIBE_STRUCT(ThemedDrawingColor, (), (role))
void serde_record(serde::RecordBuilder<ThemedDrawingColor>& r);

struct CustomDrawingColor {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  friend bool operator==(const CustomDrawingColor&, const CustomDrawingColor&) = default;
};
BOOST_DESCRIBE_STRUCT(CustomDrawingColor, (), (r, g, b, a))
void serde_record(serde::RecordBuilder<CustomDrawingColor>& r);

struct DrawingColor : std::variant<ThemedDrawingColor, CustomDrawingColor> {
  using variant::variant;
};
void serde_record(serde::VariantBuilder<DrawingColor>& v);

struct RawStyle {
  DrawingColor color;
  float width = 0;
  bool dashed = false;
  std::optional<LineStyle> style;
  friend bool operator==(const RawStyle&, const RawStyle&) = default;
};
BOOST_DESCRIBE_STRUCT(RawStyle, (), (color, width, dashed, style))
void serde_record(serde::RecordBuilder<RawStyle>& r);

}  // namespace vantrell::storage::theme

#include "core/layout/panes/drawing.h"

namespace vantrell::core::layout::panes {

namespace {

// A `style` given as its plain name (`style: Dotted`), not as an optional.
class PlainLineStyle final : public serde::TypedCodec<std::optional<LineStyle>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           std::optional<LineStyle>& out) const override {
    LineStyle value{};
    if (auto st = serde::read_value_from(serde::type_desc<LineStyle>(), &value, de, first); !st) {
      return st;
    }
    out = value;
    return {};
  }
  void write_typed(serde::Serializer& s, const std::optional<LineStyle>& value) const override {
    const LineStyle v = value.value_or(LineStyle::Solid);
    serde::write_value(serde::type_desc<LineStyle>(), &v, s);
  }
};

}  // namespace

}  // namespace vantrell::core::layout::panes

namespace vantrell::serde {

template <>
const TypeDesc&
codec_desc<core::layout::panes::PlainLineStyle, std::optional<core::layout::panes::LineStyle>>() {
  static const TypeDesc d = [] {
    static const core::layout::panes::PlainLineStyle codec{};
    TypeDesc t;
    t.kind = Kind::Custom;
    t.codec = &codec;
    t.base = &type_desc<core::layout::panes::LineStyle>;
    detail::fill_common<std::optional<core::layout::panes::LineStyle>>(t);
    return t;
  }();
  return d;
}

template <>
const TypeDesc&
codec_desc<core::layout::panes::DrawingStyleCodec, core::layout::panes::DrawingStyle>() {
  static const TypeDesc d = [] {
    static const core::layout::panes::DrawingStyleCodec codec{};
    TypeDesc t;
    t.kind = Kind::Custom;
    t.codec = &codec;
    t.base = &type_desc<core::layout::panes::RawStyle>;
    detail::fill_common<core::layout::panes::DrawingStyle>(t);
    return t;
  }();
  return d;
}

}  // namespace vantrell::serde

namespace vantrell::core::layout::panes {

void serde_record(serde::RecordBuilder<RawStyle>& r) {
  r.name("RawStyle");
  r.field(&RawStyle::dashed).defaulted();
  r.field(&RawStyle::style).defaulted().codec<PlainLineStyle>();
}

DrawingStyle resolve_style(const RawStyle& raw) {
  DrawingStyle out;
  out.color = raw.color;
  out.width = raw.width;
  out.style = raw.style ? *raw.style : (raw.dashed ? LineStyle::Dashed : LineStyle::Solid);
  return out;
}

serde::Status DrawingStyleCodec::read_typed(serde::Deserializer& de, const serde::Token& first,
                                            DrawingStyle& out) const {
  RawStyle raw;
  if (auto st = serde::read_value_from(serde::type_desc<RawStyle>(), &raw, de, first); !st) {
    return st;
  }
  out = resolve_style(raw);
  return {};
}

void DrawingStyleCodec::write_typed(serde::Serializer& s, const DrawingStyle& value) const {
  serde::write_value(serde::type_desc<DrawingStyle>(), &value, s);
}

}  // namespace vantrell::core::layout::panes

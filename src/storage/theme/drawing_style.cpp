#include "src/storage/theme/drawing_style.h"

namespace vantrell::storage::theme {

void serde_record(serde::EnumBuilder<ThemedColor>& e) {
  e.name("ThemedColor");
}
void serde_record(serde::EnumBuilder<LineStyle>& e) {
  e.name("LineStyle");
}

void serde_record(serde::RecordBuilder<ThemedDrawingColor>& r) {
  r.name("Themed");
  r.shape(serde::Shape::Newtype);
}

void serde_record(serde::RecordBuilder<CustomDrawingColor>& r) {
  r.name("Custom");
}

void serde_record(serde::VariantBuilder<DrawingColor>& v) {
  v.name("DrawingColor");
  v.external();
}

void serde_record(serde::RecordBuilder<RawStyle>& r) {
  r.name("RawStyle");
  r.field(&RawStyle::dashed).defaulted();
}

StyleKey themed_color_key(ThemedColor role) {
  switch (role) {
    case ThemedColor::Text:
      return StyleKey::PaneChartText;
    case ThemedColor::Positive:
      return StyleKey::PaneChartPositive;
    case ThemedColor::Negative:
      return StyleKey::PaneChartNegative;
    case ThemedColor::Highlight:
      return StyleKey::PaneChartHighlightText;
    case ThemedColor::Axis:
      return StyleKey::PaneChartAxis;
    case ThemedColor::CrosshairLine:
      return StyleKey::PaneChartCrosshairLine;
  }
  return StyleKey::PaneChartText;
}

}  // namespace vantrell::storage::theme

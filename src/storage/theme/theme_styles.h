#pragma once
// Two style sections of a theme: the chart's indicator colours and the order-book pane's
// position colours. A colour that is not a colour text reads as transparent (HexColor).
// Declared once here; the legacy theme form (legacy.h) uses these records.
#include "base/serde/codecs/hex_color.h"
#include "base/serde/record.h"

namespace vantrell::storage::theme {

struct ChartIndicatorVolume {
  HexColor growing;
  HexColor falling;
  friend bool operator==(const ChartIndicatorVolume&, const ChartIndicatorVolume&) = default;
};
BOOST_DESCRIBE_STRUCT(ChartIndicatorVolume, (), (growing, falling))
inline void serde_record(serde::RecordBuilder<ChartIndicatorVolume>& r) {
  r.name("ChartIndicatorVolume");
}

struct ChartIndicators {
  ChartIndicatorVolume volume;
  friend bool operator==(const ChartIndicators&, const ChartIndicators&) = default;
};
BOOST_DESCRIBE_STRUCT(ChartIndicators, (), (volume))
inline void serde_record(serde::RecordBuilder<ChartIndicators>& r) {
  r.name("ChartIndicators");
}

// The position display of the order-book pane; a background left out is transparent.
struct PositionStyle {
  HexColor empty_text;
  HexColor positive_text;
  HexColor positive_background;
  HexColor negative_text;
  HexColor negative_background;
  HexColor neutral_text;
  HexColor neutral_background;
  friend bool operator==(const PositionStyle&, const PositionStyle&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionStyle, (),
                      (empty_text, positive_text, positive_background, negative_text,
                       negative_background, neutral_text, neutral_background))
inline void serde_record(serde::RecordBuilder<PositionStyle>& r) {
  r.name("Position");
  r.field(&PositionStyle::positive_background).defaulted();
  r.field(&PositionStyle::negative_background).defaulted();
  r.field(&PositionStyle::neutral_background).defaulted();
}

}  // namespace vantrell::storage::theme

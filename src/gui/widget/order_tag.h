#pragma once
// The tag at the end of an order-book row that carries one of the user's orders: the
// conditional kind ("SL", "TP", "TR", "LB", "LS"), the volume and the distance in percent, or
// for a plain order the amount and the percent; and the square-or-wider box it takes.
#include <cstdint>
#include <optional>
#include <string>

#include "base/decimal/decimal.h"
#include "src/gui/geometry/pane_grid.h"

namespace vantrell::gui::widget {

inline constexpr std::uint8_t kPlainOrderKind = 255;

struct OrderTagRecord {
  std::optional<Decimal> volume;
  std::optional<Decimal> reference_price;
  Decimal amount;
  std::optional<Decimal> amount_override;
  std::uint8_t kind = kPlainOrderKind;  // 0..4 for sl-, tp-, tr-, lb-, ls- orders
  std::optional<std::uint8_t> mode;     // none: always a plain tag, no box
  Decimal lower_price;
  Decimal upper_price;
  Decimal price;
  bool show_amount = false;
  bool compact_amount = false;
  bool show_volume = false;
  bool show_percent = false;
};

// The distance of the order's price in percent, rounded by magnitude (3 decimals below 1,
// 2 below 10, 1 below 100, else 0; ties to even); none when it cannot be measured.
std::optional<Decimal> order_tag_percent(const OrderTagRecord& tag);

// The tag text with one blank on each side, or none.
std::optional<std::string> order_tag_label(const OrderTagRecord& tag);

// The box of a conditional tag at the right end of `row_area`: as wide as the measured label
// (Verdana at `font_size`) and never narrower than tall. None when the row's leading slot is
// taken, the tag is plain, or there is no label or row area.
std::optional<geometry::Rect> order_tag_box(const OrderTagRecord& tag, bool leading_slot_empty,
                                            std::optional<geometry::Rect> row_area, int font_size);

}  // namespace vantrell::gui::widget

#pragma once
// What an order-book ladder row paints around and over its own cells: the row line, the price
// tag, the volume bar, the hover fill, the tints and the badges (label, start, marker, the
// hover marker), in that order. `plan_book_row` turns a row's data and geometry into a list of
// drawing steps; `draw_book_row_plan` paints them with ImGui, calling back for the row's
// content and its cells at their places in the order. Light header: no ImGui.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "src/gui/geometry/pane_grid.h"
#include "src/storage/theme/color.h"

namespace vantrell::gui::widget {

using storage::theme::Color;

// The kinds of conditional-order markers, in order: stop loss, take profit, trailing stop,
// limit buy, limit sell.
enum class MarkerKind : std::uint8_t { StopLoss, TakeProfit, Trailing, LimitBuy, LimitSell };

// " SL ", " TP ", " TR ", " LB ", " LS ".
std::string_view marker_hover_text(MarkerKind kind) noexcept;

struct BookRowColours {
  std::vector<Color> tags;  // indexed by the row's tag colour index
  Color stop_loss;          // SL and LS
  Color take_profit;        // TP and LB
  Color trailing;           // TR
  Color hover;              // with its own opacity
  Color start;
  Color label;
  Color badge_text;
  Color badge_default;
};

// The marker kind's colour with the given opacity (only its red, green and blue are used).
Color marker_colour(const BookRowColours& colours, MarkerKind kind, float alpha);

struct BookRowData {
  bool line_on = false;
  Color line_colour;
  std::optional<MarkerKind> tag_kind;
  std::optional<bool> tag_mode;  // none: no tag and no kind; true: two decimals
  std::uint8_t tag_colour_index = 0;
  Decimal tag_price;
  Decimal bar_value;
  Decimal bar_max;
  Color bar_colour;
  bool tint_a_on = false;
  Color tint_a_rgb;
  bool tint_b_on = false;
  Color tint_b_rgb;
  std::optional<std::string> label_text;
  Color label_text_colour;
  bool start_on = false;
  std::optional<std::string> marker_text;  // the marker's text for the row, if any
  bool marker_highlight = false;
  std::optional<MarkerKind> hover_kind;
  float font_size = 12;
  bool compact_numbers = false;
  std::uint8_t tag_side = 0;  // 1: the tag sits at the second cell
};

// Where the row is, in absolute coordinates: A (the first child, where badges sit), R (the
// cells' row) with its first two cells C1 and C2, and the widget's own bounds.
struct BookRowGeometry {
  geometry::Rect a;
  geometry::Rect r;
  geometry::Rect c1;
  geometry::Rect c2;
  geometry::Rect widget;
};

// The drawing steps.
namespace book_row_op {
struct Content {};  // the row's own content
struct Cells {};    // the row's cells
struct Fill {
  geometry::Rect rect;
  Color colour;
  float radius = 0;
};
struct PushClip {
  geometry::Rect rect;
};
struct PopClip {};
struct Text {
  std::string text;
  geometry::Point anchor;  // right-aligned: the right end; centred: the centre
  bool centred = false;
  bool semibold = false;
  float size = 12;
  Color colour;
};
}  // namespace book_row_op
using BookRowOp = std::variant<book_row_op::Content, book_row_op::Cells, book_row_op::Fill,
                               book_row_op::PushClip, book_row_op::PopClip, book_row_op::Text>;

// Measures a text in Verdana (semibold or regular) at a size: its width and line height.
using BadgeMeasure = std::function<geometry::Point(std::string_view text, bool semibold, float size)>;

// The price tag's text: two decimals (halves away from zero) when `two_decimals`; else the
// compact form without decimals when `compact`; else the plain value. The rounded and plain
// forms are grouped.
std::string price_tag_text(const Decimal& price, bool two_decimals, bool compact);

// The badge steps: right-aligned in `area`, as wide as the larger of the text's width and
// height, as tall as the area, cut to the viewport (nothing when outside), corner radius 2,
// the text centred.
void plan_badge(std::vector<BookRowOp>& out, std::string text, const geometry::Rect& area,
                float font_size, const geometry::Rect& viewport, const Color& background,
                const Color& text_colour, const BadgeMeasure& measure);

std::vector<BookRowOp> plan_book_row(const BookRowData& row, const BookRowGeometry& g,
                                     const geometry::Rect& viewport,
                                     std::optional<geometry::Point> pointer,
                                     const BookRowColours& colours, const BadgeMeasure& measure);

class FontProvider;
// Paints a plan with the current window's draw list; `content` and `cells` draw the row's own
// parts at their steps.
void draw_book_row_plan(const std::vector<BookRowOp>& plan, FontProvider& fonts,
                        const std::function<void()>& content, const std::function<void()>& cells);

}  // namespace vantrell::gui::widget

// The order-book row's drawing steps: the price tag, the bar, the tints and the badges, with a
// measure of our own (7 pixels a character, 1.3 times the size tall).
#include "src/gui/widget/book_row.h"

#include <gtest/gtest.h>

namespace vantrell::gui::widget {
namespace {

using geometry::Point;
using geometry::Rect;
namespace op = book_row_op;

Point measure(std::string_view text, bool, float size) {
  return {7.0f * static_cast<float>(text.size()), size * 1.3f};
}

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

BookRowColours colours() {
  BookRowColours c;
  c.tags = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}};
  c.stop_loss = {0.9f, 0.1f, 0.1f, 1};
  c.take_profit = {0.1f, 0.9f, 0.1f, 1};
  c.trailing = {0.1f, 0.1f, 0.9f, 1};
  c.hover = {1, 1, 1, 0.1f};
  c.start = {0.5f, 0.5f, 0, 1};
  c.label = {0, 0.5f, 0.5f, 1};
  c.badge_text = {1, 1, 1, 1};
  c.badge_default = {0.3f, 0.3f, 0.3f, 1};
  return c;
}

// A row 20 tall: A is the whole row, R the cells from x 100, C1 100..160, C2 160..220.
BookRowGeometry geometry() {
  return {.a = {0, 100, 300, 20},
          .r = {100, 100, 200, 20},
          .c1 = {100, 100, 60, 20},
          .c2 = {160, 100, 60, 20},
          .widget = {100, 100, 200, 20}};
}
const Rect kViewport{0, 0, 300, 400};

template <typename T>
std::vector<T> all(const std::vector<BookRowOp>& plan) {
  std::vector<T> out;
  for (const auto& o : plan) {
    if (const T* t = std::get_if<T>(&o)) out.push_back(*t);
  }
  return out;
}

TEST(BookRow, BadgesAreSquareForShortTextsAndGrowLeftwards) {
  std::vector<BookRowOp> plan;
  plan_badge(plan, "X", {0, 10, 200, 20}, 10, kViewport, {0, 0, 0, 1}, {1, 1, 1, 1}, measure);
  const auto fills = all<op::Fill>(plan);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect, (Rect{187, 10, 13, 20}));  // 1.3 x 10 wide: square by height
  EXPECT_EQ(fills[0].radius, 2);
  plan.clear();
  plan_badge(plan, " LONG TEXT ", {0, 10, 200, 20}, 10, kViewport, {}, {}, measure);
  EXPECT_EQ(all<op::Fill>(plan)[0].rect, (Rect{123, 10, 77, 20}));
  plan.clear();
  plan_badge(plan, "X", {0, 500, 200, 20}, 10, kViewport, {}, {}, measure);  // outside the view
  EXPECT_TRUE(plan.empty());
}

TEST(BookRow, PriceTagTextAndBox) {
  EXPECT_EQ(price_tag_text(d("1234.565"), true, false), "1 234.57");
  EXPECT_EQ(price_tag_text(d("-0.005"), true, false), "-0.01");
  EXPECT_EQ(price_tag_text(d("12345.5"), false, true), "12K");
  EXPECT_EQ(price_tag_text(d("12345.50"), false, false), "12 345.50");

  BookRowData row;
  row.tag_mode = false;
  row.tag_price = d("123456789");  // 11 characters grouped: 77 wide, more than the cell
  row.font_size = 10;
  const auto plan = plan_book_row(row, geometry(), kViewport, std::nullopt, colours(), measure);
  const auto clips = all<op::PushClip>(plan);
  ASSERT_FALSE(clips.empty());
  EXPECT_EQ(clips[0].rect, (Rect{83, 100, 77, 20}));  // widened to the left of C1
  const auto texts = all<op::Text>(plan);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].anchor.x, 155);  // C1's right edge less 5
  EXPECT_TRUE(texts[0].semibold);
  EXPECT_FLOAT_EQ(all<op::Fill>(plan)[0].colour.a, 0.55f);

  row.tag_price = d("1");
  row.tag_side = 1;
  const auto side = plan_book_row(row, geometry(), kViewport, std::nullopt, colours(), measure);
  EXPECT_EQ(all<op::PushClip>(side)[0].rect, (Rect{240, 100, 60, 20}));  // R's right edge

  // A marker kind in effect draws no tag; without a tag mode neither tag nor kind.
  row.tag_kind = MarkerKind::Trailing;
  EXPECT_TRUE(all<op::Text>(plan_book_row(row, geometry(), kViewport, std::nullopt, colours(),
                                          measure))
                  .empty());
}

TEST(BookRow, BarTintsAndHover) {
  BookRowData row;
  row.bar_value = d("300");
  row.bar_max = d("100");
  row.tint_a_on = true;
  row.tint_a_rgb = {0.2f, 0.4f, 0.6f, 1};
  auto plan = plan_book_row(row, geometry(), kViewport, Point{150, 110}, colours(), measure);
  auto fills = all<op::Fill>(plan);
  // bar (capped at the cell), hover, tint strip left of R, tint of C1.
  ASSERT_EQ(fills.size(), 4u);
  EXPECT_EQ(fills[0].rect, (Rect{100, 100, 60, 20}));
  EXPECT_EQ(fills[1].rect, geometry().r);
  EXPECT_EQ(fills[2].rect, (Rect{0, 100, 100, 20}));
  EXPECT_FLOAT_EQ(fills[3].colour.a, 0.3f);

  row.bar_max = d("0");
  BookRowGeometry flush = geometry();
  flush.r.x = 0;
  plan = plan_book_row(row, flush, kViewport, std::nullopt, colours(), measure);
  fills = all<op::Fill>(plan);
  ASSERT_EQ(fills.size(), 2u);  // no hover, no strip when R starts at the view's left edge
  EXPECT_EQ(fills[0].rect.width, 0);
}

TEST(BookRow, BadgesFollowLabelStartMarkerAndHover) {
  BookRowData row;
  row.font_size = 10;
  row.marker_text = "M";
  row.hover_kind = MarkerKind::TakeProfit;
  // Hover badge: up to 96 left of the row, not at its right edge.
  auto texts = [&](std::optional<Point> p) {
    std::vector<std::string> out;
    for (const auto& t : all<op::Text>(plan_book_row(row, geometry(), kViewport, p, colours(), measure))) {
      out.push_back(t.text);
    }
    return out;
  };
  EXPECT_EQ(texts(Point{4, 105}), std::vector<std::string>{" TP "});
  EXPECT_EQ(texts(Point{3.9f, 105}), std::vector<std::string>{});
  EXPECT_EQ(texts(Point{300, 105}), std::vector<std::string>{});
  // Hovered row: the marker text, then the hover badge.
  EXPECT_EQ(texts(Point{150, 105}), (std::vector<std::string>{"M", " TP "}));
  row.start_on = true;
  EXPECT_EQ(texts(std::nullopt), std::vector<std::string>{" Старт "});
  row.label_text = "L";
  EXPECT_EQ(texts(Point{150, 105}), std::vector<std::string>{" L "});

  // A kind in effect colours the marker badge and stops the hover badge.
  row = {};
  row.marker_text = "M";
  row.tag_mode = true;
  row.tag_kind = MarkerKind::LimitSell;
  row.hover_kind = MarkerKind::TakeProfit;
  const auto plan = plan_book_row(row, geometry(), kViewport, Point{150, 105}, colours(), measure);
  const auto fills = all<op::Fill>(plan);
  EXPECT_EQ(fills.back().colour.r, colours().stop_loss.r);
  EXPECT_FLOAT_EQ(fills.back().colour.a, 0.85f);
  EXPECT_EQ(all<op::Text>(plan).size(), 1u);
}

}  // namespace
}  // namespace vantrell::gui::widget

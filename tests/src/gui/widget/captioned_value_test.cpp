#include "src/gui/widget/captioned_value.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrell::gui::widget {
namespace {

struct Pressed {
  std::string text;
  friend bool operator==(const Pressed&, const Pressed&) = default;
};

labels::CaptionedValue<Pressed> pair_value() {
  labels::CaptionedValue<Pressed> v;
  v.value = std::pair<std::string, std::string>("100", "200");
  v.on_press = [](const std::string& text) { return Pressed{text}; };
  return v;
}

TEST(CaptionedValuePress, EachTextSendsItsOwnMessage) {
  auto v = pair_value();
  EXPECT_EQ(captioned_value_press(v, 0), Pressed{"100"});
  EXPECT_EQ(captioned_value_press(v, 1), Pressed{"200"});
  EXPECT_EQ(captioned_value_press(v, 2), std::nullopt);

  labels::CaptionedValue<Pressed> single;
  single.value = std::string("1 234.5");
  single.on_press = [](const std::string& text) { return Pressed{text}; };
  EXPECT_EQ(captioned_value_press(single, 0), Pressed{"1 234.5"});
  EXPECT_EQ(captioned_value_press(single, 1), std::nullopt);
}

TEST(CaptionedValuePress, DisabledOrWithoutBuilderSendsNothing) {
  auto disabled = pair_value();
  disabled.enabled = false;
  EXPECT_EQ(captioned_value_press(disabled, 0), std::nullopt);
  EXPECT_EQ(captioned_value_press(disabled, 1), std::nullopt);

  auto silent = pair_value();
  silent.on_press = nullptr;
  EXPECT_EQ(captioned_value_press(silent, 0), std::nullopt);

  // Highlighting changes the look only.
  auto highlighted = pair_value();
  highlighted.highlighted = true;
  EXPECT_EQ(captioned_value_press(highlighted, 0), Pressed{"100"});
}

TEST(CaptionedValueLayout, ColumnFiveApartAbsentCaptionsTakeNoRoom) {
  const TextSize value{40, 16.9f};
  // The value alone.
  const auto alone = layout_captioned_value(std::nullopt, value, std::nullopt, std::nullopt);
  EXPECT_FALSE(alone.above_y);
  EXPECT_FALSE(alone.below_y);
  EXPECT_EQ(alone.value_y, 0.0f);
  EXPECT_FLOAT_EQ(alone.width, 40.0f);
  EXPECT_FLOAT_EQ(alone.height, 16.9f);

  // Both captions: above, 5, value, 5, below.
  const TextSize above{60, 15.6f};
  const TextSize below{20, 13.0f};
  const auto full = layout_captioned_value(above, value, std::nullopt, below);
  ASSERT_TRUE(full.above_y && full.below_y);
  EXPECT_EQ(*full.above_y, 0.0f);
  EXPECT_FLOAT_EQ(full.value_y, 15.6f + 5.0f);
  EXPECT_FLOAT_EQ(*full.below_y, 15.6f + 5.0f + 16.9f + 5.0f);
  EXPECT_FLOAT_EQ(full.height, 15.6f + 5.0f + 16.9f + 5.0f + 13.0f);
  EXPECT_FLOAT_EQ(full.width, 60.0f);

  // Only the caption below.
  const auto under = layout_captioned_value(std::nullopt, value, std::nullopt, below);
  EXPECT_EQ(under.value_y, 0.0f);
  EXPECT_FLOAT_EQ(*under.below_y, 16.9f + 5.0f);
}

TEST(CaptionedValueLayout, PairSitsOnOneLineFiveApart) {
  const auto l =
      layout_captioned_value(std::nullopt, TextSize{30, 16.9f}, TextSize{50, 16.9f}, std::nullopt);
  EXPECT_FLOAT_EQ(l.second_x, 35.0f);
  EXPECT_FLOAT_EQ(l.width, 85.0f);
  EXPECT_FLOAT_EQ(l.height, 16.9f);
}

}  // namespace
}  // namespace vantrell::gui::widget

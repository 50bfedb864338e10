#include "src/gui/widget/callbacks.h"

#include <gtest/gtest.h>

namespace vantrell::gui::widget {
namespace {

using text::Language;

TEST(ViewCallbacks, OptionLabelsInBothLanguages) {
  struct Case {
    std::string_view got_en, want_en;
  };
  const std::vector<Case> en{
      {cluster_mode_label(Language::English, 0), "Bid + Ask"},
      {cluster_mode_label(Language::English, 1), "Delta"},
      {cluster_mode_label(Language::English, 2), "Bid × Ask"},
      {cluster_mode_label(Language::English, 3), "Bid − Ask"},
      {alarm_interval_label(Language::English, 0), "15 min"},
      {alarm_interval_label(Language::English, 3), "4 hours"},
      {order_type_label(Language::English, 0), "Limit"},
      {order_type_label(Language::English, 1), "Market"},
  };
  for (const Case& c : en) EXPECT_EQ(c.got_en, c.want_en);
  // The Russian table differs where the language matters and is never empty.
  EXPECT_NE(order_type_label(Language::Russian, 0), "Limit");
  EXPECT_EQ(alarm_interval_label(Language::Russian, 0), "15 мин");
  EXPECT_EQ(alarm_interval_label(Language::English, 9), "4 hours");  // past the end
  for (std::uint8_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(cluster_mode_label(Language::Russian, i).empty());
    EXPECT_FALSE(alarm_interval_label(Language::Russian, i).empty());
  }
  EXPECT_EQ(local_api_target_label(Language::English, LocalApiAsk{}), "Ask every time");
  EXPECT_EQ(local_api_target_label(Language::Russian, LocalApiAsk{}), "Спрашивать каждый раз");
  EXPECT_EQ(local_api_target_label(Language::English, LocalApiNewTab{}), "New tab");
  EXPECT_EQ(local_api_target_label(Language::Russian, LocalApiNewTab{}), "Новая вкладка");
  EXPECT_EQ(local_api_target_label(Language::English, LocalApiLink{"3"}), "Link 3");
  EXPECT_EQ(local_api_target_label(Language::Russian, LocalApiLink{"3"}), "Линковка 3");
}

TEST(ViewCallbacks, TabStripWheelScroll) {
  using U = WheelDelta::Unit;
  EXPECT_FLOAT_EQ(tab_strip_scroll_offset({U::Lines, 0, 1}), -60);
  EXPECT_FLOAT_EQ(tab_strip_scroll_offset({U::Lines, -2, 1}), 120);
  EXPECT_FLOAT_EQ(tab_strip_scroll_offset({U::Pixels, 12, 40}), -12);
  EXPECT_FLOAT_EQ(tab_strip_scroll_offset({U::Pixels, 0, -7}), 7);
}

TEST(ViewCallbacks, StylesFixTheirRadiiAndWidths) {
  const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1};
  // The settings button has no background until hovered or pressed.
  EXPECT_EQ(settings_button(a, b, c, ButtonStatus::Active).background, std::nullopt);
  EXPECT_EQ(settings_button(a, b, c, ButtonStatus::Disabled).background, std::nullopt);
  EXPECT_EQ(settings_button(a, b, c, ButtonStatus::Hovered).background, a);
  EXPECT_EQ(settings_button(a, b, c, ButtonStatus::Pressed).border, (Border{c, 2, 4}));
  EXPECT_EQ(editor_text_button(a, b, ButtonStatus::Hovered).text, a);
  EXPECT_EQ(editor_text_button(a, b, ButtonStatus::Active).text, b);
  EXPECT_EQ(tab_panel_box(a, b, c), (BoxStyle{b, a, Border{c, 1.5f, 4}, true}));
  EXPECT_EQ(main_view_box(a, b).border, (Border{a, 1, 5}));
  EXPECT_EQ(outline_box(a).background, std::nullopt);
  EXPECT_EQ(editor_swatch_button(a, b, 3).border, (Border{b, 3, 4}));
  EXPECT_EQ(editor_title_button(a, b).text, (Color{0, 0, 0, 1}));
  EXPECT_EQ(tab_strip_button(a, ButtonStatus::Active).border, (Border{a, 1, 4}));
}

}  // namespace
}  // namespace vantrell::gui::widget

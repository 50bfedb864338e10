#include "src/gui/widget/signed_value_label.h"

#include <gtest/gtest.h>

#include "src/storage/theme/builtin.h"

namespace vantrell::gui::widget {
namespace {

using storage::theme::Color;
using storage::theme::StyleKey;

// A theme whose three value colours are told apart easily.
storage::theme::ThemeStyles marked_theme() {
  storage::theme::ThemeStyles theme =
      storage::theme::resolve_theme(*storage::theme::builtin_theme("Dark"));
  theme[StyleKey::PaneTablesPositive] = Color{0.1f, 0.9f, 0.1f, 1};
  theme[StyleKey::PaneTablesNegative] = Color{0.9f, 0.1f, 0.1f, 1};
  theme[StyleKey::PaneTablesNeutral] = Color{0.5f, 0.5f, 0.5f, 1};
  return theme;
}

TEST(SignedValueLabelView, TextAndColourFollowTheSign) {
  const auto theme = marked_theme();
  struct Case {
    const char* value;
    const char* text;
    StyleKey colour;
  };
  const Case cases[] = {
      {"3.14159", "+3.14", StyleKey::PaneTablesPositive},
      {"-1234.5", "-1 235", StyleKey::PaneTablesNegative},
      {"0", "0", StyleKey::PaneTablesNeutral},
      {"0.001", "+0.00", StyleKey::PaneTablesPositive},  // rounds to zero, keeps its sign's tone
      {"12345.5", "+12 346", StyleKey::PaneTablesPositive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const SignedValueLabelView view =
        signed_value_label_view(theme, Decimal::parse_or_panic(c.value));
    EXPECT_EQ(view.text, c.text);
    EXPECT_EQ(view.color, theme[c.colour]);
  }
}

TEST(SignedValueLabelView, VerdanaTwelveWithLineHeight) {
  const SignedValueLabelView view =
      signed_value_label_view(marked_theme(), Decimal::parse_or_panic("1"));
  EXPECT_EQ(view.font.family, "Verdana");
  EXPECT_EQ(view.font.size, 12.0f);
  EXPECT_FLOAT_EQ(view.line_height, 15.6f);
}

TEST(SignedValueColor, OneThemeColourPerTone) {
  const auto theme = marked_theme();
  using core::format::ValueTone;
  EXPECT_EQ(signed_value_color(theme, ValueTone::Positive), theme[StyleKey::PaneTablesPositive]);
  EXPECT_EQ(signed_value_color(theme, ValueTone::Negative), theme[StyleKey::PaneTablesNegative]);
  EXPECT_EQ(signed_value_color(theme, ValueTone::Zero), theme[StyleKey::PaneTablesNeutral]);
}

}  // namespace
}  // namespace vantrell::gui::widget

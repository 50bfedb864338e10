// The colour editor's dependency table, captions and picker; the drawing style in RON.
#include "src/storage/theme/editor.h"
#include "base/serde/serde.h"
#include "src/storage/theme/drawing_style.h"

namespace vantrell::storage::theme {
namespace {

using M = PaletteMember;

TEST(StylePaletteDependencies, FollowThePaletteMembersOfEachKey) {
  const auto& deps = style_palette_dependencies();
  struct Case {
    StyleKey key;
    std::vector<M> members;
  };
  const Case cases[] = {
      {StyleKey::ButtonsPrimaryBackground, {M::Accent}},
      {StyleKey::ButtonsBuyText, {M::Long}},
      {StyleKey::ButtonsDangerText, {M::Danger}},
      {StyleKey::PaneOrderBookSmlLevel, {M::Info, M::Short}},
      {StyleKey::PaneOrderBookEmptyOrder, {M::SurfacePane, M::SurfaceHover}},
      {StyleKey::TextInputSelection, {M::Accent}},
  };
  for (const auto& c : cases) {
    auto it = deps.find(c.key);
    ASSERT_NE(it, deps.end()) << style_key_path(c.key);
    EXPECT_EQ(it->second, c.members) << style_key_path(c.key);
  }
  EXPECT_FALSE(deps.contains(StyleKey::ButtonsPrimaryBorder));
  for (const auto& [key, members] : deps) {
    EXPECT_FALSE(std::count(members.begin(), members.end(), M::Scrim)) << style_key_path(key);
  }
  EXPECT_EQ(&deps, &style_palette_dependencies());  // built once
}

TEST(StylePaletteDependencies, CaptionsJoinTheMemberLabels) {
  const auto& captions = style_dependency_captions();
  EXPECT_EQ(captions.at(StyleKey::PaneOrderBookSmlLevel).english, "Info + Short / ask / down");
  EXPECT_EQ(captions.at(StyleKey::PaneOrderBookSmlLevel).russian,
            "Информация + Продажа / ask / падение");
  EXPECT_EQ(captions.at(StyleKey::ButtonsPrimaryBackground).english, "Accent");
  EXPECT_EQ(captions.size(), style_palette_dependencies().size());
}

TEST(ColorPicker, RegionsAndDrags) {
  EXPECT_EQ(picker_press_region(10, 0), PickerDrag::SaturationValue);
  EXPECT_EQ(picker_press_region(10, 139.9f), PickerDrag::SaturationValue);
  EXPECT_EQ(picker_press_region(10, 143), PickerDrag::None);
  EXPECT_EQ(picker_press_region(10, 146), PickerDrag::Hue);
  EXPECT_EQ(picker_press_region(10, 170), PickerDrag::Alpha);
  EXPECT_EQ(picker_press_region(10, 180), PickerDrag::None);
  EXPECT_EQ(picker_press_region(220, 10), PickerDrag::None);
  EXPECT_EQ(picker_press_region(-1, 10), PickerDrag::None);

  const PickerColor start{100, 0.5f, 0.5f, 0.5f};
  // A hue drag that leaves the picker keeps changing the hue, clamped.
  auto hue = picker_drag_colour(start, StyleKey::ToastInfo, PickerDrag::Hue, 330, 400);
  ASSERT_TRUE(hue);
  auto picked = std::get<OverrideColorPicked>(*hue);
  EXPECT_EQ(picked.key, StyleKey::ToastInfo);
  EXPECT_EQ(picked.color, (PickerColor{360, 0.5f, 0.5f, 0.5f}));

  auto sv = picker_drag_colour(start, M::Accent, PickerDrag::SaturationValue, 55, 35);
  ASSERT_TRUE(sv);
  auto palette_pick = std::get<PaletteColorPicked>(*sv);
  EXPECT_EQ(palette_pick.member, M::Accent);
  EXPECT_EQ(palette_pick.color, (PickerColor{100, 0.25f, 0.75f, 0.5f}));
  auto alpha = picker_drag_colour(start, M::Accent, PickerDrag::Alpha, -20, 0);
  EXPECT_EQ(std::get<PaletteColorPicked>(*alpha).color.a, 0.0f);
  EXPECT_FALSE(picker_drag_colour(start, M::Accent, PickerDrag::None, 10, 10));
}

TEST(DrawingStyleRon, ReadsWithOrWithoutTheStructNameAndInAnyFieldOrder) {
  RawStyle want;
  want.color = ThemedDrawingColor{ThemedColor::Positive};
  want.width = 1.5f;
  want.dashed = true;
  want.style = LineStyle::Dotted;
  for (std::string_view text : {
           "RawStyle(color: Themed(Positive), width: 1.5, dashed: true, style: Some(Dotted))",
           "(color: Themed(Positive), width: 1.5, dashed: true, style: Some(Dotted))",
           "(dashed: true, style: Some(Dotted), width: 1.5, color: Themed(Positive))",
       }) {
    auto style = from_bytes<RawStyle>(Format::Ron, text);
    ASSERT_TRUE(style) << text << ": " << style.error().to_string();
    EXPECT_EQ(*style, want) << text;
  }
  auto custom = from_bytes<RawStyle>(
      Format::Ron, "(color: Custom(r: 1.0, g: 0.5, b: 0.25, a: 1.0), width: 2.0)");
  ASSERT_TRUE(custom) << custom.error().to_string();
  EXPECT_EQ(std::get<CustomDrawingColor>(custom->color),
            (CustomDrawingColor{1.0f, 0.5f, 0.25f, 1.0f}));
  EXPECT_FALSE(custom->dashed);
  EXPECT_FALSE(custom->style);
}

TEST(DrawingStyleRon, RoundTripsAndRefusesUnknownNames) {
  RawStyle s;
  s.color = CustomDrawingColor{0.1f, 0.2f, 0.3f, 0.4f};
  s.width = 3;
  s.style = LineStyle::Dashed;
  auto text = to_bytes(Format::Ron, s);
  ASSERT_TRUE(text);
  auto back = from_bytes<RawStyle>(Format::Ron, *text);
  ASSERT_TRUE(back) << *text << ": " << back.error().to_string();
  EXPECT_EQ(*back, s);

  for (std::string_view bad : {
           "(color: Themed(TrendLine), width: 1.0)",
           "(color: Painted(Text), width: 1.0)",
           "(color: Themed(Text), width: 1.0, style: Some(Wavy))",
           "(color: Themed(Text), width: 1.0, width: 2.0)",
           "(color: Themed(Text))",
       }) {
    EXPECT_FALSE(from_bytes<RawStyle>(Format::Ron, bad)) << bad;
  }
  EXPECT_EQ(themed_color_key(ThemedColor::Highlight), StyleKey::PaneChartHighlightText);
  EXPECT_EQ(themed_color_key(ThemedColor::CrosshairLine), StyleKey::PaneChartCrosshairLine);
}

}  // namespace
}  // namespace vantrell::storage::theme

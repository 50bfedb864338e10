// The panel's widgets driven by pointer input through a headless toolkit context (no window,
// no GPU): each sends its own message.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <vector>

#include "base/time/clock.h"
#include "src/gui/widget/notifications_panel.h"
#include "src/storage/theme/builtin.h"

namespace vantrell::gui::widget {
namespace {

using labels::NotificationCategory;
using labels::PanelSize;
using notifications_panel::Grip;

// Every font request answered by the context's built-in font.
class BuiltinFonts final : public FontProvider {
 public:
  FontHandle font(const FontKey&) override { return {}; }
  FontHandle default_font() override { return {}; }
  float ui_scale() const override { return 1.0f; }
};

class HeadlessPanel : public testing::Test {
 protected:
  HeadlessPanel() : theme_(storage::theme::resolve_theme(*storage::theme::builtin_theme("Dark"))) {
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1024, 720);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    history_.post("Stream lost", "Binance: connection reset", NotificationCategory::System, 1,
                  utc_now());
  }
  ~HeadlessPanel() override { ImGui::DestroyContext(context_); }

  // One frame with the pointer at (x, y), the left button down or up; returns the messages.
  std::vector<NotificationsPanelMessage> frame(float x, float y, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    const NotificationsPanelInput input{.theme = theme_,
                                        .language = text::Language::English,
                                        .stored_size = std::nullopt,
                                        .state = state_,
                                        .history = history_};
    auto out = notifications_panel_view(input, fonts_, 1.0f);
    ImGui::EndFrame();
    return out;
  }

  // Moves to (x, y), presses, releases; the messages of all three frames.
  std::vector<NotificationsPanelMessage> click(float x, float y) {
    std::vector<NotificationsPanelMessage> all;
    for (bool down : {false, true, false}) {
      auto m = frame(x, y, down);
      all.insert(all.end(), m.begin(), m.end());
    }
    return all;
  }

  storage::theme::ThemeStyles theme_;
  BuiltinFonts fonts_;
  labels::NotificationHistory history_;
  NotificationsPanelState state_;
  ImGuiContext* context_ = nullptr;
};

// The panel without a stored size: x 589..949, y 40..640; content starts 12 inside.
constexpr float kLeft = 1024 - 75 - 360;
constexpr float kTop = 40;

TEST_F(HeadlessPanel, CloseCrossSendsClose) {
  const auto m = click(kLeft + 12 + 336 - 10, kTop + 12 + 10);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], NotificationsPanelMessage{notifications_panel::Close{}});
}

TEST_F(HeadlessPanel, TabsSelectTheirCategory) {
  (void)frame(0, 0, false);
  const float tab0 = ImGui::CalcTextSize("System").x + 2 * kNotificationTabPaddingH;
  const float tabs_y = kTop + 12 + kNotificationsCloseButton + 8 + 6;
  auto m = click(kLeft + 12 + tab0 + kNotificationTabSpacing + 5, tabs_y);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], NotificationsPanelMessage{
                      notifications_panel::SelectCategory{NotificationCategory::Trading}});
  // The selected tab sends its selection again when pressed.
  m = click(kLeft + 12 + 5, tabs_y);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], NotificationsPanelMessage{
                      notifications_panel::SelectCategory{NotificationCategory::System}});
}

TEST_F(HeadlessPanel, ClearAllFromTheFooter) {
  const auto m = click(kLeft + 12 + 15, kTop + 600 - 12 - 8);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], NotificationsPanelMessage{notifications_panel::ClearAll{}});
}

TEST_F(HeadlessPanel, GripsSendTheirResize) {
  // The left edge dragged 20 to the left, then the bottom edge 30 down.
  (void)frame(kLeft + 2, 300, false);
  (void)frame(kLeft + 2, 300, true);
  auto m = frame(kLeft - 18, 300, true);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], NotificationsPanelMessage(notifications_panel::Resize{Grip::Left, {380, 600}}));
  (void)frame(kLeft - 18, 300, false);

  (void)frame(kLeft + 200, kTop + 600 - 2, false);
  (void)frame(kLeft + 200, kTop + 600 - 2, true);
  m = frame(kLeft + 205, kTop + 600 + 28, true);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], NotificationsPanelMessage(notifications_panel::Resize{Grip::Bottom, {360, 630}}));
  (void)frame(kLeft + 205, kTop + 600 + 28, false);

  // The corner: both edges, never below the minimum.
  (void)frame(kLeft + 2, kTop + 600 - 2, false);
  (void)frame(kLeft + 2, kTop + 600 - 2, true);
  m = frame(kLeft + 200, kTop + 100, true);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0],
            NotificationsPanelMessage(notifications_panel::Resize{Grip::BottomLeft, {280, 240}}));
}

TEST_F(HeadlessPanel, PointerElsewhereSendsNothing) {
  EXPECT_TRUE(click(100, 100).empty());
  EXPECT_TRUE(click(kLeft + 180, kTop + 300).empty());  // inside the list
}

}  // namespace
}  // namespace vantrell::gui::widget

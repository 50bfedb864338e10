// The notifications panel over the main window's shell, in both languages, written to
// <build folder>/screenshots/notifications_<en|ru>.png for looking at.
#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/time/clock.h"
#include "base/time/time_delta.h"
#include "src/gui/runtime/screenshot.h"
#include "src/gui/runtime/window_system.h"
#include "src/gui/view/shell_colors.h"
#include "src/gui/view/view.h"
#include "src/gui/widget/captioned_value.h"
#include "src/gui/widget/notifications_panel.h"
#include "src/gui/widget/signed_value_label.h"

namespace vantrell::gui::widget {
namespace {

using labels::NotificationCategory;
using storage::theme::StyleKey;

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // top row first

  std::array<int, 3> at(int x, int y) const {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }
};

std::array<int, 3> rgb_of(const storage::theme::Color& c) {
  const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

void expect_near(std::array<int, 3> got, std::array<int, 3> want) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 2) << "channel " << i;
}

// Draws the shell and then `draw` for a few frames and reads the last one back.
std::optional<Frame> render_over_shell(app::App& app,
                                       const std::function<void(FontProvider&)>& draw) {
  runtime::WindowSystem windows(runtime::default_gui_settings());
  if (!windows.init()) return std::nullopt;
  const Size size{1024, 720};
  auto id = windows.open_window(size, "notifications");
  if (!id) return std::nullopt;
  app.main_window = *id;
  app.windows[*id] = app::AppWindow{.size = size};
  windows.refresh_fonts();
  // One frame of the shell alone sets up the window's toolkit state and the shared font
  // texture.
  std::vector<app::Message> ignored;
  windows.draw(app, *id, ignored);
  windows.refresh_fonts();

  Frame frame;
  for (int i = 0; i < 4; ++i) {
    runtime::NativeWindow* w = windows.find(*id);
    SDL_GL_MakeCurrent(w->window, w->gl);
    ImGui::SetCurrentContext(w->imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.FontDefault = static_cast<ImFont*>(windows.fonts().default_font().font);
    const ImTextureID texture = io.Fonts->TexID;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    io.Fonts->SetTexID(texture);
    ImGui::NewFrame();
    w->memory.begin_frame(monotonic_now());
    view::ViewContext ctx{
        .window = *id, .memory = w->memory, .fonts = windows.fonts(), .out = ignored};
    view::view(app, *id, ctx);
    draw(windows.fonts());
    w->memory.end_frame();
    ImGui::Render();
    int fw = 0, fh = 0;
    SDL_GL_GetDrawableSize(w->window, &fw, &fh);
    glViewport(0, 0, fw, fh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    frame.width = fw;
    frame.height = fh;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(fw) * fh * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, fw, fh, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    frame.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(fw) * 4;
    for (int y = 0; y < fh; ++y) {
      std::memcpy(frame.rgba.data() + static_cast<std::size_t>(y) * row,
                  raw.data() + static_cast<std::size_t>(fh - 1 - y) * row, row);
    }
    SDL_GL_SwapWindow(w->window);
    // Fonts the panel asked for join the atlas between frames.
    windows.refresh_fonts();
  }
  return frame;
}

bool write_png(const std::filesystem::path& path, const Frame& frame) {
  std::filesystem::create_directories(path.parent_path());
  return stbi_write_png(path.c_str(), frame.width, frame.height, 4, frame.rgba.data(),
                        frame.width * 4) != 0;
}

void fill_history(labels::NotificationHistory& history, text::Language language) {
  const DateTime now = utc_now();
  const bool en = language == text::Language::English;
  history.post(en ? "Stream lost" : "Поток потерян",
               en ? "Binance futures order book: connection reset, reconnecting"
                  : "Стакан Binance futures: соединение сброшено, переподключение",
               NotificationCategory::System, 1, now - TimeDelta::minutes(42));
  history.post(en ? "Order rejected" : "Ордер отклонён", "", NotificationCategory::Trading, 2,
               now - TimeDelta::minutes(20));
  history.post(en ? "Stream restored" : "Поток восстановлен", "", NotificationCategory::System, 0,
               now - TimeDelta::minutes(41));
  history.post(en ? "API key expired" : "Срок API-ключа истёк",
               en ? "Bybit: renew the key in the connection settings to keep trading"
                  : "Bybit: обновите ключ в настройках подключения, чтобы продолжить торговлю",
               NotificationCategory::System, 2, now - TimeDelta::seconds(15));
}

TEST(NotificationsPanelScreenshot, BothLanguagesOverTheShell) {
  if (!runtime::display_available()) GTEST_SKIP() << "no display to open a window on";
  for (text::Language language : {text::Language::English, text::Language::Russian}) {
    const bool en = language == text::Language::English;
    SCOPED_TRACE(en ? "en" : "ru");
    app::App app = app::app_new(app::BootState{});
    const storage::theme::ThemeStyles& theme = view::effective_styles(app);
    labels::NotificationHistory history;
    fill_history(history, language);
    view::set_view_language(language);
    std::vector<NotificationsPanelMessage> messages;
    const NotificationsPanelInput input{.theme = theme,
                                        .language = language,
                                        .stored_size = std::nullopt,
                                        .state = {},
                                        .history = history};
    const auto frame = render_over_shell(
        app, [&](FontProvider& fonts) { messages = notifications_panel_view(input, fonts, 1.0f); });
    view::clear_view_language();
    if (!frame) GTEST_SKIP() << "no window could be opened";

    const auto path = std::filesystem::path(VANTRELL_SCREENSHOT_DIR) /
                      (std::string("notifications_") + (en ? "en" : "ru") + ".png");
    ASSERT_TRUE(write_png(path, *frame));

    // The panel hangs 40 from the top and 75 from the right, 360 x 600; its background shows
    // in its padding, the window's title bar to its left.
    ASSERT_EQ(frame->width, 1024);
    const int left = 1024 - 75 - 360;
    expect_near(frame->at(left + 350, 40 + 590), rgb_of(theme[StyleKey::ToastBackground]));
    expect_near(frame->at(left - 20, 10), rgb_of(theme[StyleKey::HeaderBackground]));
    // Text in the header row (the title) and the first entry's level mark in the error colour.
    bool title = false;
    for (int x = left + 12; x < left + 120 && !title; ++x) {
      for (int y = 52; y < 72 && !title; ++y) {
        const auto p = frame->at(x, y);
        title = p[0] > 150 && p[1] > 150 && p[2] > 150;
      }
    }
    EXPECT_TRUE(title);
    const auto error = rgb_of(theme[StyleKey::ToastError]);
    bool mark = false;
    for (int x = left + 12; x < left + 30 && !mark; ++x) {
      for (int y = 100; y < 140 && !mark; ++y) {
        const auto p = frame->at(x, y);
        mark = std::abs(p[0] - error[0]) < 12 && std::abs(p[1] - error[1]) < 12 &&
               std::abs(p[2] - error[2]) < 12;
      }
    }
    EXPECT_TRUE(mark);
    // Nothing was pressed.
    EXPECT_TRUE(messages.empty());
  }
}

// A category without notifications shows only the empty text, even when others have some.
TEST(NotificationsPanelScreenshot, EmptyCategory) {
  if (!runtime::display_available()) GTEST_SKIP() << "no display to open a window on";
  app::App app = app::app_new(app::BootState{});
  const storage::theme::ThemeStyles& theme = view::effective_styles(app);
  labels::NotificationHistory history;
  fill_history(history, text::Language::Russian);
  const NotificationsPanelInput input{.theme = theme,
                                      .language = text::Language::Russian,
                                      .stored_size = labels::PanelSize{300, 260},
                                      .state = {.selected = NotificationCategory::Screener},
                                      .history = history};
  const auto frame = render_over_shell(
      app, [&](FontProvider& fonts) { (void)notifications_panel_view(input, fonts, 1.0f); });
  if (!frame) GTEST_SKIP() << "no window could be opened";
  ASSERT_TRUE(write_png(
      std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / "notifications_empty_ru.png", *frame));
  // The stored size: 300 x 260 hanging from the corner; below the header and tabs only the
  // empty text, no entry line (no level mark colours anywhere in the list).
  const int left = 1024 - 75 - 300;
  expect_near(frame->at(left + 290, 40 + 250), rgb_of(theme[StyleKey::ToastBackground]));
  expect_near(frame->at(left + 150, 40 + 300), rgb_of(theme[StyleKey::PaneBackground]));
  const auto info = rgb_of(theme[StyleKey::ToastInfo]);
  const auto warning = rgb_of(theme[StyleKey::ToastWarning]);
  for (int y = 110; y < 220; ++y) {
    for (int x = left + 12; x < left + 30; ++x) {
      const auto p = frame->at(x, y);
      EXPECT_FALSE(p == info || p == warning) << x << "," << y;
    }
  }
}

// Captioned values (single, pair, highlighted, disabled) and signed labels in every tone.
TEST(LabelWidgetsScreenshot, CaptionedValuesAndSignedLabels) {
  if (!runtime::display_available()) GTEST_SKIP() << "no display to open a window on";
  app::App app = app::app_new(app::BootState{});
  const storage::theme::ThemeStyles& theme = view::effective_styles(app);
  const CaptionedValueStyle style = captioned_value_style(theme);
  struct Pressed {
    std::string text;
  };
  std::vector<labels::CaptionedValue<Pressed>> values(4);
  values[0].value = std::string("1 234 567.89");
  values[0].above = labels::Caption{"Volume:", 12};
  values[1].value = std::pair<std::string, std::string>("100", "200");
  values[1].above = labels::Caption{"Range:", 12};
  values[1].below = labels::Caption{"USDT", 10};
  values[2].value = std::string("0.5");
  values[2].highlighted = true;
  values[2].below = labels::Caption{"Highlighted", 11};
  values[3].value = std::string("42");
  values[3].enabled = false;
  values[3].above = labels::Caption{"Disabled", 12};
  for (auto& v : values) v.on_press = [](const std::string& t) { return Pressed{t}; };
  const char* amounts[] = {"3.14159", "-1234.5", "0", "0.001"};
  std::vector<SignedValueLabelView> signed_labels;
  for (const char* a : amounts) {
    signed_labels.push_back(signed_value_label_view(theme, Decimal::parse_or_panic(a)));
  }
  int presses = 0;
  const auto frame = render_over_shell(app, [&](FontProvider& fonts) {
    ImGui::SetNextWindowPos(ImVec2(40, 80));
    ImGui::SetNextWindowSize(ImVec2(420, 220));
    ImGui::Begin("##labels", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    float x = 50;
    for (std::size_t i = 0; i < values.size(); ++i) {
      ImGui::SetCursorScreenPos(ImVec2(x, 100));
      ImGui::PushID(static_cast<int>(i));
      if (captioned_value_view(values[i], style, fonts, 1.0f)) ++presses;
      ImGui::PopID();
      x = ImGui::GetItemRectMax().x + 24;
    }
    x = 50;
    for (const SignedValueLabelView& label : signed_labels) {
      ImGui::SetCursorScreenPos(ImVec2(x, 200));
      draw_signed_value_label(label, fonts, 1.0f);
      x = ImGui::GetItemRectMax().x + 24;
    }
    ImGui::End();
  });
  if (!frame) GTEST_SKIP() << "no window could be opened";
  ASSERT_TRUE(
      write_png(std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / "label_widgets_en.png", *frame));
  EXPECT_EQ(presses, 0);
  // The signed labels' row holds the positive and negative colours.
  const auto has = [&](const storage::theme::Color& c) {
    const auto want = rgb_of(c);
    for (int y = 196; y < 222; ++y) {
      for (int x = 50; x < 420; ++x) {
        const auto p = frame->at(x, y);
        if (std::abs(p[0] - want[0]) < 10 && std::abs(p[1] - want[1]) < 10 &&
            std::abs(p[2] - want[2]) < 10) {
          return true;
        }
      }
    }
    return false;
  };
  EXPECT_TRUE(has(theme[StyleKey::PaneTablesPositive]));
  EXPECT_TRUE(has(theme[StyleKey::PaneTablesNegative]));
}

}  // namespace
}  // namespace vantrell::gui::widget

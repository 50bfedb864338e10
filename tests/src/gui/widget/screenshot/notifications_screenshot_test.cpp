// The notifications panel over the main window's shell, in both languages, written to
// build/screenshots/notifications_<en|ru>.png for looking at.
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
#include <string>
#include <vector>

#include "base/time/clock.h"
#include "base/time/time_delta.h"
#include "src/gui/runtime/screenshot.h"
#include "src/gui/runtime/window_system.h"
#include "src/gui/view/shell_colors.h"
#include "src/gui/view/view.h"
#include "src/gui/widget/notifications_panel.h"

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

// Draws the shell and the panel for a few frames and reads the last one back.
std::optional<Frame> render_panel(app::App& app, const NotificationsPanelInput& input,
                                  std::vector<NotificationsPanelMessage>& messages) {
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
    view::ViewContext ctx{.window = *id, .memory = w->memory, .fonts = windows.fonts(), .out = ignored};
    view::view(app, *id, ctx);
    messages = notifications_panel_view(input, windows.fonts(), 1.0f);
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
    const auto frame = render_panel(app, input, messages);
    view::set_view_language(text::Language::English);
    if (!frame) GTEST_SKIP() << "no window could be opened";

    const auto path = std::filesystem::path(VANTRELL_SCREENSHOT_DIR) /
                      (std::string("notifications_") + (en ? "en" : "ru") + ".png");
    std::filesystem::create_directories(path.parent_path());
    ASSERT_NE(stbi_write_png(path.c_str(), frame->width, frame->height, 4, frame->rgba.data(),
                             frame->width * 4),
              0);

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

}  // namespace
}  // namespace vantrell::gui::widget

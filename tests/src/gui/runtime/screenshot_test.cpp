#include "src/gui/runtime/screenshot.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "src/gui/view/style.h"

namespace vantrell::gui::runtime {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixel(const unsigned char* data, int width, int x, int y) {
  const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 4;
  return Rgb{p[0], p[1], p[2]};
}

Rgb hex(std::uint32_t c) {
  return Rgb{static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
             static_cast<int>(c & 0xFF)};
}

void expect_near(Rgb got, Rgb want) {
  EXPECT_NEAR(got.r, want.r, 2);
  EXPECT_NEAR(got.g, want.g, 2);
  EXPECT_NEAR(got.b, want.b, 2);
}

TEST(Screenshot, MainWindowShell) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  app::App app = app::app_new(app::BootState{});
  ScreenshotOptions options;
  options.path = std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / "main_window.png";
  options.size = Size{1024, 640};
  std::filesystem::remove(options.path);
  auto written = render_screenshot(app, options);
  if (!written && written.error().kind != GuiError::Kind::Io) {
    GTEST_SKIP() << "no window could be opened: " << written.error().to_string();
  }
  ASSERT_TRUE(written.has_value()) << written.error().to_string();

  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(options.path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 640);
  // Title bar on top, the tab area below it, the window background in the padding.
  expect_near(pixel(data, w, 300, 10), hex(view::neutral::kTitleBarBackground));
  expect_near(pixel(data, w, 500, 400), hex(view::neutral::kTabArea));
  expect_near(pixel(data, w, 2, 400), hex(view::neutral::kWindowBackground));
  // The status row draws text (the clock) near the right end of the title bar.
  bool text = false;
  for (int x = w - 260; x < w && !text; ++x) {
    for (int y = 8; y < 28 && !text; ++y) {
      const Rgb p = pixel(data, w, x, y);
      text = p.r > 120 && p.g > 120 && p.b > 120;
    }
  }
  EXPECT_TRUE(text);
  stbi_image_free(data);
}

}  // namespace
}  // namespace vantrell::gui::runtime

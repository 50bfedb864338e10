// A stored layout of two windows with split panes, opened as the program opens it and drawn:
// the main window with a three-pane tab and a tear-off window with a two-pane tab. The frames
// land in build/screenshots for looking at; each is checked for its panes' title bars.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/storage/layout/tree/tabs.h"
#include "src/gui/app/update.h"
#include "src/gui/runtime/screenshot.h"
#include "src/gui/view/shell_colors.h"
#include "src/gui/view/view.h"
#include "src/storage/theme/style_key.h"

namespace vantrell::gui::runtime {
namespace {

namespace tree = core::storage::layout::tree;

tree::PaneContent book() {
  core::storage::layout::panes::OrderBookPane pane;
  pane.exchange = {core::market::ExchangeName::Binance, core::market::MarketType::Futures};
  pane.symbol_pair = {"BTC", "USDT"};
  return tree::OrderBookContent{tree::OrderBookFull{std::move(pane)}};
}

app::App two_window_app() {
  app::BootState boot;
  tree::PersistedWindow main;
  main.tabs = tree::single_tab("Books");
  tree::add_tab(main.tabs, "Research");
  tree::activate_tab(main.tabs, main.tabs.tabs[0].id);
  main.tabs.tabs[0].panes.root = tree::Configuration::split(
      tree::Axis::Vertical, 0.4f, tree::Configuration::leaf(tree::TableContent{}),
      tree::Configuration::split(tree::Axis::Horizontal, 0.55f,
                                 tree::Configuration::leaf(tree::AnalysisContent{}),
                                 tree::Configuration::leaf(book(), std::string("1"))));
  tree::PersistedWindow tear_off;
  tear_off.size = tree::Size{900, 600};
  tear_off.tabs = tree::single_tab("Side");
  tear_off.tabs.tabs[0].panes.root = tree::Configuration::split(
      tree::Axis::Horizontal, 0.5f, tree::Configuration::leaf(tree::FinResContent{}),
      tree::Configuration::leaf({}));
  boot.ui_state.windows.windows = {main, tear_off};
  app::App app = app::app_new(std::move(boot));
  // The program's opening: the main window, then the stored tear-off window.
  app::Task opened = app::update(app, app::MainWindowOpened{1, Size{1280, 720}});
  for (const auto& op : opened.ops()) {
    if (const auto* open = std::get_if<app::window_op::Open>(&op)) {
      (void)app::update(app, app::WindowEvent{2, app::window_event::Opened{{}, open->size, open->request}});
    }
  }
  return app;
}

// The gaps of window background crossed by a line down the frame at x below the title bar:
// the padding above and below the grid and one between every two panes stacked there.
int background_gaps_at(const unsigned char* data, int width, int height, int x, const app::App& app) {
  const storage::theme::Color c = view::effective_styles(app).palette.surface_base;
  auto channel = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  int runs = 0;
  int length = 0;
  for (int y = 37; y < height; ++y) {
    const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 4;
    const bool match = std::abs(p[0] - channel(c.r)) <= 2 && std::abs(p[1] - channel(c.g)) <= 2 &&
                       std::abs(p[2] - channel(c.b)) <= 2;
    length = match ? length + 1 : 0;
    if (length == 3) ++runs;
  }
  return runs;
}

TEST(TwoWindowScreenshot, StoredWindowsOpenWithTheirSplitPanes) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  app::App app = two_window_app();
  ASSERT_TRUE(app::window_of_layout(app, 1));
  struct Shot {
    std::size_t layout;
    const char* name;
    Size size;
    int x;           // a column through the panes
    int gaps;        // background gaps it crosses
  };
  for (const Shot& s : {Shot{0, "two_windows_main", Size{1280, 720}, 900, 3},
                        Shot{1, "two_windows_tear_off", Size{900, 600}, 450, 3}}) {
    SCOPED_TRACE(s.name);
    ScreenshotOptions options;
    options.size = s.size;
    options.layout = s.layout;
    options.path = std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / (std::string(s.name) + ".png");
    auto written = render_screenshot(app, options);
    if (!written && written.error().kind != GuiError::Kind::Io) {
      GTEST_SKIP() << "no window could be opened: " << written.error().to_string();
    }
    ASSERT_TRUE(written.has_value()) << written.error().to_string();
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(options.path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(background_gaps_at(data, w, h, s.x, app), s.gaps);
    stbi_image_free(data);
  }
}

}  // namespace
}  // namespace vantrell::gui::runtime

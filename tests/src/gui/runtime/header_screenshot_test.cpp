// The main window's header with several tabs, and the two tab dialogs, in a dark and a light
// theme; the frames land in build/screenshots for looking at.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/storage/layout/tree/tabs.h"
#include "src/gui/labels/notifications.h"
#include "src/gui/runtime/screenshot.h"
#include "src/gui/view/shell_colors.h"
#include "src/gui/view/view.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/style_key.h"

namespace vantrell::gui::runtime {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixel(const unsigned char* data, int width, int x, int y) {
  const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 4;
  return Rgb{p[0], p[1], p[2]};
}

Rgb rgb_of(const storage::theme::Color& c) {
  const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return Rgb{channel(c.r), channel(c.g), channel(c.b)};
}

bool near(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

app::App app_with_tabs(std::string_view theme) {
  app::App app = app::app_new(app::BootState{});
  app.theme.source = *storage::theme::builtin_theme(theme);
  app.theme.styles = storage::theme::resolve_theme(app.theme.source);
  auto& tabs = app::main_tabs(app);
  tabs.tabs.front().name = "BTC scalping";
  core::storage::layout::tree::add_tab(tabs, "Alts");
  core::storage::layout::tree::add_tab(tabs, "Tab 3");
  core::storage::layout::tree::activate_tab(tabs, tabs.tabs[1].id);
  return app;
}

std::filesystem::path shot(std::string name) {
  return std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / (name + ".png");
}

TEST(HeaderScreenshot, TabsAndDialogsInDarkAndLight) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  for (std::string_view theme : {"Dark", "Light"}) {
    SCOPED_TRACE(std::string(theme));
    const std::string slug = theme == "Dark" ? "dark" : "light";
    app::App app = app_with_tabs(theme);
    ScreenshotOptions options;
    options.size = Size{1280, 720};
    options.path = shot("header_tabs_" + slug);
    auto written = render_screenshot(app, options);
    if (!written && written.error().kind != GuiError::Kind::Io) {
      GTEST_SKIP() << "no window could be opened: " << written.error().to_string();
    }
    ASSERT_TRUE(written.has_value()) << written.error().to_string();

    // The active (second) tab has its background; the title bar around it has the bar's.
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(options.path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    const Rgb active = rgb_of(app.theme.styles[storage::theme::StyleKey::HeaderTabActiveBackground]);
    const Rgb bar = rgb_of(app.theme.styles[storage::theme::StyleKey::HeaderBackground]);
    int active_columns = 0;
    for (int x = 0; x < 500; ++x) {
      if (near(pixel(data, w, x, 8), active)) ++active_columns;
    }
    EXPECT_GT(active_columns, 30);
    EXPECT_TRUE(near(pixel(data, w, 700, 3), bar));
    stbi_image_free(data);

    // The rename dialog (empty name: "Ok" disabled), then the close confirmation.
    const auto tab = app::main_tabs(app).tabs[1].id;
    app.windows[*app.main_window].modal = app::modals::RenameTabDialog{"", tab};
    options.path = shot("tab_rename_dialog_" + slug);
    ASSERT_TRUE(render_screenshot(app, options).has_value());
    app.windows[*app.main_window].modal = app::modals::ConfirmCloseTab{tab};
    options.path = shot("tab_close_dialog_" + slug);
    ASSERT_TRUE(render_screenshot(app, options).has_value());

    // A grid of four panes: an order book and a chart beside a watchlist over an empty pane.
    app.windows[*app.main_window].modal.reset();
    namespace tree = core::storage::layout::tree;
    app::main_tabs(app).tabs[1].panes.root = tree::Configuration::split(
        tree::Axis::Vertical, 0.6f,
        tree::Configuration::split(tree::Axis::Vertical, 0.5f,
                                   tree::Configuration::leaf(tree::OrderBookContent{}),
                                   tree::Configuration::leaf(tree::ChartContent{})),
        tree::Configuration::split(tree::Axis::Horizontal, 0.5f,
                                   tree::Configuration::leaf(tree::WatchlistContent{}),
                                   tree::Configuration{}));
    options.path = shot("pane_grid_four_" + slug);
    ASSERT_TRUE(render_screenshot(app, options).has_value());

    // Notification cards of each kind, stacked top right over the grid.
    app.toasts = {{"LOCKED", "Trading is locked.", app::ToastKind::Error},
                  {"Order placed", "Buy 0.5 BTCUSDT at 64,250.0", app::ToastKind::Success},
                  {"Binance", "Reconnecting to the futures stream after a long silence from the "
                              "exchange", app::ToastKind::Info},
                  {"Settings imported", "", app::ToastKind::Neutral}};
    options.path = shot("toasts_" + slug);
    ASSERT_TRUE(render_screenshot(app, options).has_value());
    EXPECT_EQ(app.toasts.size(), 4u);  // none timed out while drawn
  }
}

// The other dialogs of the modal layer: the linked-modules notice and the about dialog over
// their veil, and the connections list hanging from the top-right corner (in Russian too).
TEST(HeaderScreenshot, ModalDialogsInDarkAndLight) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  for (std::string_view theme : {"Dark", "Light"}) {
    SCOPED_TRACE(std::string(theme));
    const std::string slug = theme == "Dark" ? "dark" : "light";
    app::App app = app_with_tabs(theme);
    ScreenshotOptions options;
    options.size = Size{1280, 720};
    options.path = shot("dialog_linked_modules_" + slug);
    app.main_window = 1;
    app.windows[1].modal = app::modals::LinkedModulesNotice{};
    auto written = render_screenshot(app, options);
    if (!written && written.error().kind != GuiError::Kind::Io) {
      GTEST_SKIP() << "no window could be opened: " << written.error().to_string();
    }
    ASSERT_TRUE(written.has_value()) << written.error().to_string();
    app.windows[*app.main_window].modal = app::modals::About{};
    options.path = shot("dialog_about_" + slug);
    ASSERT_TRUE(render_screenshot(app, options).has_value());
    app.windows[*app.main_window].modal = app::modals::Connections{};
    options.path = shot("connections_" + slug);
    ASSERT_TRUE(render_screenshot(app, options).has_value());
    // The notifications panel with a few entries of the trading category.
    auto& history = labels::notification_history();
    history.clear();
    history.post("Order filled", "Buy 0.5 BTCUSDT at 64 250.0", labels::NotificationCategory::Trading,
                 0, utc_now());
    history.post("Binance", "Reconnecting to the futures stream", labels::NotificationCategory::Trading,
                 1, utc_now());
    history.post("Order rejected", "Insufficient margin", labels::NotificationCategory::Trading, 2,
                 utc_now());
    app.windows[*app.main_window].modal = app::modals::Notifications{1};
    options.path = shot("notifications_" + slug);
    ASSERT_TRUE(render_screenshot(app, options).has_value());
    history.clear();
    app.windows[*app.main_window].modal = app::modals::Connections{};
    view::set_view_language(text::Language::Russian);
    options.path = shot("connections_ru_" + slug);
    const bool ru = render_screenshot(app, options).has_value();
    view::clear_view_language();
    ASSERT_TRUE(ru);
    // The dialogs stay open while drawn: their views send nothing by themselves.
    EXPECT_TRUE(app.windows[*app.main_window].modal.has_value());

    // The floating clock at its default place and a tab being dragged under the cursor.
    app.windows[*app.main_window].modal.reset();
    app.config.general.clock_detached = true;
    app.config.general.clock_detached_size = 32;
    app.windows[*app.main_window].dragged_tab = app::main_tabs(app).tabs[0].id;
    app.cursor = app::CursorMoved{*app.main_window, Point{300, 200}};
    options.path = shot("detached_clock_tab_drag_" + slug);
    ASSERT_TRUE(render_screenshot(app, options).has_value());
  }
}

// A narrow pane's notice (the Russian "no order book on spot" text) breaks into lines, and a
// short pane's chooser scrolls instead of cutting its last buttons off.
TEST(HeaderScreenshot, NarrowPanesWrapAndScroll) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  using geometry::Axis;
  using geometry::Node;
  view::PreviewTab tab;
  tab.layout = Node::split(1, Axis::Vertical, 0.2f, Node::pane(1),
                           Node::split(2, Axis::Horizontal, 0.3f, Node::pane(2), Node::pane(3)));
  panes::OrderBookContent no_spot;
  no_spot.instrument = panes::InstrumentState::Loaded;
  no_spot.not_offered_on_spot = true;
  tab.panes = {{1, panes::PaneRecord{no_spot}},
               {2, panes::PaneRecord{panes::EmptyContent{}}},
               {3, panes::PaneRecord{panes::EmptyContent{}}}};
  view::set_preview_tab(std::move(tab));
  view::set_view_language(text::Language::Russian);
  app::App app = app::app_new(app::BootState{});
  app.settings.scale_percent = 150;
  ScreenshotOptions options;
  options.size = Size{1000, 640};
  options.path = shot("narrow_panes_ru");
  auto written = render_screenshot(app, options);
  view::clear_view_language();
  view::clear_preview_tab();
  if (!written && written.error().kind != GuiError::Kind::Io) {
    GTEST_SKIP() << "no window could be opened: " << written.error().to_string();
  }
  ASSERT_TRUE(written.has_value()) << written.error().to_string();
}

}  // namespace
}  // namespace vantrell::gui::runtime

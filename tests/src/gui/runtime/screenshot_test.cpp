#include "src/gui/runtime/screenshot.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "base/time/parse.h"
#include "src/gui/view/shell_colors.h"
#include "src/gui/view/style.h"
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

// Every build tree writes into the same screenshot folder and may run these tests at the same
// time, so a frame that is read back is rendered to a file of this run's own and moved to its
// shared name only once it has been checked.
std::filesystem::path own_path(const std::filesystem::path& shared) {
  static const std::string tag = std::to_string(std::random_device{}());
  return shared.parent_path() / (shared.stem().string() + "." + tag + ".tmp.png");
}

void publish(const std::filesystem::path& own, const std::filesystem::path& shared) {
  std::error_code ec;
  std::filesystem::rename(own, shared, ec);
  if (ec) std::filesystem::remove(own, ec);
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
  const std::filesystem::path shared =
      std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / "main_window.png";
  options.path = own_path(shared);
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
  // Title bar on top, the empty pane below it, the window background in the padding, all in
  // the default "Dark" theme's colours.
  const storage::theme::ThemeStyles& styles = view::effective_styles(app);
  expect_near(pixel(data, w, 300, 10), rgb_of(styles[storage::theme::StyleKey::HeaderBackground]));
  expect_near(pixel(data, w, 60, 400), rgb_of(styles[storage::theme::StyleKey::PaneBackground]));
  expect_near(pixel(data, w, 2, 400), rgb_of(styles.palette.surface_base));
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
  publish(options.path, shared);
}

// The shell in every built-in theme and both languages, for looking at; each frame is checked
// for its theme's title bar and pane colours.
TEST(Screenshot, MainWindowInEveryThemeAndLanguage) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  for (std::string_view name : storage::theme::kBuiltinThemeNames) {
    for (text::Language language : {text::Language::English, text::Language::Russian}) {
      SCOPED_TRACE(std::string(name));
      app::App app = app::app_new(app::BootState{});
      app.theme.source = *storage::theme::builtin_theme(name);
      app.theme.styles = storage::theme::resolve_theme(app.theme.source);
      // The settings' language picks the words.
      app.config.general.language = language == text::Language::English
                                        ? core::records::Language::English
                                        : core::records::Language::Russian;
      std::string slug(name);
      std::replace(slug.begin(), slug.end(), ' ', '_');
      std::transform(slug.begin(), slug.end(), slug.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      ScreenshotOptions options;
      const std::filesystem::path shared =
          std::filesystem::path(VANTRELL_SCREENSHOT_DIR) /
          ("main_window_" + slug + (language == text::Language::English ? "_en" : "_ru") + ".png");
      options.path = own_path(shared);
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
      expect_near(pixel(data, w, 300, 10),
                  rgb_of(app.theme.styles[storage::theme::StyleKey::HeaderBackground]));
      expect_near(pixel(data, w, 60, 400),
                  rgb_of(app.theme.styles[storage::theme::StyleKey::PaneBackground]));
      stbi_image_free(data);
      publish(options.path, shared);
    }
  }
}

// A tab of five panes in their shared states: the chooser, loading, not found, no data on
// spot (Russian) and an open link-group picker.
TEST(Screenshot, PaneStates) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  using geometry::Axis;
  using geometry::Node;
  view::PreviewTab tab;
  tab.layout = Node::split(
      1, Axis::Vertical, 0.5f, Node::split(2, Axis::Horizontal, 0.5f, Node::pane(1), Node::pane(2)),
      Node::split(3, Axis::Horizontal, 0.5f, Node::pane(3),
                  Node::split(4, Axis::Vertical, 0.5f, Node::pane(4), Node::pane(5))));
  panes::OrderBookContent loading;
  panes::ChartContent not_found;
  not_found.instrument = panes::InstrumentState::NotFound;
  panes::OrderBookContent no_spot;
  no_spot.instrument = panes::InstrumentState::Loaded;
  no_spot.not_offered_on_spot = true;
  panes::OrderBookContent linked;
  linked.symbol = {"BTC", "USDT"};
  tab.panes = {{1, panes::PaneRecord{panes::EmptyContent{}}},
               {2, panes::PaneRecord{loading, std::string("2"), false, true}},
               {3, panes::PaneRecord{not_found}},
               {4, panes::PaneRecord{no_spot}},
               {5, panes::PaneRecord{linked, std::string("1"), true}}};
  view::set_preview_tab(std::move(tab));
  view::set_view_language(text::Language::Russian);
  app::App app = app::app_new(app::BootState{});
  ScreenshotOptions options;
  options.path = std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / "pane_states_ru.png";
  options.size = Size{1280, 800};
  auto written = render_screenshot(app, options);
  view::clear_view_language();
  view::clear_preview_tab();
  if (!written && written.error().kind != GuiError::Kind::Io) {
    GTEST_SKIP() << "no window could be opened: " << written.error().to_string();
  }
  ASSERT_TRUE(written.has_value()) << written.error().to_string();

  // The list panes: a watchlist without an exchange, one with rows (a favourite, a selected
  // row, a symbol without statistics and "Load more"), and a density screener's header.
  view::PreviewTab lists;
  lists.layout = Node::split(1, Axis::Vertical, 0.3f,
                             Node::split(2, Axis::Horizontal, 0.5f, Node::pane(1), Node::pane(2)),
                             Node::split(3, Axis::Vertical, 0.6f, Node::pane(3), Node::pane(4)));
  panes::WatchlistContent with_exchange;
  with_exchange.state.exchange =
      core::market::Exchange{core::market::ExchangeName::Bybit, core::market::MarketType::Spot};
  with_exchange.state.favorites = {"ETHUSDT"};
  with_exchange.state.sort = core::storage::layout::panes::WatchlistSort{};
  with_exchange.row_limit = 3;
  with_exchange.selected = "BTCUSDT";
  const auto dec = [](std::string_view v) { return Decimal::parse_or_panic(v); };
  const auto symbol = [](std::string text, std::string base) {
    core::market::Symbol out;
    out.symbol = std::move(text);
    out.pair = {std::move(base), "USDT"};
    out.trading = true;
    return out;
  };
  with_exchange.rows = {
      {symbol("BTCUSDT", "BTC"), panes::Stats24h{dec("65000.5"), dec("2.5"), dec("1250000000")}},
      {symbol("ETHUSDT", "ETH"), panes::Stats24h{dec("3100.25"), dec("-1.75"), dec("640000000")}},
      {symbol("NEWUSDT", "NEW"), std::nullopt},
      {symbol("XRPUSDT", "XRP"), panes::Stats24h{dec("0.52"), dec("0"), dec("0")}}};
  panes::ScreenerContent density;
  density.state.mode = core::storage::layout::screener::ScreenerMode::Density;
  density.state.density.columns.current_notional = true;
  density.state.density.columns.status = true;
  for (int i = 0; i < 3; ++i) {
    core::screener::records::signal_kind::Density d;
    d.exchange = i == 2 ? "somewhere" : "binance";
    d.market =
        i == 0 ? core::screener::records::Market::Spot : core::screener::records::Market::Futures;
    d.side = i == 1 ? core::records::Side::Ask : core::records::Side::Bid;
    d.current_notional_usd = dec(i == 0 ? "1250000" : "310000");
    d.distance_pct = dec(i == 1 ? "-0.85" : "1.2");
    d.status = i == 2 ? core::records::DensityStatus::Dead : core::records::DensityStatus::Alive;
    core::screener::records::Signal signal;
    signal.id = std::to_string(i);
    signal.symbol = i == 0 ? "BTCUSDT" : "ETHUSDT";
    signal.ts = *parse_rfc3339("2024-03-01T12:00:00Z");
    signal.kind = d;
    density.rows.push_back(signal);
  }
  density.selected = "1";
  // An order block with a loaded form: a negative threshold is marked and keeps Start off.
  panes::DeviationCaptureContent block;
  block.exchange_set = {core::market::ExchangeName::Binance};
  block.form.loaded = true;
  block.form.distance = std::string("0.5");
  block.form.threshold = "-1";
  block.form.sync_period = std::string("30");
  block.form.volume = std::pair<std::string, std::string>("100", "200");
  block.form.quote = "USDT";
  block.form.buy_side = true;
  lists.panes = {{1, panes::PaneRecord{panes::WatchlistContent{}}},
                 {2, panes::PaneRecord{with_exchange}},
                 {3, panes::PaneRecord{density}},
                 {4, panes::PaneRecord{block, std::string("3")}}};
  view::set_preview_tab(std::move(lists));
  options.path = std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / "list_panes_en.png";
  written = render_screenshot(app, options);
  view::clear_preview_tab();
  ASSERT_TRUE(written.has_value()) << written.error().to_string();
}

// A brash screener filling the window: exchange cells with their market badges, a favourite,
// a blacklisted symbol, the selected row and an event of another kind.
TEST(Screenshot, BrashScreener) {
  if (!display_available()) GTEST_SKIP() << "no display to open a window on";
  namespace kinds = core::screener::records::signal_kind;
  panes::ScreenerContent brash;
  brash.state.mode = core::storage::layout::screener::ScreenerMode::Rude;
  brash.state.columns = {true, true, true, true, true, true, true};
  brash.state.brash_favorites = {"SOLUSDT"};
  brash.state.brash_blacklist = {"DOGEUSDT"};
  const auto dec = [](std::string_view v) { return Decimal::parse_or_panic(v); };
  const char* symbols[] = {"SOLUSDT", "DOGEUSDT", "PEPEUSDT", "WIFUSDT"};
  for (int i = 0; i < 4; ++i) {
    core::screener::records::Signal signal;
    signal.id = std::to_string(i);
    signal.source = "ws";
    signal.symbol = symbols[i];
    signal.ts = *parse_rfc3339("2024-03-01T12:00:00Z");
    signal.exchanges_spot = {"binance", "gate"};
    signal.exchanges_futures = {"bybit", "binance", "hyperliquid", "somedex"};
    if (i < 3) {
      kinds::Activity a;
      a.tags = {core::records::ActivityTag::Yorsh, core::records::ActivityTag::HasFutures};
      a.spread_pct = dec(i == 0 ? "0.42" : "1.5");
      a.volume_per_min_usd = dec("183000");
      a.theoretical_pnl_per_min_usd = dec("2100");
      signal.kind = a;
    } else {
      signal.kind = kinds::Unknown{};
    }
    brash.rows.push_back(signal);
  }
  brash.selected = "2";
  view::PreviewTab tab;
  tab.panes = {{0, panes::PaneRecord{brash}}};
  view::set_preview_tab(std::move(tab));
  app::App app = app::app_new(app::BootState{});
  ScreenshotOptions options;
  options.path = std::filesystem::path(VANTRELL_SCREENSHOT_DIR) / "screener_brash_en.png";
  options.size = Size{1280, 400};
  auto written = render_screenshot(app, options);
  view::clear_preview_tab();
  if (!written && written.error().kind != GuiError::Kind::Io) {
    GTEST_SKIP() << "no window could be opened: " << written.error().to_string();
  }
  ASSERT_TRUE(written.has_value()) << written.error().to_string();
}

}  // namespace
}  // namespace vantrell::gui::runtime

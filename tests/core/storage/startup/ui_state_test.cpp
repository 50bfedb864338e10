// The start-up load of the UI state against a temporary data folder: the first run, the
// legacy window files, a corrupt windows file, the move of drawings out of chart panes and
// the load steps of the stores the loader applies itself.
#include <gtest/gtest.h>

#include <string>

#include "base/decimal/decimal.h"
#include "base/time/parse.h"
#include "core/storage/layout/tree/pane_content.h"
#include "core/storage/startup/ui_state.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
namespace tree = vantrell::core::storage::layout::tree;
namespace panes = vantrell::core::storage::layout::panes;
using vantrell::Decimal;
using vantrell::LogLevel;
using vantrell::core::market::Exchange;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
using vantrell::core::market::SymbolPair;
using namespace vantrell::core::storage::startup;

const Exchange kBinanceFutures{ExchangeName::Binance, MarketType::Futures};
const Exchange kOkxSpot{ExchangeName::Okx, MarketType::Spot};

vantrell::core::storage::ui_state::Drawing hline(const char* price) {
  return vantrell::core::storage::ui_state::HLine{Decimal::from_str(price).value(), {}};
}

vantrell::core::storage::ui_state::DrawingsState set_of(std::initializer_list<const char*> prices) {
  vantrell::core::storage::ui_state::DrawingsState s;
  for (const char* p : prices) vantrell::core::storage::ui_state::add_drawing(s, hline(p));
  return s;
}

tree::Configuration chart_leaf(Exchange exchange, SymbolPair pair, vantrell::core::storage::ui_state::DrawingsState drawings) {
  panes::ChartPane chart;
  chart.exchange = exchange;
  chart.symbol_pair = std::move(pair);
  chart.drawings = std::move(drawings);
  return tree::Configuration::leaf(
      tree::PaneContent{tree::ChartContent{panes::ChartPaneState{panes::ChartPaneCase{chart}}}});
}

tree::Tab tab_with(std::string name, tree::Configuration root) {
  tree::Tab tab = tree::new_tab(std::move(name));
  tab.panes.root = std::move(root);
  return tab;
}

tree::PersistedWindow window_with(tree::Tabs tabs) {
  tree::PersistedWindow w;
  w.tabs = std::move(tabs);
  return w;
}

// The chart pane drawings of every tab, in visiting order.
std::vector<vantrell::core::storage::ui_state::DrawingsState> pane_drawings(tree::Tabs& tabs) {
  std::vector<vantrell::core::storage::ui_state::DrawingsState> out;
  for (auto& tab : tabs.tabs) {
    iter_tree_panes(tab.panes.root, [&](tree::Pane& pane) {
      if (auto* c = std::get_if<tree::ChartContent>(&pane.content)) {
        if (auto* p = std::get_if<panes::ChartPaneCase>(&c->pane)) out.push_back(p->pane.drawings);
      }
    });
  }
  return out;
}

class UiStateLoad : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(vantrell::Format::Ron) == nullptr) GTEST_SKIP();
  }
  std::vector<std::string> backups_of(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& f : folder_names(path("state"))) {
      if (f.starts_with(name) && f.find(".corrupt-") != std::string::npos) out.push_back(f);
    }
    return out;
  }
  void save_windows(const tree::PersistedWindows& w) {
    ASSERT_TRUE(tree::save_windows_state(w).has_value());
  }
};

TEST_F(UiStateLoad, FirstRunBuildsOneDefaultWindowAndWritesTheDefaults) {
  const LoadedUiState ui = load_ui_state();

  ASSERT_EQ(ui.windows.windows.size(), 1u);
  EXPECT_EQ(ui.windows.version, 1u);
  const tree::PersistedWindow& w = ui.windows.windows.front();
  EXPECT_TRUE(w.tabs.tabs.empty());
  EXPECT_EQ(w.size, (tree::Size{1600, 900}));
  EXPECT_FALSE(w.position.has_value());
  EXPECT_FALSE(w.maximized);
  EXPECT_EQ(ui.main_size, (tree::Size{1600, 900}));
  EXPECT_TRUE(ui.main_tabs.tabs.empty());

  EXPECT_TRUE(
      logs_.contains(LogLevel::Info, "Windows state file not found, migrating from legacy layout"));
  EXPECT_EQ(logs_.find("Windows state file not found, migrating from legacy layout")->target,
            "vantrell::storage::state::windows");

  // The legacy files are created with their defaults; the windows file only by a later save.
  EXPECT_TRUE(fs::exists(path("state/window.ron")));
  EXPECT_TRUE(fs::exists(path("state/layout.ron")));
  EXPECT_FALSE(fs::exists(path("state/windows.ron")));
  for (const char* file : {"state/exchanges.ron", "state/drawings.ron",
                           "state/order_book_cache.msgpack", "state/cluster_rings.msgpack"}) {
    EXPECT_TRUE(fs::exists(path(file))) << file;
  }
  for (const char* label :
       {"Exchanges state", "Drawings state", "Order book cache", "Cluster ring cache"}) {
    EXPECT_TRUE(logs_.contains(LogLevel::Info,
                               std::string(label) + " file not found, creating default storage"))
        << label;
  }

  EXPECT_EQ(ui.exchanges.exchanges.size(), 39u);
  EXPECT_EQ(ui.modals, vantrell::core::storage::ui_state::Modals{});
  EXPECT_TRUE(ui.drawings.snapshot().empty());
  EXPECT_TRUE(ui.levels.snapshot().empty());
  EXPECT_TRUE(ui.order_book_cache.items.empty());
}

TEST_F(UiStateLoad, LegacyWindowFilesMakeTheOneWindow) {
  tree::Tabs two;
  two.tabs = {tree::new_tab("A"), tree::new_tab("B")};
  ASSERT_TRUE(save_layout_state(two).has_value());
  ASSERT_TRUE(save_window_state(WindowState{tree::Point{10, 20}, tree::Size{640, 480}, false}));

  struct Case {
    const char* name;
    bool empty_windows_file;  // else no windows file at all
  };
  for (const Case c : {Case{"missing", false}, Case{"empty list", true}}) {
    SCOPED_TRACE(c.name);
    logs_.clear();
    fs::remove(path("state/windows.ron"));
    if (c.empty_windows_file) save_windows(tree::PersistedWindows{7, {}});

    const LoadedUiState ui = load_ui_state();

    ASSERT_EQ(ui.windows.windows.size(), 1u);
    EXPECT_EQ(ui.windows.version, 1u);
    const tree::PersistedWindow& w = ui.windows.windows.front();
    EXPECT_EQ(w.tabs, two);
    EXPECT_EQ(w.position, (tree::Point{10, 20}));
    EXPECT_EQ(w.size, (tree::Size{800, 600}));  // raised to the minimum
    EXPECT_EQ(ui.main_tabs, two);
    EXPECT_EQ(ui.main_position, (tree::Point{10, 20}));
    EXPECT_EQ(logs_.contains(LogLevel::Info,
                             "Windows state file not found, migrating from legacy layout"),
              !c.empty_windows_file);
  }
}

TEST_F(UiStateLoad, LegacyWindowFileWithoutMaximizedIsSetAside) {
  write_text(path("state/window.ron"), "(size: (width: 1024.0, height: 700.0))");
  const auto windows = load_legacy_window_layout();
  ASSERT_EQ(windows.windows.size(), 1u);
  EXPECT_EQ(windows.windows.front().size, (tree::Size{1600, 900}));
  EXPECT_EQ(backups_of("window.ron").size(), 1u);
  EXPECT_EQ(window_state_store().try_load().value(), WindowState{});

  write_text(path("state/window.ron"),
             "WindowState(size: (width: 1024.0, height: 700.0), maximized: true)");
  const auto read = load_legacy_window_layout();
  EXPECT_EQ(read.windows.front().size, (tree::Size{1024, 700}));
  EXPECT_TRUE(read.windows.front().maximized);
  EXPECT_FALSE(read.windows.front().position.has_value());
}

TEST_F(UiStateLoad, CorruptWindowsFileIsSetAsideAndTheLegacyFilesAreLeftAlone) {
  write_text(path("state/windows.ron"), "(version: 1, windows: [(");

  const LoadedUiState ui = load_ui_state();

  ASSERT_EQ(ui.windows.windows.size(), 1u);
  EXPECT_EQ(ui.windows.windows.front(), tree::PersistedWindow{});
  EXPECT_EQ(ui.main_size, (tree::Size{1600, 900}));
  const auto line = logs_.find(
      "Windows state is corrupt; backing it up and starting fresh (legacy fallback "
      "skipped)");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->level, LogLevel::Error);
  EXPECT_TRUE(line->field_text("load_error").has_value());
  EXPECT_EQ(backups_of("windows.ron").size(), 1u);
  EXPECT_FALSE(fs::exists(path("state/windows.ron")));
  EXPECT_FALSE(fs::exists(path("state/window.ron")));
  EXPECT_FALSE(fs::exists(path("state/layout.ron")));

  // The bad file is out of the way: the next layout save writes the file again.
  EXPECT_TRUE(tree::save_windows_state(ui.windows).has_value());
  EXPECT_EQ(tree::try_load_windows_state().value(), ui.windows);
}

TEST_F(UiStateLoad, StoredWindowsAreKeptWholeAtVersionOne) {
  tree::PersistedWindows stored;
  stored.version = 7;
  for (float width : {1000.0F, 1100.0F, 1200.0F}) {
    tree::PersistedWindow w = window_with(tree::single_tab());
    w.size = tree::Size{width, 700};
    stored.windows.push_back(w);
  }
  stored.windows.front().position = tree::Point{5, 6};
  stored.windows.front().maximized = true;
  save_windows(stored);

  const LoadedUiState ui = load_ui_state();

  EXPECT_EQ(ui.windows.version, 1u);
  stored.version = 1;
  EXPECT_EQ(ui.windows, stored);
  EXPECT_EQ(ui.main_tabs, stored.windows.front().tabs);
  EXPECT_EQ(ui.main_size, (tree::Size{1000, 700}));
  EXPECT_EQ(ui.main_position, (tree::Point{5, 6}));
  EXPECT_TRUE(ui.main_maximized);
  EXPECT_FALSE(fs::exists(path("state/window.ron")));
}

TEST_F(UiStateLoad, DrawingsMoveOutOfChartPanesLaterPanesWinning) {
  const SymbolPair btc{"BTC", "USDT"};
  const SymbolPair eth{"ETH", "USDT"};
  vantrell::core::storage::ui_state::DrawingsState only_counters;
  only_counters.next_id = 9;
  only_counters.locked.insert(vantrell::core::storage::ui_state::DrawingId{3});

  tree::Tabs tabs;
  tabs.tabs.push_back(tab_with(
      "first", tree::Configuration::split(tree::Axis::Vertical, 0.5F,
                                          chart_leaf(kBinanceFutures, btc, set_of({"1.5"})),
                                          chart_leaf(kOkxSpot, eth, only_counters))));
  tabs.tabs.push_back(tab_with("second", chart_leaf(kBinanceFutures, btc, set_of({"2", "3"}))));
  tree::PersistedWindows stored;
  stored.windows.push_back(window_with(tabs));
  save_windows(stored);

  const LoadedUiState ui = load_ui_state();

  // The store holds the set of the pane visited last; a set without drawings moved nothing.
  const auto snapshot = ui.drawings.snapshot();
  ASSERT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(snapshot.at(vantrell::core::storage::ui_state::DrawingsKey{kBinanceFutures, btc}), set_of({"2", "3"}));

  // Every chart pane of the main tabs is left with an empty set, in the window list too.
  tree::Tabs main = ui.main_tabs;
  const auto left = pane_drawings(main);
  ASSERT_EQ(left.size(), 3u);
  for (const auto& d : left) EXPECT_EQ(d, vantrell::core::storage::ui_state::DrawingsState{});
  EXPECT_EQ(ui.windows.windows.front().tabs, ui.main_tabs);

  // Both files are written: the drawings and the tabs without pane drawings.
  EXPECT_EQ(vantrell::core::storage::ui_state::load_drawings_state().value().items, snapshot);
  EXPECT_EQ(tree::legacy_layout_store().try_load().value(), ui.main_tabs);
}

TEST_F(UiStateLoad, PanesWithoutDrawingsWriteNothing) {
  vantrell::core::storage::ui_state::DrawingsState only_counters;
  only_counters.next_id = 4;
  tree::Tabs tabs;
  tabs.tabs.push_back(tab_with("t", chart_leaf(kOkxSpot, {"ETH", "USDT"}, only_counters)));
  tree::PersistedWindows stored;
  stored.windows.push_back(window_with(tabs));
  save_windows(stored);
  const std::string default_drawings = (load_ui_state(), read_text(path("state/drawings.ron")));
  ASSERT_FALSE(fs::exists(path("state/layout.ron")));

  // Second start: the stored drawings file stays as the default save wrote it.
  const LoadedUiState ui = load_ui_state();
  EXPECT_TRUE(ui.drawings.snapshot().empty());
  tree::Tabs main = ui.main_tabs;
  EXPECT_EQ(pane_drawings(main).front(), vantrell::core::storage::ui_state::DrawingsState{});
  EXPECT_FALSE(fs::exists(path("state/layout.ron")));
  EXPECT_EQ(read_text(path("state/drawings.ron")), default_drawings);
}

TEST_F(UiStateLoad, FailedDrawingsSaveStillWritesTheTabs) {
  // A folder where the drawings file should be: it cannot be read, so it is not replaced.
  fs::create_directories(path("state/drawings.ron"));
  tree::Tabs tabs;
  tabs.tabs.push_back(tab_with("t", chart_leaf(kBinanceFutures, {"BTC", "USDT"}, set_of({"7"}))));
  tree::PersistedWindows stored;
  stored.windows.push_back(window_with(tabs));
  save_windows(stored);

  const LoadedUiState ui = load_ui_state();

  const auto line = logs_.find("Failed to save migrated drawings");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->level, LogLevel::Error);
  EXPECT_EQ(line->target, "vantrell::storage::state");
  EXPECT_TRUE(fs::is_directory(path("state/drawings.ron")));
  EXPECT_EQ(tree::legacy_layout_store().try_load().value(), ui.main_tabs);
  EXPECT_FALSE(logs_.contains(LogLevel::Error, "Failed to save tabs after drawings migration"));
  // The moved set is still in memory for this run.
  EXPECT_EQ(ui.drawings.snapshot().size(), 1u);
}

TEST_F(UiStateLoad, CorruptStoresTakeTheirOwnSteps) {
  write_text(path("state/exchanges.ron"), "(hide_quote_assets: true)");  // no `exchanges`
  write_text(path("state/drawings.ron"), "(items: {");
  write_text(path("state/order_book_cache.msgpack"), "\xc1garbage");

  const LoadedUiState ui = load_ui_state();

  // Exchanges and drawings: backed up and replaced by their saved defaults.
  EXPECT_EQ(ui.exchanges, vantrell::core::storage::ui_state::default_exchanges_state());
  EXPECT_EQ(backups_of("exchanges.ron").size(), 1u);
  EXPECT_EQ(vantrell::core::storage::ui_state::load_exchanges_state().value(), vantrell::core::storage::ui_state::default_exchanges_state());
  EXPECT_EQ(backups_of("drawings.ron").size(), 1u);
  EXPECT_EQ(vantrell::core::storage::ui_state::load_drawings_state().value(), vantrell::core::storage::ui_state::Drawings{});
  for (const char* label : {"Exchanges state", "Drawings state", "Order book cache"}) {
    EXPECT_TRUE(logs_.contains(LogLevel::Error,
                               std::string(label) + " load error, creating default storage"))
        << label;
  }
  // The cache: empty in memory, the file neither moved nor rewritten.
  EXPECT_TRUE(ui.order_book_cache.items.empty());
  EXPECT_EQ(read_text(path("state/order_book_cache.msgpack")), "\xc1garbage");
  EXPECT_TRUE(backups_of("order_book_cache").empty());
}

TEST_F(UiStateLoad, CachesArePrunedByAgeWhenLoaded) {
  // The fixture's clock stands at 2024-01-01T00:00:00Z.
  const std::int64_t now_ms = 1704067200LL * 1000;
  vantrell::core::storage::caches::OrderBookCache cache;
  const auto entry = [](std::int64_t at) {
    vantrell::core::storage::caches::CachedSnapshot s;
    s.captured_at_ms = at;
    return s;
  };
  cache.items[vantrell::core::storage::caches::CacheKey{kBinanceFutures, "EDGE"}] = entry(now_ms - 604'800'000);
  cache.items[vantrell::core::storage::caches::CacheKey{kBinanceFutures, "STALE"}] = entry(now_ms - 604'800'001);
  cache.items[vantrell::core::storage::caches::CacheKey{kBinanceFutures, "AHEAD"}] = entry(now_ms + 1000);
  ASSERT_TRUE(vantrell::core::storage::caches::save_order_book_cache(cache).has_value());

  const LoadedUiState ui = load_ui_state();

  EXPECT_EQ(ui.order_book_cache.items.size(), 2u);
  EXPECT_FALSE(ui.order_book_cache.items.contains(vantrell::core::storage::caches::CacheKey{kBinanceFutures, "STALE"}));
}

}  // namespace

// Applying an imported settings bundle to the running application: each member replaces (or
// merges into) its state and marks its store for saving; screener settings reach every
// screener pane of every window; errors and cancels change nothing.
#include "src/gui/app/settings_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/log/capture.h"
#include "src/gui/app/update.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::app {
namespace {

namespace tree = core::storage::layout::tree;
using core::storage::layout::screener::ScreenerMode;
using core::storage::layout::screener::ScreenerPane;
using core::storage::ConfigStore;
using core::storage::DataStore;
using core::storage::PersistTarget;
using core::storage::StateStore;

tree::Tab tab_with(tree::Configuration root) {
  tree::Tab tab = tree::new_tab("T");
  tab.panes.root = std::move(root);
  return tab;
}

std::size_t screener_panes_with(const App& app, const ScreenerPane& want) {
  std::size_t n = 0;
  for (const auto& window : app.ui_state.windows.windows) {
    for (const auto& tab : window.tabs.tabs) {
      tree::for_each_pane(tab.panes.root, [&](const tree::Pane& pane) {
        if (const auto* s = std::get_if<tree::ScreenerContent>(&pane.content)) {
          n += s->pane == want;
        }
      });
    }
  }
  return n;
}

class SettingsImport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantrell-import-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ::setenv("VANTRELL_DATA_DIR", dir_.c_str(), 1);

    BootState boot;
    boot.persist = std::make_shared<core::storage::PersistQueue>(
        std::make_shared<core::storage::InlineExecutor>());
    // Two windows; the main one has a screener pane beside an empty one, the other a
    // screener pane of its own.
    tree::PersistedWindow main;
    main.tabs.tabs.push_back(tab_with(tree::Configuration::split(
        tree::Axis::Vertical, 0.5f, tree::Configuration::leaf(tree::ScreenerContent{}),
        tree::Configuration{})));
    tree::PersistedWindow other;
    other.tabs.tabs.push_back(tab_with(tree::Configuration::leaf(tree::ScreenerContent{})));
    boot.ui_state.windows.windows = {main, other};
    boot.data_stores.proxies["office"] = core::storage::connections::Proxy{
        "office", core::storage::connections::ProxyScheme::Socks5, "10.0.0.1:1080", "u", "pw"};
    app_ = app_new(std::move(boot));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::vector<PersistTarget> pending() const {
    auto p = app_.persist->pending();
    std::sort(p.begin(), p.end());
    return p;
  }
  std::size_t count(std::string_view message) const {
    const auto messages = logs_.messages();
    return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), message));
  }

  std::filesystem::path dir_;
  log::LogCapture logs_{"trace"};
  App app_;
};

TEST_F(SettingsImport, ABundleWithOnlyItsVersionChangesNothingButTheLog) {
  const auto windows = app_.ui_state.windows;
  const auto config = app_.config;
  const auto proxies = app_.data_stores.proxies;
  update(app_, SettingsImported{std::make_shared<storage::bundle::ExportedSettings>(
                                    storage::bundle::ExportedSettings{.version = 7}),
                                std::nullopt});
  EXPECT_EQ(app_.ui_state.windows, windows);
  EXPECT_EQ(app_.config, config);
  EXPECT_EQ(app_.data_stores.proxies, proxies);
  EXPECT_TRUE(pending().empty());
  EXPECT_EQ(count("Settings imported"), 1u);
}

TEST_F(SettingsImport, MembersReplaceOrMergeAndMarkTheirStores) {
  storage::bundle::ExportedSettings bundle{.version = 7};
  bundle.config = core::storage::settings::config::default_config();
  bundle.config->general.scale_percent = 150;
  bundle.config->general.show_time = false;
  bundle.tabs = tree::single_tab("Imported");
  bundle.proxies = std::map<std::string, core::storage::connections::Proxy>{
      {"office", {"office", core::storage::connections::ProxyScheme::Http, "10.0.0.2:8080", "u", ""}},
      {"home", {"home", core::storage::connections::ProxyScheme::Socks5, "10.0.0.3:1080", "", ""}}};
  core::storage::connections::Connection c =
      core::storage::connections::new_connection(core::market::ExchangeName::Okx);
  bundle.connections = std::vector<core::storage::connections::Connection>{c};
  ScreenerPane screener;
  screener.mode = ScreenerMode::Prints;
  screener.min_volume = "50000";
  bundle.screener = screener;

  apply_imported_settings(app_, bundle);

  EXPECT_EQ(app_.config.general.scale_percent, 150);
  EXPECT_EQ(app_.settings.scale_percent, 150);
  EXPECT_FALSE(app_.settings.show_time);
  // The main window's tabs are the bundle's; the screener settings then reach the screener
  // pane of the other window (the new main tabs hold none).
  EXPECT_EQ(main_tabs(app_), *bundle.tabs);
  EXPECT_EQ(screener_panes_with(app_, screener), 1u);
  // Proxies merge by name, a blank password keeps the stored one.
  ASSERT_EQ(app_.data_stores.proxies.size(), 2u);
  EXPECT_EQ(app_.data_stores.proxies.at("office").address, "10.0.0.2:8080");
  EXPECT_EQ(app_.data_stores.proxies.at("office").password, "pw");
  ASSERT_EQ(app_.data_stores.connections.size(), 1u);
  EXPECT_EQ(app_.data_stores.connections[0].id, c.id);
  std::vector<PersistTarget> want{
      PersistTarget::config(ConfigStore::General), PersistTarget::config(ConfigStore::Hotkeys),
      PersistTarget::data(DataStore::Connections), PersistTarget::data(DataStore::Proxies),
      PersistTarget::state(StateStore::Layout)};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(pending(), want);
  EXPECT_EQ(count("Settings imported"), 1u);
}

TEST_F(SettingsImport, ScreenerSettingsReachEveryWindowsScreenerPanes) {
  storage::bundle::ExportedSettings bundle{.version = 7};
  ScreenerPane screener;
  screener.mode = ScreenerMode::Rude;
  screener.pinned = true;
  bundle.screener = screener;
  apply_imported_settings(app_, bundle);
  EXPECT_EQ(screener_panes_with(app_, screener), 2u);
  EXPECT_EQ(pending(), std::vector<PersistTarget>{PersistTarget::state(StateStore::Layout)});
}

TEST_F(SettingsImport, AnEmptyTabListLeavesOneNewTab) {
  storage::bundle::ExportedSettings bundle{.version = 7};
  bundle.tabs = tree::Tabs{};
  apply_imported_settings(app_, bundle);
  ASSERT_EQ(main_tabs(app_).tabs.size(), 1u);
  EXPECT_TRUE(main_tabs(app_).tabs[0].panes.root.pane()->content.is_empty());
  EXPECT_EQ(main_tabs(app_).active, main_tabs(app_).tabs[0].id);
}

TEST_F(SettingsImport, TheActiveThemeFollowsTheBundle) {
  storage::bundle::ExportedSettings bundle{.version = 7};
  bundle.active_theme_name = "Light";
  apply_imported_settings(app_, bundle);
  EXPECT_EQ(app_.theme.settings.active_name, "Light");
  EXPECT_EQ(app_.theme.source, *storage::theme::builtin_theme("Light"));
  EXPECT_EQ(app_.theme.styles, storage::theme::resolve_theme(app_.theme.source));
}

TEST_F(SettingsImport, AFailedOrCancelledImportChangesNothing) {
  const auto windows = app_.ui_state.windows;
  update(app_, settings_imported_message(std::unexpected(storage::bundle::BundleError{
                   "parsing settings bundle", ErrorBox(TextError{"missing field `version`"})})));
  EXPECT_EQ(count("Settings import failed"), 1u);
  EXPECT_TRUE(logs_.contains(LogLevel::Error, "Settings import failed"));
  EXPECT_EQ(logs_.find("Settings import failed")->field_text("error"),
            "parsing settings bundle: missing field `version`");
  update(app_, SettingsImported{});
  EXPECT_EQ(app_.ui_state.windows, windows);
  EXPECT_EQ(count("Settings imported"), 0u);
  EXPECT_TRUE(pending().empty());
}

TEST(AppLayout, AFirstStartOpensOnOneEmptyTab) {
  App app = app_new(BootState{});
  ASSERT_EQ(app.ui_state.windows.windows.size(), 1u);
  const tree::Tabs& tabs = main_tabs(app);
  ASSERT_EQ(tabs.tabs.size(), 1u);
  EXPECT_EQ(tabs.active, tabs.tabs[0].id);
  EXPECT_TRUE(tabs.tabs[0].panes.root.is_leaf());
  EXPECT_TRUE(tabs.tabs[0].panes.root.pane()->content.is_empty());
}

}  // namespace
}  // namespace vantrell::gui::app

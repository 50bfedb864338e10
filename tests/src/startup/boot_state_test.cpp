#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log/capture.h"
#include "core/alerts/price_alerts.h"
#include "core/storage/layout/tree/windows.h"
#include "core/sound/sound_settings.h"
#include "core/storage/connections/dedicated_proxy.h"
#include "core/storage/ui_state/exchanges_state.h"
#include "core/storage/ui_state/symbols_state.h"
#include "core/stream/env.h"
#include "platform/credentials/credentials.h"
#include "src/startup/startup.h"
#include "src/storage/theme/settings.h"
#include "tests/src/startup/support.h"

namespace vantrell::startup {
namespace {

using startup_test::names_starting;
using startup_test::read_text;
using startup_test::write_text;
namespace fs = std::filesystem;

class BootState : public startup_test::TempFolder {
 protected:
  gui::app::BootState load() {
    steps_.clear();
    return load_boot_state([this](std::string_view s) { steps_.emplace_back(s); });
  }
  std::vector<std::string> steps_;
  platform::credentials::ScopedCredentialStore credentials_{
      std::make_shared<platform::credentials::InMemoryCredentialStore>()};
};

TEST_F(BootState, StepsRunInTheirFixedOrder) {
  load();
  const std::vector<std::string> expected = {"theme_settings",
                                             "build_params",
                                             "settings",
                                             "data_stores",
                                             "ui_state",
                                             "price_alerts",
                                             "symbols_cache",
                                             "exchange_metadata_cache",
                                             "quote_presets",
                                             "sound_settings",
                                             "publish_price_alerts",
                                             "dedicated_proxy",
                                             "persist_queue"};
  EXPECT_EQ(steps_, expected);
}

TEST_F(BootState, FirstRunWritesTheDefaults) {
  gui::app::BootState boot = load();

  EXPECT_EQ(boot.theme.settings.active_name, "Dark");
  EXPECT_TRUE(boot.params.exchanges.contains(core::market::ExchangeName::Phemex));
  EXPECT_TRUE(boot.price_alerts.levels.empty());
  EXPECT_FALSE(boot.dedicated_proxy.has_value());
  EXPECT_EQ(boot.data_stores.exchanges, core::storage::connections::default_exchanges());
  EXPECT_TRUE(boot.data_stores.connections.empty());
  ASSERT_NE(boot.persist, nullptr);
  EXPECT_TRUE(boot.save_jobs);
  EXPECT_NE(boot.blocking, nullptr);
  // The pending saves, then the market caches.
  EXPECT_EQ(boot.exit_hooks.size(), 2u);
  for (const char* file :
       {"theme_settings.ron", "config/general.yaml", "config/hotkeys.yaml", "data/exchanges.yaml",
        "data/connections.yaml", "data/proxies.yaml", "data/cloud.yaml", "price_alerts.ron",
        "state/levels.ron", "state/modals.ron", "state/symbols.ron", "data/dedicated_proxy.ron"}) {
    EXPECT_TRUE(fs::is_regular_file(data_ / file)) << file;
  }
  EXPECT_THAT(read_text(data_ / "theme_settings.ron"), ::testing::HasSubstr("\"Dark\""));
}

TEST_F(BootState, UiStateStepLoadsEveryStateStore) {
  gui::app::BootState boot = load();

  // A first run: one window from the legacy files, which are created with their defaults.
  ASSERT_EQ(boot.ui_state.windows.windows.size(), 1u);
  EXPECT_EQ(boot.ui_state.main_size, (core::storage::layout::tree::Size{1600, 900}));
  for (const char* file :
       {"state/window.ron", "state/layout.ron", "state/exchanges.ron", "state/screener.ron",
        "state/drawings.ron", "state/order_book_cache.msgpack", "state/cluster_rings.msgpack"}) {
    EXPECT_TRUE(fs::is_regular_file(data_ / file)) << file;
  }
  EXPECT_FALSE(fs::exists(data_ / "state/windows.ron"));
  EXPECT_EQ(boot.ui_state.exchanges, core::storage::ui_state::default_exchanges_state());

  // A second run reads the stored windows.
  core::storage::layout::tree::PersistedWindows stored;
  stored.windows.emplace_back().tabs = core::storage::layout::tree::single_tab("Stored");
  ASSERT_TRUE(core::storage::layout::tree::save_windows_state(stored));
  boot = load();
  EXPECT_EQ(boot.ui_state.windows, stored);
  EXPECT_EQ(boot.ui_state.main_tabs, stored.windows.front().tabs);
}

TEST_F(BootState, SecondRunReadsTheStoredValuesBack) {
  load();
  ASSERT_TRUE(storage::theme::save_theme_settings("Graphite"));
  core::alerts::PriceLevels alerts;
  alerts.levels["BTCUSDT"].push_back(
      core::alerts::PriceLevel{Decimal(100), core::alerts::CrossDirection::Above, "note", false});
  ASSERT_TRUE(core::alerts::save_price_alerts(alerts));
  core::alerts::publish_price_alerts({});

  gui::app::BootState boot = load();

  EXPECT_EQ(boot.theme.settings.active_name, "Graphite");
  EXPECT_EQ(boot.price_alerts, alerts);
  // The streams see the loaded alerts.
  EXPECT_TRUE(core::alerts::price_alerts_crossed("BTCUSDT", Decimal(99), Decimal(101)));
  EXPECT_TRUE(names_starting(data_, "theme_settings.ron.corrupt").empty());
}

TEST_F(BootState, CorruptThemeSettingsAreBackedUpAndReplaced) {
  write_text(data_ / "theme_settings.ron", "(active_name: ");
  log::LogCapture logs;

  gui::app::BootState boot = load();

  EXPECT_EQ(boot.theme.settings.active_name, "Dark");
  auto backups = names_starting(data_, "theme_settings.ron.corrupt-");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(backups[0].ends_with(".bak"));
  EXPECT_EQ(read_text(data_ / backups[0]), "(active_name: ");
  EXPECT_THAT(read_text(data_ / "theme_settings.ron"), ::testing::HasSubstr("\"Dark\""));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "ThemeSettings load error, creating default storage"));
}

TEST_F(BootState, SettingsFilesAreReadAndWrittenBackWhole) {
  write_text(data_ / "config" / "general.yaml",
             "general:\n  tick_rate: Hz120\n  scale_percent: 125\n  old_key: 1\n"
             "visibility:\n  header: false\n"
             "sounds:\n  enabled: false\n");

  gui::app::BootState boot = load();

  EXPECT_EQ(boot.config.general.tick_rate, core::storage::settings::config::TickRate::Hz120);
  EXPECT_EQ(boot.settings.tick_rate, gui::app::TickRate::Hz120);
  EXPECT_EQ(boot.settings.scale_percent, 125);
  EXPECT_FALSE(boot.settings.header);
  EXPECT_FALSE(core::sound::sound_settings().enabled);
  const std::string text = read_text(data_ / "config" / "general.yaml");
  EXPECT_TRUE(text.starts_with("general:\n  trading_enabled: true\n")) << text;
  EXPECT_THAT(text, ::testing::HasSubstr("\npanes:\n  order_book:\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("  tick_rate: Hz120\n"));
  EXPECT_EQ(text.find("old_key"), std::string::npos);
  EXPECT_THAT(read_text(data_ / "config" / "hotkeys.yaml"), ::testing::HasSubstr("version: "));
  core::sound::replace_sound_settings({});
}

TEST_F(BootState, CorruptSettingsFileIsBackedUpAndReplaced) {
  write_text(data_ / "config" / "general.yaml", "general: [1, 2\n");
  log::LogCapture logs;

  gui::app::BootState boot = load();

  EXPECT_EQ(boot.config.general, core::storage::settings::config::General{});
  auto backups = names_starting(data_ / "config", "general.yaml.corrupt-");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(read_text(data_ / "config" / backups[0]), "general: [1, 2\n");
  EXPECT_TRUE(logs.contains(LogLevel::Error, "Config load error, creating default storage"));
  EXPECT_THAT(read_text(data_ / "config" / "general.yaml"), ::testing::HasSubstr("sounds:\n"));
}

TEST_F(BootState, QuotePresetsAreDroppedAndBasePresetsKept) {
  core::storage::ui_state::symbols_state::Symbols symbols;
  core::storage::ui_state::symbols_state::Volumes base{{core::storage::ui_state::symbols_state::Single{"0.01"}}, 0};
  core::storage::ui_state::symbols_state::Volumes quote{{core::storage::ui_state::symbols_state::Single{"100"}}, 0};
  symbols.map["BTCUSDT"] = {base, quote};
  ASSERT_TRUE(core::storage::ui_state::save_symbols_state(symbols));

  gui::app::BootState boot = load();

  ASSERT_EQ(boot.ui_state.symbols.map.count("BTCUSDT"), 1u);
  EXPECT_EQ(boot.ui_state.symbols.map["BTCUSDT"].volumes_base, base);
  EXPECT_FALSE(boot.ui_state.symbols.map["BTCUSDT"].volumes_quote.has_value());
  auto stored = core::storage::ui_state::load_symbols_state();
  EXPECT_EQ(stored, boot.ui_state.symbols);
}

TEST_F(BootState, UnexpiredDedicatedProxyIsRestored) {
  core::storage::connections::DedicatedCache cache;
  cache.proxy =
      core::storage::connections::Proxy{"__dedicated", core::storage::connections::ProxyScheme::Socks5, "203.0.113.7:1080", "u", "secret"};
  cache.expires_unix = 4'102'444'800;  // 2100-01-01
  ASSERT_TRUE(core::storage::connections::save_dedicated_proxy_cache(cache));

  gui::app::BootState boot = load();

  EXPECT_EQ(boot.dedicated_proxy, cache.proxy);
}

TEST_F(BootState, SoundSettingsAndStreamSoundPlayerAreInstalled) {
  core::sound::SoundsConfig changed;
  changed.enabled = false;
  core::sound::replace_sound_settings(changed);
  core::stream::set_stream_sound_player({});

  load();

  EXPECT_EQ(core::sound::sound_settings(), core::sound::SoundsConfig{});
  // The previous player handed back is the one the start-up installed.
  auto installed = core::stream::set_stream_sound_player({});
  EXPECT_TRUE(static_cast<bool>(installed));
}

}  // namespace
}  // namespace vantrell::startup

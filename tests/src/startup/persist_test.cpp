#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "base/async/runtime.h"
#include "base/log/capture.h"
#include "core/alerts/journal.h"
#include "core/alerts/price_alerts.h"
#include "core/storage/connections/connections_store.h"
#include "core/storage/layout/tree/windows.h"
#include "core/sound/sound_settings.h"
#include "platform/credentials/credentials.h"
#include "src/gui/app/update.h"
#include "src/startup/persist.h"
#include "src/storage/theme/io.h"
#include "tests/src/startup/support.h"

namespace vantrell::startup {
namespace {

using core::storage::PersistTarget;
namespace fs = std::filesystem;

TEST(BlockingPoolExecutor, RunsJobsOnThePoolThreads) {
  Runtime rt(RuntimeOptions{.worker_threads = 1, .blocking_threads = 2});
  BlockingPoolExecutor executor(&rt);
  std::promise<std::thread::id> ran;
  executor.post([&ran] { ran.set_value(std::this_thread::get_id()); });
  auto future = ran.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_NE(future.get(), std::this_thread::get_id());
}

TEST(BlockingPoolExecutor, RunsInPlaceWithoutARuntime) {
  BlockingPoolExecutor executor;  // no runtime started in this process
  std::thread::id ran;
  executor.post([&ran] { ran = std::this_thread::get_id(); });
  EXPECT_EQ(ran, std::this_thread::get_id());
}

class PersistExit : public startup_test::TempFolder {
 protected:
  gui::app::App app_with_queue() {
    gui::app::BootState boot;
    boot.persist = std::make_shared<core::storage::PersistQueue>(
        std::make_shared<core::storage::InlineExecutor>());
    boot.exit_hooks.push_back(persist_exit_hook());
    return gui::app::app_new(std::move(boot));
  }
};

TEST_F(PersistExit, PendingPriceAlertsAreWrittenAtExit) {
  gui::app::App app = app_with_queue();
  app.price_alerts["ETHUSDT"].push_back(
      core::alerts::PriceLevel{Decimal(2000), core::alerts::CrossDirection::Below, {}, true});
  app.persist->mark(PersistTarget::price_alerts());

  gui::app::app_exit(app);

  EXPECT_FALSE(app.persist->is_pending(PersistTarget::price_alerts()));
  auto stored = core::alerts::try_load_price_alerts();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->levels, app.price_alerts);
}

TEST_F(PersistExit, FailedSaveAtExitIsLogged) {
  gui::app::App app = app_with_queue();
  fs::create_directories(data_ / "price_alerts.ron");  // a folder where the file goes
  app.persist->mark(PersistTarget::price_alerts());
  log::LogCapture logs;

  gui::app::app_exit(app);

  EXPECT_TRUE(logs.contains(LogLevel::Error, "Failed to save on exit"));
}

// Connections changed by a settings-bundle import are written by their pending save, with
// their secrets kept out of the file.
TEST_F(PersistExit, PendingConnectionsAreWrittenAtExit) {
  platform::credentials::ScopedCredentialStore creds{
      std::make_shared<platform::credentials::InMemoryCredentialStore>()};
  gui::app::App app = app_with_queue();
  core::storage::connections::Connection c =
      core::storage::connections::new_connection(core::market::ExchangeName::Okx);
  c.name = "imported";
  c.api_secret = "s3cret";
  app.data_stores.connections.push_back(c);
  const auto target = PersistTarget::data(core::storage::DataStore::Connections);
  app.persist->mark(target);

  gui::app::app_exit(app);

  EXPECT_FALSE(app.persist->is_pending(target));
  EXPECT_EQ(startup_test::read_text(data_ / "data/connections.yaml").find("s3cret"),
            std::string::npos);
  EXPECT_EQ(core::storage::connections::load_connections().value(), app.data_stores.connections);
}

// Without a credential store a record holding a secret is not saved, nothing is written in the
// clear, and the window is told once what was not saved and why.
TEST_F(PersistExit, SecretsWithoutACredentialStoreAreNotSavedAndTheUserIsToldOnce) {
  platform::credentials::ScopedCredentialStore creds{
      std::make_shared<platform::credentials::UnavailableCredentialStore>("no session bus")};
  core::alerts::global_journal().clear();
  gui::app::BootState boot;
  core::storage::PersistOptions options;
  options.on_failure = secrets_not_saved_notice(gui::text::Language::English);
  boot.persist = std::make_shared<core::storage::PersistQueue>(
      std::make_shared<core::storage::InlineExecutor>(), std::move(options));
  boot.exit_hooks.push_back(persist_exit_hook());
  gui::app::App app = gui::app::app_new(std::move(boot));
  core::storage::connections::Connection c =
      core::storage::connections::new_connection(core::market::ExchangeName::Okx);
  c.api_secret = "s3cret";
  app.data_stores.connections.push_back(c);
  app.data_stores.proxies["mine"] = core::storage::connections::Proxy{
      "mine", core::storage::connections::ProxyScheme::Socks5, "127.0.0.1:1080", "u", "p4ss"};
  app.persist->mark(PersistTarget::data(core::storage::DataStore::Connections));
  app.persist->mark(PersistTarget::data(core::storage::DataStore::Proxies));

  gui::app::app_exit(app);

  for (const char* file : {"data/connections.yaml", "data/proxies.yaml"}) {
    if (fs::exists(data_ / file)) {
      const std::string text = startup_test::read_text(data_ / file);
      EXPECT_EQ(text.find("s3cret"), std::string::npos) << file;
      EXPECT_EQ(text.find("p4ss"), std::string::npos) << file;
    }
  }
  const auto entries = core::alerts::global_journal().entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, core::alerts::JournalLevel::Error);
  EXPECT_EQ(entries[0].title, "Not saved: no credential store");
  EXPECT_TRUE(entries[0].text.starts_with("Data(Connections) was not saved")) << entries[0].text;
  EXPECT_NE(entries[0].text.find("Credential store unavailable: no session bus"),
            std::string::npos)
      << entries[0].text;
}

TEST(PersistJobs, OnlyHeldStoresHaveJobs) {
  gui::app::App app = gui::app::app_new({});
  using core::storage::StateStore;
  EXPECT_TRUE(persist_job_for(app, PersistTarget::price_alerts()));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::symbols_cache()));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::exchange_metadata_cache()));
  for (auto store :
       {StateStore::Layout, StateStore::Modals, StateStore::Exchanges, StateStore::Symbols,
        StateStore::Window, StateStore::Drawings, StateStore::Levels, StateStore::Screener}) {
    EXPECT_TRUE(persist_job_for(app, PersistTarget::state(store)))
        << PersistTarget::state(store).to_string();
  }
  using core::storage::DataStore;
  for (auto store :
       {DataStore::Exchanges, DataStore::Connections, DataStore::Proxies, DataStore::TradeLog,
        DataStore::FundingLog, DataStore::EquityLog, DataStore::SpotCostBasis,
        DataStore::FinResReset, DataStore::DismissedOrders, DataStore::Cloud}) {
    EXPECT_TRUE(persist_job_for(app, PersistTarget::data(store)))
        << PersistTarget::data(store).to_string();
  }
  EXPECT_FALSE(persist_job_for(app, PersistTarget::theme_settings()));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::config(core::storage::ConfigStore::General)));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::config(core::storage::ConfigStore::Hotkeys)));
}

// The theme target writes the active user theme's file; a built-in theme is never written.
TEST_F(PersistExit, ThemeJobWritesTheActiveUserThemeOnly) {
  gui::app::App app = app_with_queue();
  EXPECT_FALSE(persist_job_for(app, PersistTarget::theme()));  // "Dark"
  app.theme.settings.active_name = "Mine";
  app.theme.source.palette.accent = vantrell::storage::theme::rgba8(0x10, 0x20, 0x30);
  app.persist->mark(PersistTarget::theme());

  gui::app::app_exit(app);

  auto stored = vantrell::storage::theme::load_named_theme("Mine");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->palette.accent, app.theme.source.palette.accent);
}

TEST_F(PersistExit, ThePendingLayoutIsWrittenAtExit) {
  gui::app::App app = app_with_queue();
  gui::app::main_tabs(app).tabs[0].name = "Saved";
  app.persist->mark(PersistTarget::state(core::storage::StateStore::Layout));

  gui::app::app_exit(app);

  auto stored = core::storage::layout::tree::try_load_windows_state();
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, app.ui_state.windows);
  EXPECT_EQ(stored->windows.at(0).tabs.tabs.at(0).name, "Saved");
}

// The window manager closes a tear-off window and then the main window: the split made in
// the main window and the tear-off's removal reach "state/windows.ron" when the program ends.
TEST_F(PersistExit, WindowsClosedByTheWindowManagerLeaveTheirLayoutSaved) {
  namespace app = gui::app;
  app::App a = app_with_queue();
  a.ui_state.windows.windows.push_back(a.ui_state.windows.windows.front());
  a.ui_state.windows.windows[1].tabs = core::storage::layout::tree::single_tab("Side");
  auto apply = [&](app::Message m) {
    std::vector<app::Message> queue{std::move(m)};
    std::vector<app::WindowOp> ops;
    while (!queue.empty()) {
      app::Task t = app::update(a, std::move(queue.front()));
      queue.erase(queue.begin());
      for (auto& r : t.ready()) queue.push_back(std::move(r));
      for (auto& op : t.ops()) ops.push_back(std::move(op));
    }
    return ops;
  };
  const auto opened = apply(app::MainWindowOpened{1, gui::Size{1600, 900}});
  ASSERT_EQ(opened.size(), 1u);
  apply(app::WindowEvent{2, app::window_event::Opened{{}, {900, 600}, std::get<app::window_op::Open>(opened[0]).request}});
  apply(app::Panes{app::main_tabs(a).active, app::pane_grid::Split{0, app::pane_grid::Axis::Vertical}});
  apply(app::WindowEvent{2, app::window_event::CloseRequested{}});
  const auto closing = apply(app::WindowEvent{1, app::window_event::CloseRequested{}});
  ASSERT_TRUE(a.exit_requested);
  ASSERT_EQ(closing.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<app::window_op::Exit>(closing[0]));

  app::app_exit(a);

  auto stored = core::storage::layout::tree::try_load_windows_state();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->windows.size(), 1u);
  EXPECT_TRUE(stored->windows[0].tabs.tabs[0].panes.root.as_split());
}

TEST_F(PersistExit, DrawingsAndLevelsAreSavedAsSnapshotsTakenWithTheJob) {
  using core::storage::StateStore;
  const core::market::Exchange okx{core::market::ExchangeName::Okx, core::market::MarketType::Spot};
  gui::app::App app = app_with_queue();
  auto drawings = app.ui_state.drawings.share(core::storage::ui_state::DrawingsKey{okx, {"BTC", "USDT"}});
  core::storage::ui_state::add_drawing(*drawings, core::storage::ui_state::HLine{Decimal(42), {}});
  auto levels = app.ui_state.levels.share(core::storage::ui_state::LevelsKey{okx, "BTCUSDT"});
  levels->items.push_back(core::storage::ui_state::Level{Decimal(41), core::storage::ui_state::LevelKind::Signal, {}, {}});

  // The job holds the copy made when it was built: a later change is not in it.
  auto job = persist_job_for(app, PersistTarget::state(StateStore::Levels));
  ASSERT_TRUE(job);
  levels->items.clear();
  ASSERT_TRUE((*job)());
  EXPECT_EQ(core::storage::ui_state::load_levels_state().items.begin()->second.items.size(), 1u);

  app.persist->mark(PersistTarget::state(StateStore::Drawings));
  gui::app::app_exit(app);
  EXPECT_EQ(core::storage::ui_state::load_drawings_state().value().items, app.ui_state.drawings.snapshot());
}

TEST_F(PersistExit, PendingSettingsAreWrittenAtExit) {
  using core::storage::ConfigStore;
  gui::app::App app = app_with_queue();
  app.config.general.language = core::storage::settings::config::Language::Russian;
  app.config.hotkeys.version = 9;
  app.config.sounds.order_filled.enabled = false;
  app.persist->mark(PersistTarget::config(ConfigStore::General));
  app.persist->mark(PersistTarget::config(ConfigStore::Hotkeys));

  gui::app::app_exit(app);

  EXPECT_EQ(core::storage::settings::config::load_config().general.language,
            core::storage::settings::config::Language::Russian);
  EXPECT_THAT(startup_test::read_text(data_ / "config" / "hotkeys.yaml"),
              ::testing::HasSubstr("version: 9\n"));
  // The sound snapshot follows the settings that were saved.
  EXPECT_FALSE(core::sound::sound_settings().order_filled.enabled);
  core::sound::replace_sound_settings({});
}

}  // namespace
}  // namespace vantrell::startup

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "base/async/runtime.h"
#include "base/log/capture.h"
#include "core/alerts/price_alerts.h"
#include "core/layout/tree/windows.h"
#include "core/sound/sound_settings.h"
#include "src/startup/persist.h"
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

TEST(PersistJobs, OnlyHeldStoresHaveJobs) {
  gui::app::App app = gui::app::app_new({});
  using core::storage::StateStore;
  EXPECT_TRUE(persist_job_for(app, PersistTarget::price_alerts()));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::symbols_cache()));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::exchange_metadata_cache()));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::state(StateStore::Levels)));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::state(StateStore::Symbols)));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::state(StateStore::Layout)));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::data(core::storage::DataStore::Proxies)));
  EXPECT_FALSE(persist_job_for(app, PersistTarget::data(core::storage::DataStore::Connections)));
  EXPECT_FALSE(persist_job_for(app, PersistTarget::theme_settings()));
  EXPECT_FALSE(persist_job_for(app, PersistTarget::state(StateStore::Window)));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::config(core::storage::ConfigStore::General)));
  EXPECT_TRUE(persist_job_for(app, PersistTarget::config(core::storage::ConfigStore::Hotkeys)));
}

TEST_F(PersistExit, ThePendingLayoutIsWrittenAtExit) {
  gui::app::App app = app_with_queue();
  gui::app::main_tabs(app).tabs[0].name = "Saved";
  app.persist->mark(PersistTarget::state(core::storage::StateStore::Layout));

  gui::app::app_exit(app);

  auto stored = core::layout::tree::try_load_windows_state();
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, app.ui_state.windows);
  EXPECT_EQ(stored->windows.at(0).tabs.tabs.at(0).name, "Saved");
}

TEST_F(PersistExit, PendingSettingsAreWrittenAtExit) {
  using core::storage::ConfigStore;
  gui::app::App app = app_with_queue();
  app.config.general.language = core::settings::config::Language::Russian;
  app.config.hotkeys.version = 9;
  app.config.sounds.order_filled.enabled = false;
  app.persist->mark(PersistTarget::config(ConfigStore::General));
  app.persist->mark(PersistTarget::config(ConfigStore::Hotkeys));

  gui::app::app_exit(app);

  EXPECT_EQ(core::settings::config::load_config().general.language,
            core::settings::config::Language::Russian);
  EXPECT_THAT(startup_test::read_text(data_ / "config" / "hotkeys.yaml"),
              ::testing::HasSubstr("version: 9\n"));
  // The sound snapshot follows the settings that were saved.
  EXPECT_FALSE(core::sound::sound_settings().order_filled.enabled);
  core::sound::replace_sound_settings({});
}

}  // namespace
}  // namespace vantrell::startup

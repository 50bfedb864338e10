// Marking a store for saving: the pending time and the two copies other threads read.
#include <gtest/gtest.h>

#include <memory>

#include "core/alerts/price_alerts.h"
#include "core/sound/sound_settings.h"
#include "src/gui/app/app.h"

namespace vantrell::gui::app {
namespace {

using core::storage::ConfigStore;
using core::storage::PersistTarget;
using core::storage::StateStore;

// A queue whose jobs are never posted in these tests (run_due is not called).
App app_with_queue() {
  BootState boot;
  boot.persist = std::make_shared<core::storage::PersistQueue>(
      std::make_shared<core::storage::InlineExecutor>());
  return app_new(std::move(boot));
}

TEST(MarkForSave, PendingTargetsAndTheSoundAndAlertCopies) {
  App app = app_with_queue();
  mark_for_save(app, PersistTarget::state(StateStore::Levels));
  mark_for_save(app, PersistTarget::state(StateStore::Levels));
  mark_for_save(app, PersistTarget::state(StateStore::Drawings));
  EXPECT_EQ(app.persist->pending().size(), 2u);

  // The hotkeys file leaves the sound copy alone; the general settings replace it, also when
  // already pending.
  core::sound::replace_sound_settings({});
  app.config.sounds.enabled = false;
  mark_for_save(app, PersistTarget::config(ConfigStore::Hotkeys));
  EXPECT_TRUE(core::sound::sound_settings().enabled);
  mark_for_save(app, PersistTarget::config(ConfigStore::General));
  EXPECT_FALSE(core::sound::sound_settings().enabled);
  app.config.sounds.enabled = true;
  mark_for_save(app, PersistTarget::config(ConfigStore::General));
  EXPECT_TRUE(core::sound::sound_settings().enabled);

  // The book workers test prices against the alerts as marked.
  core::alerts::publish_price_alerts({});
  app.price_alerts["BTCUSDT"].push_back(
      core::alerts::PriceLevel{Decimal(100), core::alerts::CrossDirection::Above, {}, false});
  EXPECT_FALSE(core::alerts::price_alerts_crossed("BTCUSDT", Decimal(99), Decimal(101)));
  mark_for_save(app, PersistTarget::price_alerts());
  EXPECT_TRUE(core::alerts::price_alerts_crossed("BTCUSDT", Decimal(99), Decimal(101)));
  EXPECT_TRUE(app.persist->is_pending(PersistTarget::price_alerts()));
  core::alerts::publish_price_alerts({});
}

}  // namespace
}  // namespace vantrell::gui::app

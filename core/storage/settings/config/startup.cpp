#include "core/storage/settings/config/startup.h"

#include "base/log/log.h"
#include "core/storage/settings/hotkeys/store.h"
#include "core/storage/settings/order_book/normalize.h"
#include "core/storage/settings/panes/chart.h"

namespace vantrell::core::storage::settings::config {

namespace {
// Every pane link the views offer.
constexpr std::uint32_t kLinkCount = 100;
}  // namespace

void normalize_loaded_settings(Config& config) {
  config.panes.links.count = kLinkCount;
  order_book::normalize_order_book_settings(config.panes.order_book);
  panes::normalize_chart_settings(config.panes.chart);
}

Config load_settings_at_startup() {
  Config config = load_config();
  normalize_loaded_settings(config);
  if (auto saved = save_config(config); !saved) {
    VLOG_ERROR(kLogTarget, "Failed to save config", kv("error", saved.error().to_string()));
  }
  config.hotkeys = hotkeys::init_hotkeys();
  return config;
}

storage::SaveJob config_save_job(const Config& config, storage::ConfigStore store) {
  switch (store) {
    case storage::ConfigStore::Hotkeys:
      return [bindings = config.hotkeys]() { return hotkeys::save_hotkeys(bindings); };
    case storage::ConfigStore::General:
      break;
  }
  return [copy = config]() { return save_config(copy); };
}

}  // namespace vantrell::core::storage::settings::config

#pragma once
// The settings step of the start-up and the save job of the persist step.
//
//   Config config = load_settings_at_startup();   // both settings files read and written back
//   queue.mark(PersistTarget::config(ConfigStore::General));
//   ...  persist_job_for(target) -> config_save_job(app.config, *target.config_store())
#include "core/storage/settings/config/config.h"
#include "core/storage/persist.h"

namespace vantrell::core::storage::settings::config {

// The settings as the start-up leaves them before the saves: the link count set to 100, the
// order-book and chart settings brought into their bounds (the fields every exchange shares
// copied into each per-exchange record). Changes nothing else.
void normalize_loaded_settings(Config& config);

// Loads `config/general.yaml` (the store rules: defaults for a missing file, backup and
// defaults for one that does not read), normalises it and writes it back at once, so the file
// holds every key of the current records in their order; ERROR "Failed to save config"
// (`error`) when that save fails, and the settings in memory stay as loaded. Then loads,
// repairs and writes back `config/hotkeys.yaml` into `hotkeys`. Never fails.
Config load_settings_at_startup();

// The save of a settings file on any thread: `General` saves a copy of the settings taken
// now, `Hotkeys` a copy of the bindings.
storage::SaveJob config_save_job(const Config& config, storage::ConfigStore store);

}  // namespace vantrell::core::storage::settings::config

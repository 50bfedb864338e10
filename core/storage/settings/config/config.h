#pragma once
// The settings file `config/general.yaml`: the root record `Config` with its four stored
// sections (`general`, `panes`, `visibility`, `sounds`, written in this order), its load and
// its save.
//
//   Config config = load_config();          // never fails: defaults on a missing file,
//                                           // backup + defaults on a corrupt one
//   if (auto r = save_config(config); !r) VLOG_ERROR(..., kv("error", r.error().to_string()));
//
// Every section is optional on read and takes its default record when absent; keys that are
// no section are skipped and gone after the next save; a section given twice fails the read.
// The file is YAML; the same record reads and writes as RON or MessagePack for a store of
// that extension (settings_store_at).
#include <expected>
#include <string>

#include "base/serde/record.h"
#include "core/storage/settings/config/general.h"
#include "core/storage/settings/hotkeys/hotkeys.h"
#include "core/storage/settings/panes/panes.h"
#include "core/sound/sound_settings.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::settings::config {

using hotkeys::Hotkeys;
using panes::Panes;
using sound::SoundEvent;
using sound::SoundsConfig;

// Two switches of the main window's header; both shown unless stored otherwise.
struct Visibility {
  bool header = true;
  bool trading_locker = true;
  friend bool operator==(const Visibility&, const Visibility&) = default;
};
BOOST_DESCRIBE_STRUCT(Visibility, (), (header, trading_locker))
inline void serde_record(serde::RecordBuilder<Visibility>& r) {
  r.name("Visibility").all_defaulted();
}

struct Config {
  General general;
  Panes panes;
  Visibility visibility;
  SoundsConfig sounds;
  // The key bindings of `config/hotkeys.yaml`, held beside the settings and saved by their
  // own store; no form of the settings file reads or writes them (the built-in bindings
  // until the start-up loads the file).
  Hotkeys hotkeys;

  friend bool operator==(const Config&, const Config&) = default;
};
BOOST_DESCRIBE_STRUCT(Config, (), (general, panes, visibility, sounds, hotkeys))
inline void serde_record(serde::RecordBuilder<Config>& r) {
  // A missing section takes the section of the default settings (the member initialisers).
  r.name("Config").all_defaulted();
  r.field(&Config::hotkeys).runtime_only();
}

// The complete default settings; two calls give equal, independent values.
Config default_config();

// ---- The store ----------------------------------------------------------------------------

inline constexpr const char* kConfigPath = "config/general.yaml";
inline constexpr const char* kConfigLabel = "Config";
// The target of the start-up save's failure event.
inline constexpr const char* kLogTarget = "vantrell_core::storage::config";

// The settings store of `config/general.yaml` (label "Config").
const storage::Storage<Config>& config_store();
// A settings store at another path (its extension picks YAML, RON or MessagePack), same label.
storage::Storage<Config> settings_store_at(std::string relative_path);

// The settings of the file, else the defaults (saved) under the store rules: a missing file
// gives the defaults; one that does not read is set aside as
// "<path>.corrupt-<unix seconds>.bak" first.
Config load_config();

// Writes the whole record to `config/general.yaml` through a temporary file renamed over it;
// the previous file stays whole on failure. Never changes the record.
std::expected<void, storage::StoreError> save_config(const Config& config);

}  // namespace vantrell::core::storage::settings::config

#include "core/storage/settings/hotkeys/store.h"

#include "base/log/log.h"
#include "base/serde/serde.h"

namespace vantrell::core::storage::settings::hotkeys {

std::expected<Hotkeys, SerdeError> read_hotkeys(storage::StorageFormat format,
                                                std::string_view bytes) {
  return from_bytes<Hotkeys>(storage::serde_format(format), bytes);
}

std::expected<std::string, SerdeError> write_hotkeys(storage::StorageFormat format,
                                                     const Hotkeys& hotkeys) {
  return to_bytes(storage::serde_format(format), hotkeys);
}

const storage::Storage<Hotkeys>& hotkeys_store() {
  static const storage::Storage<Hotkeys> store(
      storage::StoreSpec{std::string(kHotkeysPath), std::string(kHotkeysLabel)});
  return store;
}

std::expected<Hotkeys, storage::StoreError> load_hotkeys() {
  return hotkeys_store().try_load();
}

std::expected<void, storage::StoreError> save_hotkeys(const Hotkeys& hotkeys) {
  return hotkeys_store().save(hotkeys);
}

storage::SaveJob make_hotkeys_save_job(Hotkeys hotkeys) {
  return [h = std::move(hotkeys)] { return save_hotkeys(h); };
}

Hotkeys init_hotkeys() {
  Hotkeys h = normalize_hotkeys(hotkeys_store().load());
  if (auto saved = save_hotkeys(h); !saved) {
    VLOG_ERROR(kLogTarget, "Failed to save hotkeys", kv("error", saved.error()));
  }
  return h;
}

}  // namespace vantrell::core::storage::settings::hotkeys

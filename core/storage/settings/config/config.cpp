#include "core/storage/settings/config/config.h"

#include <utility>

namespace vantrell::core::storage::settings::config {

Config default_config() {
  return Config{};
}

const storage::Storage<Config>& config_store() {
  static const storage::Storage<Config> store({kConfigPath, kConfigLabel});
  return store;
}

storage::Storage<Config> settings_store_at(std::string relative_path) {
  return storage::Storage<Config>({std::move(relative_path), kConfigLabel});
}

Config load_config() {
  return config_store().load();
}

std::expected<void, storage::StoreError> save_config(const Config& config) {
  return config_store().save(config);
}

}  // namespace vantrell::core::storage::settings::config

#include "core/settings/stores/stores.h"

#include "core/storage/secrets.h"
#include "platform/credentials/credentials.h"

namespace vantrell::core::settings::stores {

namespace {

storage::StoreHooks<Proxies> proxy_hooks() {
  storage::StoreHooks<Proxies> h;
  h.before_save = [](Proxies& proxies) -> std::expected<void, storage::StoreError> {
    auto creds = platform::credentials::credential_store();
    for (auto& [name, proxy] : proxies) {
      // A proxy without a password needs no item.
      if (proxy.password.empty()) continue;
      // Keyed by the map's key: unique, unlike the names inside the records.
      if (auto r = storage::stash_secret(*creds, kProxyPasswordService, name, proxy.password); !r) {
        return r;
      }
    }
    return {};
  };
  h.after_load = [](Proxies& proxies) {
    auto creds = platform::credentials::credential_store();
    for (auto& [name, proxy] : proxies) {
      (void)storage::fill_secret(*creds, kProxyPasswordService, name, proxy.password);
    }
  };
  return h;
}

storage::StoreHooks<Cloud> cloud_hooks() {
  storage::StoreHooks<Cloud> h;
  h.before_save = [](Cloud& cloud) -> std::expected<void, storage::StoreError> {
    auto creds = platform::credentials::credential_store();
    if (!cloud.token) return storage::forget_secret(*creds, kCloudTokenService, kCloudTokenAccount);
    if (cloud.token->empty()) return {};
    return storage::stash_secret(*creds, kCloudTokenService, kCloudTokenAccount, *cloud.token);
  };
  h.after_load = [](Cloud& cloud) {
    if (!cloud.token) return;
    auto creds = platform::credentials::credential_store();
    (void)storage::fill_secret(*creds, kCloudTokenService, kCloudTokenAccount, *cloud.token);
    // A link whose token is in no store is no link.
    if (cloud.token->empty()) cloud.token.reset();
  };
  return h;
}

}  // namespace

const storage::Storage<Proxies>& proxies_store() {
  static const storage::Storage<Proxies> store(
      storage::StoreSpec{std::string(kProxiesPath), "Proxies", storage::LoadVariant::Standard,
                         /*owner_only=*/true},
      proxy_hooks());
  return store;
}

const storage::Storage<Cloud>& cloud_store() {
  static const storage::Storage<Cloud> store(
      storage::StoreSpec{std::string(kCloudPath), "Cloud", storage::LoadVariant::Standard,
                         /*owner_only=*/true},
      cloud_hooks());
  return store;
}

std::expected<void, storage::StoreError> proxies_save_job(const Proxies& proxies) {
  return proxies_store().save(proxies);
}

std::expected<void, storage::StoreError> cloud_save_job(const Cloud& cloud) {
  return cloud_store().save(cloud);
}

storage::SaveJob make_proxies_save_job(Proxies proxies) {
  return [p = std::move(proxies)] { return proxies_save_job(p); };
}

storage::SaveJob make_cloud_save_job(Cloud cloud) {
  return [c = std::move(cloud)] { return cloud_save_job(c); };
}

std::expected<Proxies, storage::StoreError> load_proxies() {
  return proxies_store().try_load();
}

std::expected<Cloud, storage::StoreError> load_cloud() {
  return cloud_store().try_load();
}

}  // namespace vantrell::core::settings::stores

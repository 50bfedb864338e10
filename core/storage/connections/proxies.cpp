#include "core/storage/connections/proxies.h"

#include "core/storage/secrets.h"
#include "platform/credentials/credentials.h"

namespace vantrell::core::storage::connections {

namespace {

storage::StoreHooks<Proxies> proxy_hooks() {
  storage::StoreHooks<Proxies> h;
  h.before_save = [](Proxies& proxies) -> std::expected<void, storage::StoreError> {
    auto creds = platform::credentials::credential_store();
    for (auto& [name, proxy] : proxies) {
      // Items are keyed by the map's key: unique, unlike the names inside the records.
      // A proxy without a password needs no item. One that exists is left alone: the field
      // may be empty only because the credential store could not be read at the load.
      if (proxy.password.empty()) continue;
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
    if (!cloud.token) {
      // No link: an earlier token's item goes (best effort; the file's null is what counts).
      (void)storage::forget_secret(*creds, kCloudTokenService, kCloudTokenAccount);
      return {};
    }
    if (cloud.token->empty()) return {};  // the item is already there (or unreadable)
    return storage::stash_secret(*creds, kCloudTokenService, kCloudTokenAccount, *cloud.token);
  };
  h.after_load = [](Cloud& cloud) {
    if (!cloud.token) return;
    auto creds = platform::credentials::credential_store();
    auto filled =
        storage::fill_secret(*creds, kCloudTokenService, kCloudTokenAccount, *cloud.token);
    // The store answered and holds no token: there is no link. When it could not be read,
    // the empty token stays so that the next save keeps the file's reference.
    if (filled && cloud.token->empty()) cloud.token.reset();
  };
  return h;
}

}  // namespace

const storage::Storage<Proxies>& proxies_store() {
  static const storage::Storage<Proxies> store(
      storage::StoreSpec{std::string(kProxiesPath), "Proxies data", storage::LoadVariant::Standard,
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

}  // namespace vantrell::core::storage::connections

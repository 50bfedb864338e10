#include "core/storage/stores/dedicated_proxy.h"

#include "base/log/log.h"
#include "core/storage/secrets.h"
#include "core/storage/store_table.h"
#include "platform/credentials/credentials.h"

namespace vantrell::core::storage::stores {

namespace {

constexpr const char* kProvisionTarget = "vantrell::proxy_provision";

StoreHooks<DedicatedCache> hooks() {
  StoreHooks<DedicatedCache> h;
  h.before_save = [](DedicatedCache& c) -> std::expected<void, StoreError> {
    auto creds = platform::credentials::credential_store();
    if (!c.proxy) return forget_secret(*creds, kDedicatedProxyService, kDedicatedProxyAccount);
    return stash_secret(*creds, kDedicatedProxyService, kDedicatedProxyAccount, c.proxy->password);
  };
  h.after_load = [](DedicatedCache& c) {
    if (!c.proxy) return;
    auto creds = platform::credentials::credential_store();
    (void)fill_secret(*creds, kDedicatedProxyService, kDedicatedProxyAccount, c.proxy->password);
  };
  return h;
}

}  // namespace

const Storage<DedicatedCache>& dedicated_proxy_store() {
  static const Storage<DedicatedCache> store(store_spec("data/dedicated_proxy.ron"), hooks());
  return store;
}

std::expected<DedicatedCache, StoreError> load_dedicated_proxy_cache() {
  return dedicated_proxy_store().try_load();
}

std::expected<void, StoreError> save_dedicated_proxy_cache(const DedicatedCache& cache) {
  return dedicated_proxy_store().save(cache);
}

std::optional<Proxy> restore_dedicated_proxy(std::int64_t now_unix) {
  const auto& store = dedicated_proxy_store();
  auto loaded = store.try_load();
  DedicatedCache cache = loaded ? std::move(*loaded) : store.recover(loaded.error());
  if (!cache.proxy || !cache.expires_unix || *cache.expires_unix <= now_unix) return std::nullopt;
  VLOG_INFO(kProvisionTarget, "dedicated proxy restored from cache",
            kv("addr", cache.proxy->address));
  return std::move(cache.proxy);
}

}  // namespace vantrell::core::storage::stores

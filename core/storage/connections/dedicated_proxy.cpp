#include "core/storage/connections/dedicated_proxy.h"

#include "base/debug/debug.h"
#include "base/log/log.h"
#include "core/storage/secrets.h"
#include "core/storage/store_table.h"
#include "platform/credentials/credentials.h"

namespace vantrell::core::storage::connections {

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

std::string address_without_userinfo(const std::string& address) {
  const std::size_t scheme_end = address.find("://");
  const std::size_t from = scheme_end == std::string::npos ? 0 : scheme_end + 3;
  std::size_t end = address.find_first_of("/?#", from);
  if (end == std::string::npos) end = address.size();
  const std::size_t at = address.rfind('@', end == 0 ? 0 : end - 1);
  if (at == std::string::npos || at < from || at >= end) return address;
  return address.substr(0, from) + address.substr(at + 1);
}

std::string redacted(const std::string& value) {
  return value.empty() ? std::string() : std::string("<redacted>");
}

}  // namespace

void debug_fmt(DebugWriter& w, const Proxy& proxy) {
  w.debug_struct("Proxy")
      .field("name", proxy.name)
      .field("scheme", proxy.scheme)
      .field("address", address_without_userinfo(proxy.address))
      .field("username", redacted(proxy.username))
      .field("password", redacted(proxy.password))
      .finish();
}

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

}  // namespace vantrell::core::storage::connections

#include "core/data_stores/data_stores.h"

#include <utility>

#include "core/data_stores/migrations.h"

namespace vantrell::core::data_stores {

namespace {

// The store rule around a raw load: the value, else the store's default after the standard
// steps (log, backup of an unreadable file, default saved).
template <class T, class Load>
T load_or_default(const storage::Storage<T>& store, Load&& load) {
  auto loaded = load();
  if (loaded) return std::move(*loaded);
  return store.recover(loaded.error());
}

}  // namespace

DataStores load_data_stores() {
  DataStores out;
  out.exchanges = load_exchanges_data();
  migrate_exchanges_data(out.exchanges);
  out.connections =
      load_or_default(connections::connections_store(), connections::load_connections);
  migrate_stored_connections(out.connections);
  out.proxies = load_or_default(settings::stores::proxies_store(), settings::stores::load_proxies);
  out.cloud = load_or_default(settings::stores::cloud_store(), settings::stores::load_cloud);
  return out;
}

}  // namespace vantrell::core::data_stores

#include "core/data_stores/migrations.h"

#include <algorithm>
#include <cstddef>

#include "base/log/log.h"
#include "base/serde/codecs/blanks.h"

namespace vantrell::core::data_stores {

namespace {
constexpr const char* kConnectionsTarget = "vantrell_core::storage::data::connections";
}  // namespace

void migrate_stored_connections(connections::Connections& list) {
  using market::ExchangeName;
  const auto before = list.size();
  std::erase_if(list, [](const connections::Connection& c) {
    return c.exchange_name == ExchangeName::Bitmart;
  });
  const std::size_t removed = before - list.size();

  std::size_t migrated = 0;
  for (connections::Connection& c : list) {
    if (c.exchange_name != ExchangeName::EdgeX || !c.pub_key) continue;
    const bool blank_pass = !c.pass || serde::trim_unicode_blanks(*c.pass).empty();
    if (!blank_pass) continue;
    c.pub_key.reset();
    ++migrated;
  }
  if (removed == 0 && migrated == 0) return;

  VLOG_INFO(kConnectionsTarget, "Migrated stored connections", kv("removed", removed),
            kv("migrated", migrated));
  if (auto saved = connections::save_connections(list); !saved) {
    VLOG_WARN(kConnectionsTarget, "Failed to persist connections migration",
              kv("error", saved.error().to_string()));
  }
}

}  // namespace vantrell::core::data_stores

#include "core/storage/logs/equity_log.h"

#include <algorithm>

#include "core/storage/logs/retention.h"
#include "core/storage/store_table.h"

namespace vantrell::core::storage::logs {

const storage::Storage<EquityLog>& equity_log_store() {
  static const storage::Storage<EquityLog> store(storage::store_spec(kEquityLogPath));
  return store;
}

std::expected<EquityLog, StoreError> load_equity_log() {
  return equity_log_store().try_load();
}

std::expected<void, StoreError> save_equity_log(const std::vector<EquityLogEntry>& entries) {
  return equity_log_store().save(EquityLog{entries, 0});
}

storage::SaveJob make_equity_log_save_job(std::vector<EquityLogEntry> entries) {
  return [e = std::move(entries)] { return save_equity_log(e); };
}

void prune_expired_entries(EquityLog& log) {
  const DateTime cutoff = retention_cutoff();
  const auto removed =
      std::erase_if(log.entries, [&](const EquityLogEntry& e) { return e.time < cutoff; });
  if (removed > 0) ++log.revision;
}

}  // namespace vantrell::core::storage::logs

#include "core/storage/startup/migrations.h"

#include <algorithm>
#include <cstddef>

#include <filesystem>
#include <system_error>

#include "base/log/log.h"
#include "base/serde/codecs/blanks.h"
#include "core/storage/logs/trade_log.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::startup {

namespace {
constexpr const char* kConnectionsTarget = "vantrell_core::storage::data::connections";
constexpr const char* kTradeLogTarget = "vantrell_core::storage::data::trade_log";

// Whether the file's metadata can be read.
bool file_exists(std::string_view relative_path) {
  std::error_code ec;
  (void)std::filesystem::status(storage::store_full_path(relative_path), ec);
  return !ec && std::filesystem::exists(storage::store_full_path(relative_path), ec);
}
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

void migrate_trade_log_to_msgpack() {
  using logs::kLegacyTradeLogPath;
  using logs::kTradeLogPath;
  if (file_exists(kTradeLogPath) || !file_exists(kLegacyTradeLogPath)) return;

  auto legacy = logs::load_trade_log(kLegacyTradeLogPath);
  if (!legacy) {
    VLOG_WARN(kTradeLogTarget, "Legacy trade log unreadable, starting with empty log",
              kv("error", legacy.error().to_string()));
    return;
  }
  if (auto saved = logs::save_trade_log(*legacy->entries); !saved) {
    VLOG_WARN(kTradeLogTarget, "Trade log MsgPack migration failed, keeping RON",
              kv("error", saved.error().to_string()));
    return;
  }
  std::error_code ignored;
  std::filesystem::remove(storage::store_full_path(kLegacyTradeLogPath), ignored);
  VLOG_INFO(kTradeLogTarget, "Trade log migrated to MsgPack",
            kv("entries", legacy->entries->size()));
}

}  // namespace vantrell::core::storage::startup

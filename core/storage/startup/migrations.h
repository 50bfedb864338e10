#pragma once
// The start-up migrations of the account data stores. Each writes its store only when it
// changed something; a failed save keeps the migrated value in memory and the old file, so
// the same migration runs again at the next start. None fails: failures are logged.
#include "core/storage/connections/connections_store.h"

namespace vantrell::core::storage::startup {

// Drops every Bitmart connection (keeping the others' order) and the signer key of every
// EdgeX connection whose passphrase is absent or blank. When anything changed: INFO
// "Migrated stored connections" (removed, migrated), then the list is saved (WARN "Failed to
// persist connections migration" on failure); target vantrell_core::storage::data::connections.
void migrate_stored_connections(connections::Connections& list);

// Converts a legacy "data/trade_log.ron" into "data/trade_log.msgpack" once: only when the
// MessagePack file does not exist and the RON file does. The RON file is deleted after a
// successful save (INFO "Trade log migrated to MsgPack", entries); a failed save keeps it
// (WARN "Trade log MsgPack migration failed, keeping RON"); an unreadable one is left alone
// (WARN "Legacy trade log unreadable, starting with empty log"). Target
// vantrell_core::storage::data::trade_log. The log in memory is then read from the
// MessagePack file.
void migrate_trade_log_to_msgpack();

}  // namespace vantrell::core::storage::startup

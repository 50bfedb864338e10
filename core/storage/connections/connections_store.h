#pragma once
// "data/connections.yaml": the user's exchange accounts, `Connections`, a YAML sequence with
// one mapping per `Connection` in the user's order (an empty list is written as "[]").
// Secret fields go to the credential store before a save (service kConnectionSecretService,
// account "<id>/<field>") and the file keeps empty text in their place; after a load an empty
// secret field is filled back from the credential store. A file that still holds a secret is
// read as it is; the next save moves the secret out.
#include <expected>
#include <string_view>
#include <vector>

#include "core/storage/connections/connection.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/persist.h"

namespace vantrell::core::storage::connections {

using Connections = std::vector<Connection>;

inline constexpr std::string_view kConnectionsPath = "data/connections.yaml";
inline constexpr std::string_view kConnectionsLabel = "Connections data";

const storage::Storage<Connections>& connections_store();

// The stored list with its secrets filled from the credential store, or the store error (a
// missing file is an error of kind not-found). Logs nothing.
std::expected<Connections, storage::StoreError> load_connections();

// Replaces the file with the whole list, in order, its secrets moved to the credential store
// first (the list itself keeps them). Returns the first failing step's error; logs nothing.
std::expected<void, storage::StoreError> save_connections(const Connections& connections);

// The save job of the persist target Data(Connections), owning its copy of the list.
storage::SaveJob make_connections_save_job(Connections connections);

}  // namespace vantrell::core::storage::connections

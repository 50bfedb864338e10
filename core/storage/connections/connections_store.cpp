#include "core/storage/connections/connections_store.h"

#include <string>

#include "core/storage/secrets.h"
#include "platform/credentials/credentials.h"

namespace vantrell::core::storage::connections {

namespace {

storage::StoreHooks<Connections> connection_hooks() {
  storage::StoreHooks<Connections> h;
  h.before_save = [](Connections& list) -> std::expected<void, storage::StoreError> {
    auto creds = platform::credentials::credential_store();
    for (Connection& c : list) {
      std::expected<void, storage::StoreError> status;
      for_each_secret(c, [&](std::string_view field, auto& value) {
        if (!status) return;
        std::string* text = nullptr;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
          text = &value;
        } else if (value) {
          text = &*value;
        }
        // An empty field has nothing to move: its item, if any, stays (it may be empty only
        // because the credential store could not be read at the load).
        if (text == nullptr || text->empty()) return;
        status = storage::stash_secret(*creds, kConnectionSecretService, secret_account(c, field),
                                       *text);
      });
      if (!status) return status;
    }
    return {};
  };
  h.after_load = [](Connections& list) {
    auto creds = platform::credentials::credential_store();
    for (Connection& c : list) {
      for_each_secret(c, [&](std::string_view field, auto& value) {
        std::string* text = nullptr;
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
          text = &value;
        } else if (value) {
          text = &*value;
        }
        if (text == nullptr) return;  // an absent optional secret stays absent
        (void)storage::fill_secret(*creds, kConnectionSecretService, secret_account(c, field),
                                   *text);
      });
    }
  };
  return h;
}

}  // namespace

const storage::Storage<Connections>& connections_store() {
  static const storage::Storage<Connections> store(
      storage::StoreSpec{std::string(kConnectionsPath), std::string(kConnectionsLabel),
                         storage::LoadVariant::Raw, /*owner_only=*/true},
      connection_hooks());
  return store;
}

std::expected<Connections, storage::StoreError> load_connections() {
  return connections_store().try_load();
}

std::expected<void, storage::StoreError> save_connections(const Connections& connections) {
  return connections_store().save(connections);
}

storage::SaveJob make_connections_save_job(Connections connections) {
  return [c = std::move(connections)] { return save_connections(c); };
}

}  // namespace vantrell::core::storage::connections

#include "core/storage/secrets.h"

namespace vantrell::core::storage {

std::expected<void, StoreError> stash_secret(platform::credentials::CredentialStore& store,
                                             std::string_view service, std::string_view account,
                                             std::string& field) {
  if (field.empty()) return forget_secret(store, service, account);
  if (auto r = store.set(service, account, field); !r) {
    return std::unexpected(StoreError::credentials(std::move(r.error())));
  }
  field.clear();
  return {};
}

std::expected<void, StoreError> forget_secret(platform::credentials::CredentialStore& store,
                                              std::string_view service, std::string_view account) {
  if (auto r = store.remove(service, account); !r) {
    // With no credential store on this machine nothing of ours can be in one: a record
    // without a secret still saves.
    if (r.error().kind == platform::credentials::CredentialError::Kind::Unavailable) return {};
    return std::unexpected(StoreError::credentials(std::move(r.error())));
  }
  return {};
}

std::expected<void, StoreError> fill_secret(platform::credentials::CredentialStore& store,
                                            std::string_view service, std::string_view account,
                                            std::string& field) {
  if (!field.empty()) return {};
  auto r = store.get(service, account);
  if (!r) return std::unexpected(StoreError::credentials(std::move(r.error())));
  if (*r) field = std::move(**r);
  return {};
}

}  // namespace vantrell::core::storage

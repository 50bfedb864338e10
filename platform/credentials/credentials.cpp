#include "platform/credentials/credentials.h"

namespace vantrell::platform::credentials {

std::string CredentialError::to_string() const {
  switch (kind) {
    case Kind::Unavailable:
      return "Credential store unavailable: " + message;
    case Kind::Failed:
      break;
  }
  return "Credential store error: " + message;
}

void CredentialError::debug_fmt(DebugWriter& w) const {
  w.debug_struct("CredentialError")
      .field("kind", DebugRaw{kind == Kind::Unavailable ? "Unavailable" : "Failed"})
      .field("message", message)
      .finish();
}

CredentialError UnavailableCredentialStore::error() const {
  return CredentialError{CredentialError::Kind::Unavailable, reason_};
}

std::expected<std::optional<std::string>, CredentialError> UnavailableCredentialStore::get(
    std::string_view, std::string_view) {
  return std::unexpected(error());
}

std::expected<void, CredentialError> UnavailableCredentialStore::set(std::string_view,
                                                                     std::string_view,
                                                                     std::string_view) {
  return std::unexpected(error());
}

std::expected<void, CredentialError> UnavailableCredentialStore::remove(std::string_view,
                                                                        std::string_view) {
  return std::unexpected(error());
}

std::expected<std::optional<std::string>, CredentialError> InMemoryCredentialStore::get(
    std::string_view service, std::string_view account) {
  std::lock_guard lock(mutex_);
  if (failure_) return std::unexpected(*failure_);
  auto it = items_.find(Key(service, account));
  if (it == items_.end()) return std::optional<std::string>();
  return std::optional<std::string>(it->second);
}

std::expected<void, CredentialError> InMemoryCredentialStore::set(std::string_view service,
                                                                  std::string_view account,
                                                                  std::string_view secret) {
  std::lock_guard lock(mutex_);
  if (failure_) return std::unexpected(*failure_);
  items_[Key(service, account)] = std::string(secret);
  return {};
}

std::expected<void, CredentialError> InMemoryCredentialStore::remove(std::string_view service,
                                                                     std::string_view account) {
  std::lock_guard lock(mutex_);
  if (failure_) return std::unexpected(*failure_);
  items_.erase(Key(service, account));
  return {};
}

void InMemoryCredentialStore::fail_with(CredentialError error) {
  std::lock_guard lock(mutex_);
  failure_ = std::move(error);
}

void InMemoryCredentialStore::clear_failure() {
  std::lock_guard lock(mutex_);
  failure_.reset();
}

std::map<InMemoryCredentialStore::Key, std::string> InMemoryCredentialStore::items() const {
  std::lock_guard lock(mutex_);
  return items_;
}

namespace {

struct GlobalStore {
  std::mutex mutex;
  std::shared_ptr<CredentialStore> store;
};

GlobalStore& global() {
  static GlobalStore g;
  return g;
}

}  // namespace

std::shared_ptr<CredentialStore> credential_store() {
  auto& g = global();
  std::lock_guard lock(g.mutex);
  if (!g.store) g.store = open_platform_store();
  return g.store;
}

std::shared_ptr<CredentialStore> set_credential_store(std::shared_ptr<CredentialStore> store) {
  auto& g = global();
  std::lock_guard lock(g.mutex);
  std::swap(g.store, store);
  return store;
}

}  // namespace vantrell::platform::credentials

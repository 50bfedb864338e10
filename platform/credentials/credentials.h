#pragma once
// The platform credential store: secrets (API secrets, passphrases, tokens, proxy passwords)
// live here and never in the files of the data folder.
//
//   auto store = credentials::credential_store();            // process-wide
//   if (auto r = store->set("proxy", "__dedicated", password); !r) show(r.error());
//   auto secret = store->get("proxy", "__dedicated");          // optional: no item
//
// An item is addressed by a service and an account. On Linux the store is the desktop's
// Secret Service (GNOME Keyring, KWallet, KeePassXC) when one runs; when none runs every
// operation fails with a CredentialError of kind Unavailable whose text the caller can
// show: secrets are never written in the clear instead. On Apple it is the Keychain. Tests
// install an InMemoryCredentialStore with ScopedCredentialStore.
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/debug/debug.h"

namespace vantrell::platform::credentials {

struct CredentialError {
  enum class Kind {
    Unavailable,  // no credential store can be reached on this machine
    Failed,       // the store refused or failed the operation
  };
  Kind kind = Kind::Failed;
  std::string message;

  // "Credential store unavailable: <message>" or "Credential store error: <message>".
  std::string to_string() const;
  void debug_fmt(DebugWriter& w) const;
  friend bool operator==(const CredentialError&, const CredentialError&) = default;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // A short name for logs: "Secret Service", "Keychain", "in-memory", "unavailable".
  virtual std::string_view name() const = 0;
  // The secret, or nothing when there is no such item.
  virtual std::expected<std::optional<std::string>, CredentialError> get(
      std::string_view service, std::string_view account) = 0;
  // Writes the item, replacing an earlier one.
  virtual std::expected<void, CredentialError> set(std::string_view service,
                                                   std::string_view account,
                                                   std::string_view secret) = 0;
  // Deletes the item; deleting an item that does not exist succeeds.
  virtual std::expected<void, CredentialError> remove(std::string_view service,
                                                      std::string_view account) = 0;
};

// Every operation fails with Unavailable and the given reason.
class UnavailableCredentialStore final : public CredentialStore {
 public:
  explicit UnavailableCredentialStore(std::string reason) : reason_(std::move(reason)) {}
  std::string_view name() const override { return "unavailable"; }
  std::expected<std::optional<std::string>, CredentialError> get(std::string_view,
                                                                 std::string_view) override;
  std::expected<void, CredentialError> set(std::string_view, std::string_view,
                                           std::string_view) override;
  std::expected<void, CredentialError> remove(std::string_view, std::string_view) override;
  const std::string& reason() const { return reason_; }

 private:
  CredentialError error() const;
  std::string reason_;
};

// A store in memory, for tests. Thread-safe. `fail_with` makes every later operation fail
// with the given error until `clear_failure`.
class InMemoryCredentialStore final : public CredentialStore {
 public:
  using Key = std::pair<std::string, std::string>;  // service, account

  std::string_view name() const override { return "in-memory"; }
  std::expected<std::optional<std::string>, CredentialError> get(std::string_view service,
                                                                 std::string_view account) override;
  std::expected<void, CredentialError> set(std::string_view service, std::string_view account,
                                           std::string_view secret) override;
  std::expected<void, CredentialError> remove(std::string_view service,
                                              std::string_view account) override;

  void fail_with(CredentialError error);
  void clear_failure();
  std::map<Key, std::string> items() const;

 private:
  mutable std::mutex mutex_;
  std::map<Key, std::string> items_;
  std::optional<CredentialError> failure_;
};

// The store of this platform: the Secret Service on Linux when one answers, the Keychain on
// Apple, else an UnavailableCredentialStore saying why. Detection runs once per call.
std::shared_ptr<CredentialStore> open_platform_store();

// The process-wide store: opened with open_platform_store() on first use unless one was
// installed. Never null.
std::shared_ptr<CredentialStore> credential_store();
// Installs a store (nullptr: the platform store again on next use); returns the previous.
std::shared_ptr<CredentialStore> set_credential_store(std::shared_ptr<CredentialStore> store);

// Installs a store for its lifetime (tests).
class ScopedCredentialStore {
 public:
  explicit ScopedCredentialStore(std::shared_ptr<CredentialStore> store)
      : previous_(set_credential_store(std::move(store))) {}
  ~ScopedCredentialStore() { set_credential_store(std::move(previous_)); }
  ScopedCredentialStore(const ScopedCredentialStore&) = delete;
  ScopedCredentialStore& operator=(const ScopedCredentialStore&) = delete;

 private:
  std::shared_ptr<CredentialStore> previous_;
};

}  // namespace vantrell::platform::credentials

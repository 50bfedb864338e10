// The Secret Service (org.freedesktop.secrets) through libsecret, for Linux desktops.
#ifndef __APPLE__

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/credentials/credentials.h"

namespace vantrell::platform::credentials {
namespace {

const SecretSchema* schema() {
  static const SecretSchema s = {
      .name = "com.vantrell.Credential",
      .flags = SECRET_SCHEMA_NONE,
      .attributes = {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                     {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
  };
  return &s;
}

std::string take_message(GError* error, std::string_view fallback) {
  std::string text = error && error->message ? error->message : std::string(fallback);
  if (error) g_error_free(error);
  return text;
}

CredentialError failed(GError* error, std::string_view what) {
  return CredentialError{CredentialError::Kind::Failed, take_message(error, what)};
}

// Whether a session bus can be reached at all, without letting GDBus try to autolaunch one.
bool session_bus_present() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

class SecretServiceStore final : public CredentialStore {
 public:
  explicit SecretServiceStore(SecretService* service) : service_(service) {}
  ~SecretServiceStore() override { g_object_unref(service_); }
  SecretServiceStore(const SecretServiceStore&) = delete;
  SecretServiceStore& operator=(const SecretServiceStore&) = delete;

  std::string_view name() const override { return "Secret Service"; }

  std::expected<std::optional<std::string>, CredentialError> get(
      std::string_view service, std::string_view account) override {
    const std::string s(service), a(account);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "service", s.c_str(),
                                                "account", a.c_str(), nullptr);
    if (error != nullptr) return std::unexpected(failed(error, "lookup failed"));
    if (secret == nullptr) return std::optional<std::string>();
    std::optional<std::string> out{std::string(secret)};
    secret_password_free(secret);
    return out;
  }

  std::expected<void, CredentialError> set(std::string_view service, std::string_view account,
                                           std::string_view secret) override {
    const std::string s(service), a(account), value(secret);
    const std::string label = "Vantrell: " + s + " / " + a;
    GError* error = nullptr;
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                             value.c_str(), nullptr, &error, "service", s.c_str(),
                                             "account", a.c_str(), nullptr);
    if (!ok || error != nullptr) return std::unexpected(failed(error, "store failed"));
    return {};
  }

  std::expected<void, CredentialError> remove(std::string_view service,
                                              std::string_view account) override {
    const std::string s(service), a(account);
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "service", s.c_str(), "account",
                               a.c_str(), nullptr);
    if (error != nullptr) return std::unexpected(failed(error, "delete failed"));
    return {};
  }

 private:
  SecretService* service_;
};

}  // namespace

std::shared_ptr<CredentialStore> open_platform_store() {
  if (!session_bus_present()) {
    return std::make_shared<UnavailableCredentialStore>(
        "no D-Bus session bus, so no Secret Service (such as GNOME Keyring or KeePassXC) can "
        "keep secrets");
  }
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (service == nullptr) {
    return std::make_shared<UnavailableCredentialStore>(
        "no Secret Service (such as GNOME Keyring or KeePassXC) answers: " +
        take_message(error, "unknown error"));
  }
  if (error != nullptr) g_error_free(error);
  return std::make_shared<SecretServiceStore>(service);
}

}  // namespace vantrell::platform::credentials

#endif  // !__APPLE__

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/credentials/credentials.h"

namespace {

namespace cred = vantrell::platform::credentials;
using cred::CredentialError;

TEST(InMemoryCredentialStore, RoundTripReplaceAndRemove) {
  cred::InMemoryCredentialStore store;
  EXPECT_EQ(store.get("proxy", "__dedicated").value(), std::nullopt);
  ASSERT_TRUE(store.set("proxy", "__dedicated", "s3cret"));
  ASSERT_TRUE(store.set("proxy", "other", "x"));
  EXPECT_EQ(store.get("proxy", "__dedicated").value(), "s3cret");
  ASSERT_TRUE(store.set("proxy", "__dedicated", "new"));
  EXPECT_EQ(store.get("proxy", "__dedicated").value(), "new");
  // The service is part of the address.
  EXPECT_EQ(store.get("connection", "__dedicated").value(), std::nullopt);
  ASSERT_TRUE(store.remove("proxy", "__dedicated"));
  EXPECT_EQ(store.get("proxy", "__dedicated").value(), std::nullopt);
  EXPECT_TRUE(store.remove("proxy", "__dedicated"));  // absent: still success
  EXPECT_EQ(store.items().size(), 1u);
}

TEST(InMemoryCredentialStore, InjectedFailureReachesEveryOperation) {
  cred::InMemoryCredentialStore store;
  ASSERT_TRUE(store.set("s", "a", "v"));
  store.fail_with(CredentialError{CredentialError::Kind::Failed, "locked"});
  EXPECT_EQ(store.get("s", "a").error().to_string(), "Credential store error: locked");
  EXPECT_FALSE(store.set("s", "a", "w"));
  EXPECT_FALSE(store.remove("s", "a"));
  store.clear_failure();
  EXPECT_EQ(store.get("s", "a").value(), "v");
}

TEST(UnavailableCredentialStore, EveryOperationSaysWhy) {
  cred::UnavailableCredentialStore store("no keyring");
  auto r = store.set("s", "a", "v");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, CredentialError::Kind::Unavailable);
  EXPECT_EQ(r.error().to_string(), "Credential store unavailable: no keyring");
  EXPECT_FALSE(store.get("s", "a"));
  EXPECT_FALSE(store.remove("s", "a"));
}

TEST(CredentialStoreGlobal, ScopedInstallAndRestore) {
  auto fake = std::make_shared<cred::InMemoryCredentialStore>();
  auto before = cred::set_credential_store(nullptr);
  {
    cred::ScopedCredentialStore scoped(fake);
    EXPECT_EQ(cred::credential_store().get(), fake.get());
  }
  EXPECT_NE(cred::credential_store().get(), fake.get());
  cred::set_credential_store(before);
}

#ifndef __APPLE__
// Without a session bus there is no Secret Service: the platform store says so instead of
// keeping secrets somewhere else.
TEST(PlatformCredentialStore, NoSessionBusMeansUnavailable) {
  const char* saved_bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* saved_rt = std::getenv("XDG_RUNTIME_DIR");
  std::string bus = saved_bus ? saved_bus : "", rt = saved_rt ? saved_rt : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-vantrell-runtime", 1);
  auto store = cred::open_platform_store();
  if (saved_bus) setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  if (saved_rt)
    setenv("XDG_RUNTIME_DIR", rt.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");

  EXPECT_EQ(store->name(), "unavailable");
  auto r = store->set("proxy", "__dedicated", "pw");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, CredentialError::Kind::Unavailable);
  EXPECT_NE(r.error().to_string().find("Secret Service"), std::string::npos);
}
#endif

}  // namespace

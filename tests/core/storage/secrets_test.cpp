#include <gtest/gtest.h>

#include "core/storage/io.h"
#include "core/storage/secrets.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
namespace cred = vantrell::platform::credentials;
using vantrell::core::storage::fill_secret;
using vantrell::core::storage::stash_secret;
using vantrell::core::storage::Storage;
using vantrell::core::storage::StoreError;
using vantrell::core::storage::StoreHooks;
using vantrell::core::storage::StoreSpec;

// A store whose Note text is a secret: the file keeps "note:" and the text goes to the
// credential store.
Storage<Note> secret_store(std::shared_ptr<cred::CredentialStore> creds) {
  StoreHooks<Note> hooks;
  hooks.before_save = [creds](Note& n) {
    return stash_secret(*creds, "vantrell.test", "note", n.text);
  };
  hooks.after_load = [creds](Note& n) {
    (void)fill_secret(*creds, "vantrell.test", "note", n.text);
  };
  return Storage<Note>(StoreSpec{"data/secret.ron", "Secret"}, std::move(hooks));
}

using StoreSecrets = DataFolder;

TEST_F(StoreSecrets, SecretGoesToTheCredentialStoreAndComesBack) {
  auto creds = std::make_shared<cred::InMemoryCredentialStore>();
  auto store = secret_store(creds);
  ASSERT_TRUE(store.save(Note{"hunter2"}));
  EXPECT_EQ(read_text(path("data/secret.ron")), "note:");
  EXPECT_EQ(creds->get("vantrell.test", "note").value(), "hunter2");
  EXPECT_EQ(store.load().text, "hunter2");

  // A file written before secrets moved out keeps its text on load; the next save moves it.
  write_text(path("data/secret.ron"), "note:old-clear-text");
  auto loaded = store.load();
  EXPECT_EQ(loaded.text, "old-clear-text");
  ASSERT_TRUE(store.save(loaded));
  EXPECT_EQ(read_text(path("data/secret.ron")), "note:");
  EXPECT_EQ(creds->get("vantrell.test", "note").value(), "old-clear-text");

  // An empty secret deletes the item.
  ASSERT_TRUE(store.save(Note{""}));
  EXPECT_TRUE(creds->items().empty());
}

TEST_F(StoreSecrets, SaveWhoseSecretCannotBeStoredTouchesNothing) {
  auto creds = std::make_shared<cred::InMemoryCredentialStore>();
  auto store = secret_store(creds);
  write_text(path("data/secret.ron"), "note:");
  creds->fail_with(cred::CredentialError{cred::CredentialError::Kind::Unavailable, "no keyring"});
  auto r = store.save(Note{"hunter2"});
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().is<StoreError::Credentials>());
  EXPECT_EQ(r.error().to_string(), "Credential store unavailable: no keyring");
  EXPECT_EQ(read_text(path("data/secret.ron")), "note:");
  EXPECT_EQ(folder_names(path("data")), std::vector<std::string>{"secret.ron"});
  // A load with the store failing leaves the secret empty rather than failing the load.
  EXPECT_EQ(store.load().text, "");
  // A record without a secret needs no credential store: it saves where none runs.
  ASSERT_TRUE(store.save(Note{""}));
  EXPECT_EQ(read_text(path("data/secret.ron")), "note:");
}

TEST(SecretHelpers, NoItemLeavesTheFieldEmpty) {
  cred::InMemoryCredentialStore creds;
  std::string field;
  EXPECT_TRUE(fill_secret(creds, "s", "a", field));
  EXPECT_EQ(field, "");
  creds.fail_with(cred::CredentialError{cred::CredentialError::Kind::Failed, "locked"});
  auto r = fill_secret(creds, "s", "a", field);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().to_string(), "Credential store error: locked");
  std::string secret = "x";
  EXPECT_FALSE(stash_secret(creds, "s", "a", secret));
  EXPECT_EQ(secret, "x");  // unchanged when the store fails
}

}  // namespace

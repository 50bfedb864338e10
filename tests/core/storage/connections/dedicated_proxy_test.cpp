#include <gtest/gtest.h>

#include "core/storage/connections/dedicated_proxy.h"
#include "platform/credentials/credentials.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
namespace cred = vantrell::platform::credentials;
using vantrell::LogLevel;
using namespace vantrell::core::storage::connections;
using vantrell::core::storage::StoreError;

class DedicatedProxyCache : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(vantrell::Format::Ron) == nullptr) GTEST_SKIP();
  }
  std::shared_ptr<cred::InMemoryCredentialStore> creds_ =
      std::make_shared<cred::InMemoryCredentialStore>();
  cred::ScopedCredentialStore scoped_creds_{creds_};
  fs::path file() const { return path("data/dedicated_proxy.ron"); }
};

const DedicatedCache kAssigned{
    Proxy{"__dedicated", ProxyScheme::Socks5, "203.0.113.7:1080", "u", "p@ss"}, 1704070800,
    std::nullopt};

TEST_F(DedicatedProxyCache, FileLayoutKeepsThePasswordOut) {
  ASSERT_TRUE(save_dedicated_proxy_cache(kAssigned));
  EXPECT_EQ(read_text(file()),
            "(\n"
            "    proxy: Some((\n"
            "        name: \"__dedicated\",\n"
            "        scheme: Socks5,\n"
            "        address: \"203.0.113.7:1080\",\n"
            "        username: \"u\",\n"
            "        password: \"\",\n"
            "    )),\n"
            "    expires_unix: Some(1704070800),\n"
            "    refresh_after_unix: None,\n"
            ")");
  EXPECT_EQ(creds_->get(kDedicatedProxyService, kDedicatedProxyAccount).value(), "p@ss");
  EXPECT_EQ((fs::status(file()).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(load_dedicated_proxy_cache().value(), kAssigned);

  // No proxy assigned: the item goes too.
  ASSERT_TRUE(save_dedicated_proxy_cache(DedicatedCache{}));
  EXPECT_TRUE(creds_->items().empty());
}

TEST_F(DedicatedProxyCache, ClearTextPasswordOfAnOlderFileMovesOnTheNextSave) {
  write_text(file(),
             "(proxy: Some((name: \"__dedicated\", address: \"h:1\", username: \"u\", "
             "password: \"old\", extra: [1, 2])), expires_unix: Some(5))");
  auto loaded = load_dedicated_proxy_cache();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  EXPECT_EQ(loaded->proxy->password, "old");
  EXPECT_EQ(loaded->proxy->scheme, ProxyScheme::Http);  // a missing scheme reads as Http
  EXPECT_EQ(loaded->refresh_after_unix, std::nullopt);
  ASSERT_TRUE(save_dedicated_proxy_cache(*loaded));
  EXPECT_EQ(read_text(file()).find("old"), std::string::npos);
  EXPECT_EQ(creds_->get(kDedicatedProxyService, kDedicatedProxyAccount).value(), "old");
}

TEST_F(DedicatedProxyCache, UnstorablePasswordFailsTheSaveBeforeTheFile) {
  write_text(file(), "(proxy: None)");
  creds_->fail_with(cred::CredentialError{cred::CredentialError::Kind::Unavailable, "no keyring"});
  auto r = save_dedicated_proxy_cache(kAssigned);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().is<StoreError::Credentials>());
  EXPECT_EQ(read_text(file()), "(proxy: None)");
}

TEST_F(DedicatedProxyCache, StartUpRestoresOnlyAnUnexpiredProxy) {
  // No file: the default is written, nothing restored.
  EXPECT_EQ(restore_dedicated_proxy(1704067200), std::nullopt);
  EXPECT_TRUE(logs_.contains(LogLevel::Info,
                             "Dedicated proxy cache file not found, creating default storage"));
  EXPECT_EQ(load_dedicated_proxy_cache().value(), DedicatedCache{});

  ASSERT_TRUE(save_dedicated_proxy_cache(kAssigned));
  logs_.clear();
  EXPECT_EQ(restore_dedicated_proxy(1704070800), std::nullopt);  // equal is not enough
  EXPECT_TRUE(logs_.events().empty());
  auto proxy = restore_dedicated_proxy(1704070799);
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->password, "p@ss");
  const auto e = logs_.find("dedicated proxy restored from cache");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->target, "vantrell::proxy_provision");
  EXPECT_EQ(e->field_text("addr"), "203.0.113.7:1080");
}

TEST_F(DedicatedProxyCache, ProxyWithoutUsernameIsACorruptFile) {
  write_text(file(), "(proxy: Some((name: \"n\", address: \"h:1\", password: \"\")))");
  EXPECT_EQ(restore_dedicated_proxy(0), std::nullopt);
  const auto e = logs_.find("Dedicated proxy cache load error, creating default storage");
  ASSERT_TRUE(e);
  EXPECT_NE(e->field_text("error")->find("`username`"), std::string::npos)
      << *e->field_text("error");
  EXPECT_TRUE(fs::exists(file().string() + ".corrupt-1704067200.bak"));
  EXPECT_EQ(load_dedicated_proxy_cache().value(), DedicatedCache{});
}

}  // namespace

#include <gtest/gtest.h>

#include "core/storage/connections/proxies.h"
#include "platform/credentials/credentials.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
using namespace vantrell::core::storage::connections;
namespace cred = vantrell::platform::credentials;

class SettingsStores : public DataFolder {
 protected:
  std::shared_ptr<cred::InMemoryCredentialStore> creds_ =
      std::make_shared<cred::InMemoryCredentialStore>();
  cred::ScopedCredentialStore scoped_creds_{creds_};
};

TEST_F(SettingsStores, ProxiesFileKeepsPasswordsOut) {
  const Proxies proxies = {
      {"office", Proxy{"office", ProxyScheme::Socks5, "10.0.0.2:1080", "me", "s3cret"}},
      {"open", Proxy{"open", ProxyScheme::Http, "proxy.example:3128", "", ""}},
  };
  ASSERT_TRUE(proxies_save_job(proxies));
  EXPECT_EQ(read_text(path("data/proxies.yaml")),
            "office:\n"
            "  name: office\n"
            "  scheme: Socks5\n"
            "  address: 10.0.0.2:1080\n"
            "  username: me\n"
            "  password: ''\n"
            "open:\n"
            "  name: open\n"
            "  scheme: Http\n"
            "  address: proxy.example:3128\n"
            "  username: ''\n"
            "  password: ''\n");
  EXPECT_EQ(creds_->items(), (std::map<cred::InMemoryCredentialStore::Key, std::string>{
                                 {{"vantrell.proxy", "office"}, "s3cret"}}));
  EXPECT_EQ((fs::status(path("data/proxies.yaml")).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(load_proxies().value(), proxies);
}

TEST_F(SettingsStores, EmptyStores) {
  ASSERT_TRUE(proxies_save_job({}));
  EXPECT_EQ(read_text(path("data/proxies.yaml")), "{}\n");
  ASSERT_TRUE(cloud_save_job({}));
  EXPECT_EQ(read_text(path("data/cloud.yaml")), "token: null\nserver_url: null\n");
  EXPECT_TRUE(creds_->items().empty());
  EXPECT_EQ(load_cloud().value(), Cloud{});
}

TEST_F(SettingsStores, CloudTokenGoesToTheCredentialStore) {
  const Cloud cloud{"tok-123", "https://cloud.example"};
  ASSERT_TRUE(cloud_save_job(cloud));
  EXPECT_EQ(read_text(path("data/cloud.yaml")), "token: ''\nserver_url: https://cloud.example\n");
  EXPECT_EQ(creds_->get(kCloudTokenService, kCloudTokenAccount).value(), "tok-123");
  EXPECT_EQ(load_cloud().value(), cloud);
  // Unlinking deletes the item.
  ASSERT_TRUE(cloud_save_job(Cloud{std::nullopt, "https://cloud.example"}));
  EXPECT_TRUE(creds_->items().empty());
}

TEST_F(SettingsStores, PlainSecretsOfOlderFilesMoveOnTheNextSave) {
  write_text(path("data/proxies.yaml"),
             "office:\n  name: office\n  scheme: Http\n  address: h:1\n  username: u\n  "
             "password: plain\n");
  write_text(path("data/cloud.yaml"), "token: plain-token\nserver_url: null\n");
  auto proxies = load_proxies();
  ASSERT_TRUE(proxies) << proxies.error().to_string();
  EXPECT_EQ(proxies->at("office").password, "plain");
  auto cloud = load_cloud();
  ASSERT_TRUE(cloud);
  EXPECT_EQ(cloud->token, "plain-token");
  ASSERT_TRUE(proxies_save_job(*proxies));
  ASSERT_TRUE(cloud_save_job(*cloud));
  EXPECT_EQ(read_text(path("data/proxies.yaml")).find("plain"), std::string::npos);
  EXPECT_EQ(read_text(path("data/cloud.yaml")).find("plain"), std::string::npos);
  EXPECT_EQ(creds_->get("vantrell.proxy", "office").value(), "plain");
  EXPECT_EQ(creds_->get(kCloudTokenService, kCloudTokenAccount).value(), "plain-token");
}

TEST_F(SettingsStores, FailingCredentialStoreLeavesTheFile) {
  ASSERT_TRUE(cloud_save_job(Cloud{std::nullopt, "https://old.example"}));
  const std::string before = read_text(path("data/cloud.yaml"));
  creds_->fail_with(cred::CredentialError{cred::CredentialError::Kind::Unavailable, "locked"});
  EXPECT_FALSE(cloud_save_job(Cloud{"tok", "https://new.example"}));
  EXPECT_FALSE(proxies_save_job({{"p", Proxy{"p", ProxyScheme::Http, "h:1", "u", "pw"}}}));
  EXPECT_EQ(read_text(path("data/cloud.yaml")), before);
  EXPECT_FALSE(fs::exists(path("data/proxies.yaml")));
}

TEST_F(SettingsStores, UnwritableDataFolderFails) {
  ASSERT_TRUE(cloud_save_job(Cloud{std::nullopt, "https://old.example"}));
  const std::string before = read_text(path("data/cloud.yaml"));
  ::chmod(path("data").c_str(), 0555);
  EXPECT_TRUE(run_unprivileged([] { return !cloud_save_job(Cloud{}).has_value(); }));
  ::chmod(path("data").c_str(), 0755);
  EXPECT_EQ(read_text(path("data/cloud.yaml")), before);
}

}  // namespace

namespace {

TEST_F(SettingsStores, SaveJobsOwnTheirCopy) {
  Proxies proxies = {{"a", Proxy{"a", ProxyScheme::Http, "h:1", "", ""}}};
  auto job = make_proxies_save_job(proxies);
  proxies.clear();
  ASSERT_TRUE(job());
  EXPECT_EQ(load_proxies().value().size(), 1u);
  auto cloud_job = make_cloud_save_job(Cloud{std::nullopt, "https://c.example"});
  ASSERT_TRUE(cloud_job());
  EXPECT_EQ(load_cloud().value().server_url, "https://c.example");
}

}  // namespace

namespace {

TEST_F(SettingsStores, UnreadableCredentialStoreLosesNoToken) {
  ASSERT_TRUE(cloud_save_job(Cloud{"tok", "https://c.example"}));
  creds_->fail_with(cred::CredentialError{cred::CredentialError::Kind::Unavailable, "locked"});
  auto cloud = load_cloud();
  ASSERT_TRUE(cloud);
  EXPECT_EQ(cloud->token, "");
  ASSERT_TRUE(cloud_save_job(*cloud));
  creds_->clear_failure();
  EXPECT_EQ(load_cloud().value().token, "tok");
}

}  // namespace

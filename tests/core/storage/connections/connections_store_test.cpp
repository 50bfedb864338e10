#include "core/storage/connections/connections_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/serde/serde.h"
#include "platform/credentials/credentials.h"
#include "tests/core/storage/fixture.h"

namespace vantrell::core::storage::connections {
namespace {

using namespace storage_test;
namespace cred = platform::credentials;

constexpr std::string_view kId = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";

std::string record(std::string_view extra) {
  return fmt::format(
      "- id: {}\n  exchange_name: Okx\n  futures: true\n  spot: false\n  enabled: true\n"
      "  name: main\n  api_key: k\n  api_secret: ''\n{}",
      kId, extra);
}

std::expected<Connections, SerdeError> read(std::string_view yaml) {
  return from_bytes<Connections>(Format::Yaml, yaml);
}

std::string write(const Connections& list) {
  return to_bytes(Format::Yaml, list).value();
}

TEST(ConnectionYaml, RequiredFieldsOnlyTakeDefaultsAndWriteThemBack) {
  auto list = read(record(""));
  ASSERT_TRUE(list) << list.error().to_string();
  ASSERT_EQ(list->size(), 1u);
  const Connection& c = list->front();
  EXPECT_EQ(c.id.to_string(), kId);
  EXPECT_FALSE(c.forex || c.moex);
  EXPECT_FALSE(c.pass || c.u_id || c.pub_key || c.access_token || c.refresh_token ||
               c.ctid_account_id);
  EXPECT_EQ(c.proxy, ProxySelection::automatic());
  EXPECT_EQ(c.color, 4886745u);
  EXPECT_EQ(write(*list), fmt::format("- id: {}\n"
                                      "  exchange_name: Okx\n"
                                      "  futures: true\n"
                                      "  spot: false\n"
                                      "  forex: false\n"
                                      "  moex: false\n"
                                      "  enabled: true\n"
                                      "  name: main\n"
                                      "  api_key: k\n"
                                      "  api_secret: ''\n"
                                      "  proxy:\n"
                                      "    kind: auto\n"
                                      "  color: 4886745\n",
                                      kId));
}

TEST(ConnectionYaml, FieldForms) {
  struct Case {
    std::string extra;
    std::function<void(const Connection&)> check;
  };
  const std::vector<Case> cases = {
      {"  pass: null\n", [](const Connection& c) { EXPECT_FALSE(c.pass); }},
      {"  pass: ~\n", [](const Connection& c) { EXPECT_FALSE(c.pass); }},
      {"  pass:\n", [](const Connection& c) { EXPECT_FALSE(c.pass); }},
      {"  pass: ''\n", [](const Connection& c) { EXPECT_EQ(c.pass, std::string()); }},
      {"  pass: '   '\n", [](const Connection& c) { EXPECT_EQ(c.pass, std::string("   ")); }},
      {"  extra: {a: [1, 2]}\n", [](const Connection& c) { EXPECT_EQ(c.name, "main"); }},
      {"  ctid_account_id: -5\n", [](const Connection& c) { EXPECT_EQ(c.ctid_account_id, -5); }},
      {"  ctid_account_id: null\n", [](const Connection& c) { EXPECT_FALSE(c.ctid_account_id); }},
      {"  color: 0\n", [](const Connection& c) { EXPECT_EQ(c.color, 0u); }},
      {"  color: 4294967295\n", [](const Connection& c) { EXPECT_EQ(c.color, 4294967295u); }},
      // The proxy choice: the older untagged form, then the tagged one.
      {"  proxy: null\n",
       [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::automatic()); }},
      {"  proxy:\n", [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::automatic()); }},
      {"  proxy: direct\n",
       [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::custom("direct")); }},
      {"  proxy: ''\n",
       [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::custom("")); }},
      {"  proxy:\n    kind: direct\n",
       [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::direct()); }},
      {"  proxy:\n    kind: 2\n",
       [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::builtin()); }},
      {"  proxy:\n    kind: auto\n    name: x\n",
       [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::automatic()); }},
      {"  proxy:\n    name: office\n    kind: custom\n",
       [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::custom("office")); }},
      {"  proxy: [custom, office]\n",
       [](const Connection& c) { EXPECT_EQ(c.proxy, ProxySelection::custom("office")); }},
  };
  for (const Case& c : cases) {
    auto list = read(record(c.extra));
    ASSERT_TRUE(list) << c.extra << ": " << list.error().to_string();
    c.check(list->front());
    // What is written reads back as the same record.
    auto again = read(write(*list));
    ASSERT_TRUE(again) << c.extra << ": " << again.error().to_string();
    EXPECT_EQ(*again, *list) << c.extra;
  }
}

TEST(ConnectionYaml, RefusedRecordsNameTheFault) {
  const std::string base = fmt::format("- id: {}\n  exchange_name: Okx\n", kId);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {base + "  futures: true\n  spot: true\n  name: a\n  api_key: k\n  api_secret: s\n",
       "missing field `enabled`"},
      {base + "  enabled: true\n  name: a\n  api_key: k\n  api_secret: s\n",
       "missing field `futures`"},
      {base + "  futures: true\n  spot: true\n  enabled: true\n  Name: a\n  api_key: k\n"
              "  api_secret: s\n",
       "missing field `name`"},
      {record("  name: main\n"), "duplicate field `name`"},
      {"-\n", "missing field `id`"},
      {record("  color: -1\n"), "invalid value"},
      {record("  color: 4294967296\n"), "invalid value"},
      {record("  proxy:\n    kind: custom\n"),
       "data did not match any variant of untagged enum Compat"},
      {record("  proxy:\n    kind: Direct\n"),
       "data did not match any variant of untagged enum Compat"},
      {record("  proxy: 5\n"), "data did not match any variant of untagged enum Compat"},
      {record("  proxy:\n    kind: auto\n    kind: auto\n"),
       "data did not match any variant of untagged enum Compat"},
      {fmt::format("- id: nope\n  exchange_name: Okx\n"), "UUID"},
      {record("") + record("") + "- id: " + std::string(kId) +
           "\n  exchange_name: Okx\n  futures: true\n  spot: false\n  enabled: true\n"
           "  name: main\n  api_key: k\n",
       "missing field `api_secret`"},
  };
  for (const auto& [yaml, message] : cases) {
    auto list = read(yaml);
    ASSERT_FALSE(list) << yaml;
    EXPECT_NE(list.error().to_string().find(message), std::string::npos)
        << yaml << "\n-> " << list.error().to_string();
  }
}

TEST(ConnectionYaml, IdFormsAreWrittenBackHyphenatedLowerCase) {
  for (std::string id :
       {"0F8E2C1A-3B4D-4E5F-8A9B-0C1D2E3F4A5B", "0f8e2c1a3b4d4e5f8a9b0c1d2e3f4a5b"}) {
    std::string yaml = record("");
    yaml.replace(yaml.find(kId), kId.size(), id);
    auto list = read(yaml);
    ASSERT_TRUE(list) << id << ": " << list.error().to_string();
    EXPECT_EQ(list->front().id.to_string(), kId);
  }
}

TEST(ConnectionYaml, EmptyListIsAnEmptySequence) {
  EXPECT_EQ(write({}), "[]\n");
  EXPECT_EQ(read("[]\n").value(), Connections{});
}

class ConnectionsStore : public DataFolder {
 protected:
  std::shared_ptr<cred::InMemoryCredentialStore> creds_ =
      std::make_shared<cred::InMemoryCredentialStore>();
  cred::ScopedCredentialStore scoped_creds_{creds_};
};

TEST_F(ConnectionsStore, SecretsMoveToTheCredentialStoreAndComeBack) {
  // A file written before secrets moved out: read as it is.
  write_text(path("data/connections.yaml"),
             record("  pass: p4ss\n  pub_key: signer\n  access_token: ''\n"));
  std::string with_secret = read_text(path("data/connections.yaml"));
  with_secret.replace(with_secret.find("api_secret: ''"), 14, "api_secret: s3cret");
  write_text(path("data/connections.yaml"), with_secret);

  auto loaded = load_connections();
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  const Connection c = loaded->front();
  EXPECT_EQ(c.api_secret, "s3cret");
  EXPECT_EQ(c.pass, std::string("p4ss"));

  ASSERT_TRUE(save_connections(*loaded));
  const std::string text = read_text(path("data/connections.yaml"));
  EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
  EXPECT_EQ(text.find("p4ss"), std::string::npos) << text;
  EXPECT_EQ(text.find("signer"), std::string::npos) << text;
  EXPECT_NE(text.find("api_secret: ''"), std::string::npos) << text;
  EXPECT_NE(text.find("pass: ''"), std::string::npos) << text;
  EXPECT_EQ(creds_->get(kConnectionSecretService, secret_account(c, "api_secret")).value(),
            "s3cret");
  EXPECT_EQ(creds_->get(kConnectionSecretService, secret_account(c, "pub_key")).value(), "signer");
  // The list in memory keeps its values; the next load fills them back.
  EXPECT_EQ(loaded->front().api_secret, "s3cret");
  EXPECT_EQ(load_connections().value(), *loaded);
  EXPECT_EQ((fs::status(path("data/connections.yaml")).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ConnectionsStore, MissingFileIsNotFoundAndSaveCreatesTheFolder) {
  auto loaded = load_connections();
  ASSERT_FALSE(loaded);
  EXPECT_TRUE(loaded.error().is_not_found());
  ASSERT_TRUE(save_connections({}));
  EXPECT_EQ(read_text(path("data/connections.yaml")), "[]\n");
}

}  // namespace
}  // namespace vantrell::core::storage::connections

namespace vantrell::core::storage::connections {
namespace {

// Every store format writes what it reads back, the proxy choice and the optional fields
// included.
TEST(ConnectionFormats, EveryFormatReadsBackWhatItWrites) {
  Connection c = new_connection(ExchangeName::Xpbee);
  c.name = "ctrader";
  c.pass = "";
  c.access_token = "a";
  c.ctid_account_id = -12;
  for (const ProxySelection& proxy :
       {ProxySelection::automatic(), ProxySelection::direct(), ProxySelection::builtin(),
        ProxySelection::custom("office"), ProxySelection::custom("")}) {
    c.proxy = proxy;
    for (Format format : {Format::Yaml, Format::Ron, Format::MessagePack}) {
      const Connections list = {c};
      auto bytes = to_bytes(format, list);
      ASSERT_TRUE(bytes) << bytes.error().to_string();
      auto back = from_bytes<Connections>(format, *bytes);
      ASSERT_TRUE(back) << static_cast<int>(format) << ": " << back.error().to_string() << "\n"
                        << *bytes;
      EXPECT_EQ(*back, list) << static_cast<int>(format) << "\n" << *bytes;
    }
  }
}

TEST(ConnectionFormats, RonReadsTheOlderProxyForms) {
  Connection c = new_connection(ExchangeName::Okx);
  const std::string ron = to_bytes(Format::Ron, Connections{c}).value();
  const std::string tagged = "proxy: (\n            kind: \"auto\",\n        ),";
  ASSERT_NE(ron.find(tagged), std::string::npos) << ron;
  for (auto [older, want] : {std::pair<std::string, ProxySelection>{"proxy: None,", {}},
                             {"proxy: Some(\"office\"),", ProxySelection::custom("office")}}) {
    std::string text = ron;
    text.replace(text.find(tagged), tagged.size(), older);
    auto back = from_bytes<Connections>(Format::Ron, text);
    ASSERT_TRUE(back) << older << ": " << back.error().to_string();
    EXPECT_EQ(back->front().proxy, want) << older;
  }
}

}  // namespace
}  // namespace vantrell::core::storage::connections

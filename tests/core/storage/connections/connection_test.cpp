#include "core/storage/connections/connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "base/debug/debug.h"
#include "base/serde/serde.h"

namespace vantrell::core::storage::connections {
namespace {

std::array<int, 3> channels(std::uint32_t color) {
  return {static_cast<int>(color >> 16), static_cast<int>((color >> 8) & 0xff),
          static_cast<int>(color & 0xff)};
}

TEST(NewConnection, FreshAccountIsDisabledWithNothingSet) {
  const Connection c = new_connection(ExchangeName::Bybit);
  EXPECT_EQ(c.exchange_name, ExchangeName::Bybit);
  EXPECT_EQ(c.id.version(), 4);
  EXPECT_EQ(c.id.bytes[8] & 0xc0, 0x80);  // RFC 4122 variant
  EXPECT_FALSE(c.futures || c.spot || c.forex || c.moex || c.enabled);
  EXPECT_TRUE(c.name.empty() && c.api_key.empty() && c.api_secret.empty());
  EXPECT_FALSE(c.pass || c.u_id || c.pub_key || c.access_token || c.refresh_token ||
               c.ctid_account_id);
  EXPECT_EQ(c.proxy, ProxySelection::automatic());
  EXPECT_LE(c.color, 0xffffffu);
}

TEST(NewConnection, TwoAccountsDifferInId) {
  EXPECT_NE(new_connection(ExchangeName::Okx).id, new_connection(ExchangeName::Okx).id);
}

TEST(NewConnection, ColourHasOneChannelAt230AndOneAt80) {
  for (int i = 0; i < 2000; ++i) {
    auto ch = channels(random_color());
    std::sort(ch.begin(), ch.end());
    ASSERT_EQ(ch[0], 80);
    ASSERT_EQ(ch[2], 230);
    ASSERT_GE(ch[1], 80);
    ASSERT_LE(ch[1], 230);
  }
}

TEST(NewConnection, ColourOfHueBySector) {
  struct Case {
    float hue;
    std::uint32_t color;
  };
  // (c + m) and m scaled: 230 and 80; x at the sector middle is c / 2 + m -> 155.
  const Case cases[] = {
      {0.0f, 0xe65050},   {30.0f, 0xe69b50},  {60.0f, 0xe6e650},
      {90.0f, 0x9be650},  {120.0f, 0x50e650}, {180.0f, 0x50e6e6},
      {240.0f, 0x5050e6}, {300.0f, 0xe650e6}, {330.0f, 0xe6509b},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(color_from_hue(c.hue), c.color) << c.hue;
  }
}

TEST(ConnectionDebug, SecretsAreRedacted) {
  Connection c = new_connection(ExchangeName::Okx);
  c.api_key = "public-key";
  c.api_secret = "very-secret";
  c.pass = "pass-phrase";
  c.access_token = "tok-a";
  c.refresh_token = "tok-r";
  const std::string text = debug_text(c);
  EXPECT_NE(text.find("public-key"), std::string::npos);
  for (const char* secret : {"very-secret", "pass-phrase", "tok-a", "tok-r"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(text.find("api_secret: <redacted>"), std::string::npos) << text;
  EXPECT_NE(text.find("pass: Some(<redacted>)"), std::string::npos) << text;
}

TEST(ConnectionSecrets, VisitsTheSixSecretFields) {
  Connection c = new_connection(ExchangeName::Alor);
  c.api_secret = "s";
  c.refresh_token = "r";
  std::vector<std::string> seen;
  for_each_secret(c, [&](std::string_view field, auto& value) {
    seen.emplace_back(field);
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      value.clear();
    } else if (value) {
      value->clear();
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"api_secret", "pass", "u_id", "pub_key", "access_token",
                                            "refresh_token"}));
  EXPECT_TRUE(c.api_secret.empty());
  EXPECT_EQ(c.refresh_token, std::string());
  EXPECT_EQ(secret_account(c, "pass"), c.id.to_string() + "/pass");
}

}  // namespace
}  // namespace vantrell::core::storage::connections

namespace vantrell::core::storage::connections {
namespace {

TEST(ConnectionRecord, StoredFormReadsBack) {
  Connection c = new_connection(ExchangeName::Hyperliquid);
  c.name = "main";
  c.futures = true;
  c.proxy = ProxySelection::custom("de-1");
  c.ctid_account_id = 12345;
  const std::string json = to_json(c);
  EXPECT_NE(json.find("\"id\":\"" + c.id.to_string() + "\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"exchange_name\":\"Hyperliquid\""), std::string::npos) << json;
  auto back = from_json<Connection>(json);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, c);
  EXPECT_EQ(from_json<Connection>("1").error().to_string().rfind("invalid type: integer `1`, "
                                                                 "expected struct Connection",
                                                                 0),
            0u);
}

}  // namespace
}  // namespace vantrell::core::storage::connections

// The stored proxy of the dedicated-proxy cache in MessagePack: map and array forms, the
// defaulted scheme, positions as keys, byte data and the length errors.
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/storage/connections/dedicated_proxy.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using records_test::Mp;
using records_test::msgpack_error;
using vantrell::core::storage::connections::DedicatedCache;
using vantrell::core::storage::connections::Proxy;
using vantrell::core::storage::connections::ProxyScheme;

Mp full_map(std::size_t extra = 0) {
  Mp m;
  m.map(5 + extra)
      .str("name")
      .str("p")
      .str("scheme")
      .str("Socks5")
      .str("address")
      .str("1.2.3.4:1080")
      .str("username")
      .str("")
      .str("password")
      .str("");
  return m;
}

TEST(ProxyMsgPack, Forms) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string want;  // "ok" or the error text
  };
  const Case cases[] = {
      {"full map", full_map().bytes(), "ok"},
      {"unknown key skipped", full_map(1).str("note").arr(1).map(0).bytes(), "ok"},
      {"no scheme",
       Mp().map(4)
           .str("name")
           .str("p")
           .str("address")
           .str("a")
           .str("username")
           .str("u")
           .str("password")
           .str("")
           .bytes(),
       "ok"},
      {"positions as keys",
       Mp().map(5)
           .uint(4)
           .str("")
           .uint(3)
           .str("u")
           .uint(2)
           .str("a")
           .uint(1)
           .uint(1)
           .uint(0)
           .str("p")
           .bytes(),
       "ok"},
      {"position 5 skipped",
       Mp().map(5)
           .uint(0)
           .str("p")
           .uint(2)
           .str("a")
           .uint(3)
           .str("u")
           .uint(4)
           .str("")
           .uint(5)
           .str("?")
           .bytes(),
       "ok"},
      {"scheme as a one-entry map",
       Mp().arr(5).str("p").map(1).str("Http").nil().str("a").str("u").str("").bytes(), "ok"},
      {"binary text", Mp().arr(5).bin("p").uint(0).str("a").bin("").str("").bytes(), "ok"},
      {"scheme 2", Mp().arr(5).str("p").uint(2).str("a").str("u").str("").bytes(),
       "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {"scheme in lower case", Mp().arr(5).str("p").str("socks5").str("a").str("u").str("").bytes(),
       "unknown variant `socks5`, expected `Http` or `Socks5`"},
      {"scheme nil", Mp().arr(5).str("p").nil().str("a").str("u").str("").bytes(),
       "invalid type: unit value, expected variant identifier"},
      {"no password",
       Mp().map(3).str("name").str("p").str("address").str("a").str("username").str("u").bytes(),
       "missing field `password`"},
      {"no name, no address", Mp().map(2).str("username").str("u").str("password").str("").bytes(),
       "missing field `name`"},
      {"name twice", Mp().map(2).str("name").str("p").uint(0).str("q").bytes(),
       "duplicate field `name`"},
      {"empty array", Mp().arr(0).bytes(),
       "invalid length 0, expected struct Proxy with 5 elements"},
      {"name only", Mp().arr(1).str("p").bytes(),
       "invalid length 2, expected struct Proxy with 5 elements"},
      {"two", Mp().arr(2).str("p").str("Http").bytes(),
       "invalid length 2, expected struct Proxy with 5 elements"},
      {"three", Mp().arr(3).str("p").str("Http").str("a").bytes(),
       "invalid length 3, expected struct Proxy with 5 elements"},
      {"four", Mp().arr(4).str("p").str("Http").str("a").str("u").bytes(),
       "invalid length 4, expected struct Proxy with 5 elements"},
      {"six", Mp().arr(6).str("p").str("Http").str("a").str("u").str("").str("x").bytes(),
       "array had incorrect length, expected 5"},
      {"empty binary", Mp().bin("").bytes(),
       "invalid length 0, expected struct Proxy with 5 elements"},
      {"binary", Mp().bin("\x07").bytes(), "invalid type: integer `7`, expected a string"},
      {"text", Mp().str("p").bytes(), "invalid type: string \"p\", expected struct Proxy"},
      {"truncated", Mp().arr(5).str("p").uint(0).bytes(),
       "IO error while reading marker: failed to fill whole buffer"},
  };
  for (const auto& c : cases) EXPECT_EQ(msgpack_error<Proxy>(c.bytes), c.want) << c.name;

  auto http = vantrell::from_msgpack<Proxy>(Mp().map(4)
                                                .str("name")
                                                .str("p")
                                                .str("address")
                                                .str("a")
                                                .str("username")
                                                .str("")
                                                .str("password")
                                                .str("")
                                                .bytes());
  ASSERT_TRUE(http);
  EXPECT_EQ(http->scheme, ProxyScheme::Http);
  EXPECT_EQ(http->username, "");
  auto socks = vantrell::from_msgpack<Proxy>(Mp().map(5)
                                                 .uint(4)
                                                 .str("")
                                                 .uint(3)
                                                 .str("u")
                                                 .uint(2)
                                                 .str("a")
                                                 .uint(1)
                                                 .uint(1)
                                                 .uint(0)
                                                 .str("p")
                                                 .bytes());
  ASSERT_TRUE(socks);
  EXPECT_EQ(*socks, (Proxy{"p", ProxyScheme::Socks5, "a", "u", ""}));
}

TEST(ProxyMsgPack, InsideTheCache) {
  auto cache = vantrell::from_msgpack<DedicatedCache>(
      Mp().map(2).str("proxy").raw(full_map().bytes()).str("expires_unix").uint(5).bytes());
  ASSERT_TRUE(cache) << cache.error().to_string();
  ASSERT_TRUE(cache->proxy);
  EXPECT_EQ(cache->proxy->scheme, ProxyScheme::Socks5);
  EXPECT_EQ(cache->expires_unix, 5);
  EXPECT_FALSE(cache->refresh_after_unix);
  EXPECT_EQ(msgpack_error<DedicatedCache>(Mp().map(1).str("proxy").arr(1).str("p").bytes()),
            "invalid length 2, expected struct Proxy with 5 elements");
}

}  // namespace

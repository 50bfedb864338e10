#include "exchanges/exchange-core/proxy/proxy.h"

#include <gtest/gtest.h>

#include <array>

namespace vantrell::exchange_core {
namespace {

TEST(ProxyConnectReply, StatusLineDecides) {
  struct Case {
    std::string head;
    std::string expected;  // "" for success, else the error text
  };
  const std::vector<Case> cases = {
      {"HTTP/1.1 200 Connection established\r\n\r\n", ""},
      {"HTTP/1.0 204 OK\r\n\r\n", ""},
      {"HTTP/1.1 +200 OK\r\n\r\n", ""},
      {"  HTTP/1.1 200\r\nX: y\r\n\r\n", ""},
      {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", "Proxy auth required (HTTP 407)"},
      {"HTTP/1.1 403 Forbidden\r\n\r\n", "Proxy auth required (HTTP 403)"},
      {"HTTP/1.1 401 Unauthorized\r\n\r\n", "Proxy auth required (HTTP 401)"},
      {"HTTP/1.1 502 Bad Gateway  \r\n\r\n", "Connection failed: HTTP/1.1 502 Bad Gateway"},
      {"HTTP/1.1 abc\r\n\r\n", "Connection failed: HTTP/1.1 abc"},
      {"HTTP/1.1\r\n\r\n", "Connection failed: HTTP/1.1"},
      {"HTTP/1.1 70000 Big\r\n\r\n", "Connection failed: HTTP/1.1 70000 Big"},
      {"\r\n\r\n", "Connection failed: "},
      {"HTTP/1.1\xC2\xA0"
       "200 OK\r\n\r\n",
       ""},  // a no-break space separates words too
  };
  for (const auto& c : cases) {
    auto r = check_connect_reply(c.head);
    if (c.expected.empty()) {
      EXPECT_TRUE(r.has_value()) << c.head << " -> " << r.error().to_string();
    } else {
      ASSERT_FALSE(r.has_value()) << c.head;
      EXPECT_EQ(r.error().to_string(), c.expected);
    }
  }
  auto auth = check_connect_reply("HTTP/1.1 407 x\r\n\r\n");
  ASSERT_TRUE(auth.error().is<proxy_error::AuthRequired>());
  EXPECT_EQ(auth.error().get_if<proxy_error::AuthRequired>()->status, 407);
}

TEST(ProxyConnectReply, HeadEndFoundAcrossPieces) {
  std::string buffer;
  const std::string reply = "HTTP/1.1 200 OK\r\nVia: x\r\n\r\nextra";
  std::optional<std::size_t> end;
  for (char c : reply) {  // one byte per read
    buffer.push_back(c);
    end = find_reply_head_end(buffer);
    if (end) break;
  }
  ASSERT_TRUE(end);
  EXPECT_EQ(buffer.substr(0, *end), "HTTP/1.1 200 OK\r\nVia: x\r\n\r\n");
  EXPECT_FALSE(find_reply_head_end("\r\n\r"));
}

TEST(ProxyConnectRequest, ExactBytesAndAlwaysAuthorization) {
  EXPECT_EQ(http_connect_request("stream.example.com", 443, "user", "pass"),
            "CONNECT stream.example.com:443 HTTP/1.1\r\nHost: stream.example.com:443\r\n"
            "Proxy-Authorization: Basic dXNlcjpwYXNz\r\n\r\n");
  // No credentials: the Base64 of a lone colon is still sent.
  EXPECT_EQ(http_connect_request("h", 9443, "", ""),
            "CONNECT h:9443 HTTP/1.1\r\nHost: h:9443\r\nProxy-Authorization: Basic Og==\r\n\r\n");
}

TEST(ProxyTarget, HostAndDefaultPorts) {
  struct Case {
    std::string url;
    std::string host;
    uint16_t port;
    std::string target;
  };
  const std::vector<Case> cases = {
      {"wss://stream.example.com/ws", "stream.example.com", 443, "/ws"},
      {"wss://stream.example.com:9443/ws?a=1", "stream.example.com", 9443, "/ws?a=1"},
      {"ws://stream.example.com", "stream.example.com", 80, "/"},
      {"https://h", "h", 443, "/"},
      {"wss://[::1]:8443/x", "[::1]", 8443, "/x"},
      {"wss://user:pw@h:1/p", "h", 1, "/p"},
  };
  for (const auto& c : cases) {
    auto t = proxy_target_from_url(c.url);
    ASSERT_TRUE(t) << c.url;
    EXPECT_EQ(t->host, c.host) << c.url;
    EXPECT_EQ(t->port, c.port) << c.url;
    EXPECT_EQ(t->target, c.target) << c.url;
  }
  for (std::string bad : {"wss:///path", "wss://:443/x", "not a url"}) {
    auto t = proxy_target_from_url(bad);
    ASSERT_FALSE(t) << bad;
    EXPECT_EQ(t.error().to_string(), "Invalid host");
  }
}

TEST(ProxyAddress, HostPortForms) {
  EXPECT_EQ(parse_host_port("127.0.0.1:1080")->port, 1080);
  EXPECT_EQ(parse_host_port("[::1]:8080")->host, "::1");
  EXPECT_EQ(parse_host_port("proxy.local").error(), "invalid socket address");
  EXPECT_EQ(parse_host_port("proxy.local:http").error(), "invalid port value");
}

TEST(Socks5Codec, GreetingFollowsCredentials) {
  EXPECT_EQ(*socks5::greeting("", ""), (std::vector<uint8_t>{5, 1, 0}));
  EXPECT_EQ(*socks5::greeting("u", "p"), (std::vector<uint8_t>{5, 1, 2}));
  EXPECT_EQ(socks5::greeting("u", "").error().to_string(),
            "Invalid auth values: password length should between 1 to 255");
  EXPECT_EQ(socks5::greeting("", "p").error().to_string(),
            "Invalid auth values: username length should between 1 to 255");
  EXPECT_EQ(socks5::greeting(std::string(256, 'u'), "p").error().to_string(),
            "Invalid auth values: username length should between 1 to 255");
}

TEST(Socks5Codec, TargetAddressTypes) {
  EXPECT_EQ(*socks5::connect_request("127.0.0.1", 443),
            (std::vector<uint8_t>{5, 1, 0, 1, 127, 0, 0, 1, 0x01, 0xbb}));
  auto v6 = *socks5::connect_request("[::1]", 80);
  EXPECT_EQ(v6[3], 4);
  EXPECT_EQ(v6.size(), 4u + 16 + 2);
  EXPECT_EQ(v6[19], 1);
  auto name = *socks5::connect_request("localhost", 80);
  EXPECT_EQ(name[3], 3);
  EXPECT_EQ(name[4], 9);
  // Not an address: a name the proxy resolves.
  EXPECT_EQ((*socks5::connect_request("1.2.3", 80))[3], 3);
  EXPECT_EQ(socks5::connect_request(std::string(256, 'a'), 80).error().to_string(),
            "Target address is invalid: overlong domain");
}

TEST(Socks5Codec, ReplyChecksAndTexts) {
  const std::array<uint8_t, 2> no_acceptable{5, 0xff};
  EXPECT_EQ(socks5::check_method_reply(no_acceptable, false).error().to_string(),
            "No acceptable auth methods");
  const std::array<uint8_t, 2> picked_password{5, 2};
  EXPECT_EQ(socks5::check_method_reply(picked_password, false).error().to_string(),
            "Unknown auth method");
  const std::array<uint8_t, 2> v4{4, 0};
  EXPECT_EQ(socks5::check_method_reply(v4, false).error().to_string(), "Invalid response version");
  const std::array<uint8_t, 2> auth_failed{1, 1};
  EXPECT_EQ(socks5::check_password_reply(auth_failed).error().to_string(),
            "Password auth failure, code: 1");
  const std::vector<std::pair<uint8_t, std::string>> replies = {
      {1, "General SOCKS server failure"},
      {2, "Connection not allowed by ruleset"},
      {3, "Network unreachable"},
      {4, "Host unreachable"},
      {5, "Connection refused"},
      {6, "TTL expired"},
      {7, "Command not supported"},
      {8, "Address type not supported"},
      {9, "Unknown error"}};
  for (const auto& [code, text] : replies) {
    const std::array<uint8_t, 4> head{5, code, 0, 1};
    EXPECT_EQ(socks5::check_connect_reply_head(head).error().to_string(), text);
  }
  const std::array<uint8_t, 4> reserved{5, 0, 1, 1};
  EXPECT_EQ(socks5::check_connect_reply_head(reserved).error().to_string(),
            "Invalid reserved byte");
  const std::array<uint8_t, 4> unknown_type{5, 0, 0, 9};
  EXPECT_EQ(socks5::check_connect_reply_head(unknown_type).error().to_string(),
            "Unknown address type");
  const std::array<uint8_t, 4> domain{5, 0, 0, 3};
  EXPECT_EQ(*socks5::check_connect_reply_head(domain), 0u);
}

TEST(ProxySettings, DisplayAndRestForm) {
  ProxyConfig socks{"10.0.0.1:1080", "u", "p", ProxyKind::Socks5};
  EXPECT_EQ(socks.display(), "SOCKS5 10.0.0.1:1080");
  auto rest = to_http_proxy(socks);
  EXPECT_EQ(rest.url, "socks5h://10.0.0.1:1080");
  ASSERT_TRUE(rest.credentials);
  EXPECT_EQ(rest.credentials->first, "u");
  ProxyConfig http{"proxy:3128", "", "", ProxyKind::Http};
  EXPECT_EQ(to_http_proxy(http).url, "http://proxy:3128");
  EXPECT_FALSE(to_http_proxy(http).credentials);
}

}  // namespace
}  // namespace vantrell::exchange_core

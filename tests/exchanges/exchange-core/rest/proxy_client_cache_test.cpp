#include "exchanges/exchange-core/rest/proxy_client_cache.h"

#include <gtest/gtest.h>

#include <thread>

#include "exchanges/exchange-core/rest/json_request.h"
#include "tests/exchanges/exchange-core/rest/rest_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/proxy_servers.h"

namespace vantrell::exchange_core {
namespace {

using test::CannedResponse;
using test::ScriptedHttpServer;
using test_rest::RestFixture;

class ProxyClients : public ::testing::Test, public RestFixture {
 protected:
  std::expected<JsonValue, HttpClientError> fetch() {
    Url url = *Url::parse(server.url("/api/v1/ping"));
    return run(send_json_request<JsonValue>(cache, HttpMethod::Get, std::move(url), {}));
  }
  ScriptedHttpServer server{{.tls = true}};
  ProxyClients() { server.add_route("GET", "/api/v1/ping", CannedResponse{.body = "{}"}); }
};

TEST(ProxyUrl, SchemeByKindUnlessWritten) {
  EXPECT_EQ(proxy_url({.address = "host:8080", .kind = ProxyKind::Http}), "http://host:8080");
  EXPECT_EQ(proxy_url({.address = "proxyhost", .kind = ProxyKind::Socks5}), "socks5://proxyhost");
  EXPECT_EQ(proxy_url({.address = "socks5h://10.0.0.1:1080", .kind = ProxyKind::Http}),
            "socks5h://10.0.0.1:1080");
}

TEST_F(ProxyClients, NoProxyMeansTheDirectClientAndNoBuild) {
  for (int i = 0; i < 3; ++i) {
    auto c = cache->client_for_current_proxy();
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(*c == direct);
  }
  EXPECT_EQ(cache->builds(), 0u);
  EXPECT_EQ(cache->cached_key(), std::nullopt);
  ASSERT_TRUE(fetch().has_value());
}

// A connection set to a proxy that was removed from the list fails with a text naming it and
// sends nothing, never going out directly instead.
TEST_F(ProxyClients, AProxyThatIsGoneFailsTheRequestInsteadOfGoingDirect) {
  const std::string text = "The proxy \"mine\" set for this connection is not in the proxy list";
  provider->set_gone("mine");
  auto client = cache->client_for_current_proxy();
  ASSERT_FALSE(client.has_value());
  EXPECT_EQ(client.error().to_string(), text);
  auto reply = fetch();
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().to_string(), text);
  EXPECT_EQ(server.accepted_connections(), 0u);

  auto gone = std::make_shared<test_rest::SwitchableProvider>();
  gone->set_gone("mine");
  auto created = ProxyClientCache::create(executor(), direct, gone);
  ASSERT_FALSE(created.has_value());
  EXPECT_EQ(created.error().to_string(), text);
}

TEST_F(ProxyClients, HttpProxyIsBuiltOnceAndFollowedBackToDirect) {
  test::HttpConnectProxy proxy;
  provider->set(ProxyConfig{.address = proxy.address(), .kind = ProxyKind::Http});

  auto first = cache->client_for_current_proxy();
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(*first == direct);
  EXPECT_EQ(first->settings().request_timeout, std::chrono::seconds(30));
  auto again = cache->client_for_current_proxy();
  EXPECT_TRUE(*again == *first);
  EXPECT_EQ(cache->builds(), 1u);
  EXPECT_EQ(cache->cached_key(), proxy.address());

  ASSERT_TRUE(fetch().has_value());
  auto seen = proxy.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].host, "localhost");
  // Credentials are always attached, also when both are empty.
  EXPECT_EQ(seen[0].authorization, "Basic " + test::base64_encode(":"));

  // A new password alone keeps the cached client.
  provider->set(
      ProxyConfig{.address = proxy.address(), .password = "new", .kind = ProxyKind::Http});
  EXPECT_TRUE(*cache->client_for_current_proxy() == *first);
  EXPECT_EQ(cache->builds(), 1u);

  // Back to no proxy: the direct client again, and a handle given out earlier stays usable.
  provider->set(std::nullopt);
  EXPECT_TRUE(*cache->client_for_current_proxy() == direct);
  EXPECT_EQ(cache->cached_key(), std::nullopt);
  HttpRequest r{HttpMethod::Get, server.url("/api/v1/ping")};
  auto old = run(first->send(std::move(r)));
  EXPECT_TRUE(old.has_value());
}

TEST_F(ProxyClients, SocksSchemeDecidesWhoResolvesNames) {
  test::Socks5Proxy socks;
  provider->set(ProxyConfig{.address = socks.address(), .kind = ProxyKind::Socks5});
  ASSERT_TRUE(fetch().has_value());
  // "socks5://": the client resolved "localhost" itself.
  ASSERT_EQ(socks.requests().size(), 1u);
  EXPECT_NE(socks.requests()[0].address_type, test::ProxyRequest::AddressType::Domain);

  // A full "socks5h://" URL is used as written, whatever the kind: the proxy resolves.
  provider->set(ProxyConfig{.address = "socks5h://" + socks.address(), .kind = ProxyKind::Http});
  ASSERT_TRUE(fetch().has_value());
  ASSERT_EQ(socks.requests().size(), 2u);
  EXPECT_EQ(socks.requests()[1].address_type, test::ProxyRequest::AddressType::Domain);
  EXPECT_EQ(socks.requests()[1].host, "localhost");
  EXPECT_EQ(cache->builds(), 2u);
}

TEST_F(ProxyClients, RefusedAddressFailsEachTimeAndFallsBackToDirect) {
  test::HttpConnectProxy proxy;
  provider->set(ProxyConfig{.address = proxy.address(), .kind = ProxyKind::Http});
  auto good = cache->client_for_current_proxy();
  ASSERT_TRUE(good.has_value());

  provider->set(ProxyConfig{.address = "gopher://127.0.0.1:70", .kind = ProxyKind::Http});
  for (int i = 0; i < 2; ++i) {
    auto bad = cache->client_for_current_proxy();
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(bad.error().to_string().starts_with("HTTP request failed: builder error"))
        << bad.error().to_string();
  }
  // The cache kept its previous client and key.
  EXPECT_EQ(cache->cached_key(), proxy.address());
}

TEST_F(ProxyClients, ConcurrentCallersShareOneBuild) {
  test::HttpConnectProxy proxy;
  provider->set(ProxyConfig{.address = proxy.address(), .kind = ProxyKind::Http});
  constexpr int kThreads = 8;
  std::vector<std::optional<HttpClient>> got(kThreads);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      for (int k = 0; k < 50; ++k) {
        auto c = cache->client_for_current_proxy();
        if (c) got[i] = *c;
      }
    });
  }
  go = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(cache->builds(), 1u);
  for (const auto& c : got) {
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(*c == *got[0]);
  }
}

TEST_F(ProxyClients, ConcurrentRequestsWhileTheRouteChanges) {
  test::HttpConnectProxy proxy;
  std::vector<TaskHandle<bool>> tasks;
  for (int i = 0; i < 16; ++i) {
    if (i == 4) provider->set(ProxyConfig{.address = proxy.address(), .kind = ProxyKind::Http});
    if (i == 12) provider->set(std::nullopt);
    Url url = *Url::parse(server.url("/api/v1/ping"));
    auto request = [](std::shared_ptr<ProxyClientCache> c, Url u) -> Awaitable<bool> {
      HttpHeaders headers;
      auto r = co_await send_json_request<JsonValue>(std::move(c), HttpMethod::Get, std::move(u),
                                                     std::move(headers));
      co_return r.has_value();
    };
    tasks.push_back(spawn(rt, request(cache, std::move(url))));
  }
  for (auto& t : tasks) {
    auto ok = block_on(rt, t.join());
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->has_value() && **ok);
  }
  // Whichever route each request found, every one arrived.
  EXPECT_EQ(server.requests().size(), 16u);
}

TEST_F(ProxyClients, CreationBuildsForTheFirstAnswerOrFails) {
  test::HttpConnectProxy proxy;
  auto with_proxy = std::make_shared<test_rest::SwitchableProvider>();
  with_proxy->set(ProxyConfig{.address = proxy.address(), .kind = ProxyKind::Http});
  auto c = ProxyClientCache::create(executor(), direct, with_proxy);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ((*c)->builds(), 1u);
  auto current = (*c)->client_for_current_proxy();
  ASSERT_TRUE(current.has_value());
  EXPECT_FALSE(*current == direct);

  auto bad = std::make_shared<test_rest::SwitchableProvider>();
  bad->set(ProxyConfig{.address = "gopher://127.0.0.1:70", .kind = ProxyKind::Http});
  EXPECT_FALSE(ProxyClientCache::create(executor(), direct, bad).has_value());
}

}  // namespace
}  // namespace vantrell::exchange_core

#include "core/proxy/health.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "base/async/async.h"
#include "base/log/capture.h"
#include "tests/support/http_server.h"
#include "tests/support/proxy_servers.h"
#include "tests/support/test_certificates.h"
#include "tests/support/ws_server.h"

namespace vantrell::core::proxy {
namespace {

using namespace std::chrono_literals;
using log::LogCapture;
using vantrell::LogLevel;

// The probes speak TLS whatever the scheme, as every sentinel does.
std::string wss_url(uint16_t port) {
  return "wss://localhost:" + std::to_string(port) + "/";
}

// Loopback sentinels over TLS: one that answers, one that never answers the upgrade, and a
// closed port.
class ProxyHealthTest : public ::testing::Test {
 protected:
  ProxyHealthTest() {
    silent_.add_route("GET", "/", test::CannedResponse{.never_answer = true});
    auto closed = std::make_unique<test::ScriptedHttpServer>();
    closed_port_ = closed->port();
  }

  ProxyHealthConfig config(std::vector<std::string> sentinels) {
    ProxyHealthConfig c;
    c.sentinels = std::move(sentinels);
    c.period = 100ms;
    c.attempt_timeout = 400ms;
    c.connect = ws_probe_connect(test::test_certificates().ca_file.string());
    return c;
  }
  std::string healthy_url() const { return healthy_.url("/ws"); }
  std::string silent_url() const { return wss_url(silent_.port()); }
  std::string closed_url() const { return wss_url(closed_port_); }

  void round(std::vector<std::string> sentinels,
             std::chrono::milliseconds attempt_timeout = 400ms) {
    ProxyHealthConfig c = config(std::move(sentinels));
    c.attempt_timeout = attempt_timeout;
    auto done = block_on(rt_, run_proxy_health_round(router_, std::move(c)));
    ASSERT_TRUE(done.has_value());
  }
  std::size_t warnings(std::string_view message) const {
    std::size_t n = 0;
    for (const auto& e : logs_.events()) {
      if (e.level == LogLevel::Warn && e.message == message) ++n;
    }
    return n;
  }

  // Destroyed in reverse order: the runtime (and every task on it) goes first.
  LogCapture logs_{"vantrell_core=trace", LogCapture::Scope::Process};
  test::ScriptedWsServer healthy_{{}, {.tls = true}};
  test::ScriptedHttpServer silent_{{.tls = true}};
  uint16_t closed_port_ = 0;
  ProxyRouter router_;
  Runtime rt_{RuntimeOptions{.worker_threads = 2}};
};

TEST_F(ProxyHealthTest, NothingConfiguredProbesNothing) {
  round({healthy_url()});
  EXPECT_TRUE(router_.health->value.empty());
  EXPECT_TRUE(logs_.events().empty());
}

TEST_F(ProxyHealthTest, FirstSentinelToConnectRecordsASuccess) {
  test::Socks5Proxy socks;
  test::HttpConnectProxy dedicated;
  set_proxies(router_, {Proxy{"fast", ProxyScheme::Socks5, socks.address(), "", ""}});
  set_dedicated(router_, Proxy{"given-by-service", ProxyScheme::Http, dedicated.address(), "", ""});
  const auto start = std::chrono::steady_clock::now();
  round({silent_url(), healthy_url()}, 10s);
  // The answering sentinel ends the probe; the silent one is abandoned, not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);

  for (const char* name : {"fast", "__dedicated"}) {
    auto record = health_of(router_, name);
    ASSERT_TRUE(record) << name;
    ASSERT_TRUE(record->last_success) << name;
    EXPECT_GT(record->last_success->latency, 0ns);
    EXPECT_TRUE(record->failures.empty());
    EXPECT_TRUE(is_healthy(*record));
  }
  EXPECT_FALSE(health_of(router_, "given-by-service"));
  EXPECT_EQ(dedicated.requests().size(), 2u);  // one tunnel per sentinel
  EXPECT_EQ(warnings("probe timeout (all sentinels)"), 0u);
}

TEST_F(ProxyHealthTest, TimeoutsThatFailLastDecideTheWarning) {
  test::Socks5Proxy socks;
  set_proxies(router_, {Proxy{"slow", ProxyScheme::Socks5, socks.address(), "", ""}});
  round({closed_url(), silent_url()});  // refused at once, then a time-out
  EXPECT_EQ(warnings("probe timeout (all sentinels)"), 1u);
  EXPECT_EQ(logs_.find("probe timeout (all sentinels)")->field_text("name"), "slow");
  auto record = health_of(router_, "slow");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->failures.size(), 1u);
  EXPECT_FALSE(record->last_success);
  EXPECT_EQ(logs_.find("probe timeout (all sentinels)")->spans.front().name, "proxy_health::round");
}

TEST_F(ProxyHealthTest, RefusedEverywhereLogsTheLastErrorWithoutCredentials) {
  test::HttpConnectProxy refusing({.status_line = "HTTP/1.1 502 Bad Gateway"});
  set_proxies(router_,
              {Proxy{"refusing", ProxyScheme::Http, refusing.address(), "alice", "hunter22"},
               Proxy{"url-form", ProxyScheme::Http, "http://bob:pw-secret-9@127.0.0.1:1", "", ""}});
  round({healthy_url(), silent_url()});
  EXPECT_EQ(warnings("probe failed (all sentinels)"), 2u);
  for (const auto& e : logs_.events()) {
    if (e.field_text("name") == "refusing") {
      EXPECT_EQ(e.field_text("error"), "Connection failed: HTTP/1.1 502 Bad Gateway");
    }
  }
  EXPECT_EQ(health_of(router_, "refusing")->failures.size(), 1u);
  EXPECT_EQ(health_of(router_, "url-form")->failures.size(), 1u);
  for (const auto& line : logs_.lines()) {
    for (const char* secret : {"hunter22", "alice", "bob", "pw-secret-9"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST_F(ProxyHealthTest, RefusedCredentialsPauseTheProxyUntilTheyChange) {
  test::HttpConnectProxy guarded({.username = "user", .password = "right"});
  set_proxies(router_, {Proxy{"guarded", ProxyScheme::Http, guarded.address(), "user", "wrong"}});
  round({healthy_url(), silent_url()});
  EXPECT_EQ(warnings("proxy auth failed; probes paused until creds change"), 1u);
  EXPECT_EQ(
      logs_.find("proxy auth failed; probes paused until creds change")->field_text("http_status"),
      "407");
  EXPECT_TRUE(health_of(router_, "guarded")->auth_failed);

  const auto asked = guarded.accepted_connections();
  round({healthy_url(), silent_url()});
  EXPECT_EQ(guarded.accepted_connections(), asked);  // not probed again
  EXPECT_EQ(warnings("proxy auth failed; probes paused until creds change"), 1u);

  set_proxies(router_, {Proxy{"guarded", ProxyScheme::Http, guarded.address(), "user", "right"}});
  round({healthy_url(), silent_url()});
  EXPECT_TRUE(is_healthy(*health_of(router_, "guarded")));
}

TEST_F(ProxyHealthTest, RefusedSocksPasswordIsAnOrdinaryFailure) {
  test::Socks5Proxy socks({.username = "user", .password = "right"});
  set_proxies(router_, {Proxy{"socks", ProxyScheme::Socks5, socks.address(), "user", "wrong"}});
  round({healthy_url()});
  round({healthy_url()});
  EXPECT_EQ(warnings("probe failed (all sentinels)"), 2u);
  EXPECT_EQ(logs_.find("probe failed (all sentinels)")->field_text("error"),
            "Password auth failure, code: 1");
  auto record = health_of(router_, "socks");
  EXPECT_FALSE(record->auth_failed);
  EXPECT_EQ(record->failures.size(), 2u);
}

TEST_F(ProxyHealthTest, InvalidSentinelsAreSkipped) {
  test::Socks5Proxy socks;
  set_proxies(router_, {Proxy{"p", ProxyScheme::Socks5, socks.address(), "", ""}});
  round({"not a url", healthy_url()});
  auto event = logs_.find("invalid sentinel URL");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->field_text("sentinel"), "not a url");
  EXPECT_EQ(event->field_text("err"), "relative URL without a base");
  EXPECT_TRUE(is_healthy(*health_of(router_, "p")));

  logs_.clear();
  round({"::"});
  EXPECT_EQ(warnings("no valid sentinel URLs configured"), 1u);
  EXPECT_EQ(socks.accepted_connections(), 1u);
}

TEST_F(ProxyHealthTest, StandardSentinelsAreTheFourPublicEndpoints) {
  const auto urls = sentinel_urls(SentinelHosts{"b.test", "y.test", "o.test", "g.test"});
  EXPECT_EQ(urls, (std::vector<std::string>{"wss://b.test:9443/ws", "wss://y.test/v5/public/spot",
                                            "wss://o.test:8443/ws/v5/public",
                                            "wss://g.test/v2/ws/public"}));
  const auto standard = ProxyHealthConfig::standard();
  EXPECT_EQ(standard.sentinels.size(), 4u);
  EXPECT_EQ(standard.period, 20s);
  EXPECT_EQ(standard.attempt_timeout, 4s);
}

TEST_F(ProxyHealthTest, TaskProbesEveryPeriodUntilAborted) {
  test::Socks5Proxy socks;
  set_proxies(router_, {Proxy{"p", ProxyScheme::Socks5, socks.address(), "", ""}});
  auto task = spawn_proxy_health_task(rt_, router_, config({healthy_url()}));
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (socks.accepted_connections() < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_GE(socks.accepted_connections(), 3u);
  task.abort();
  auto joined = block_on(rt_, [&]() -> Awaitable<bool> {
    auto r = co_await task.join();
    co_return !r && r.error().is_aborted();
  }());
  EXPECT_TRUE(joined.value_or(false));
}

}  // namespace
}  // namespace vantrell::core::proxy

#include "core/proxy/router.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "base/debug/debug.h"
#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/proxy/exchange_routes/exchange_routes.h"
#include "core/proxy/providers.h"
#include "core/proxy/redact.h"

namespace vantrell::core::proxy {
namespace {

using namespace std::chrono_literals;

Proxy make_proxy(std::string name, std::string address, ProxyScheme scheme = ProxyScheme::Socks5,
                 std::string user = "", std::string pass = "") {
  return Proxy{std::move(name), scheme, std::move(address), std::move(user), std::move(pass)};
}

std::optional<std::string> address_of(const std::optional<ProxyConfig>& route) {
  if (!route) return std::nullopt;
  return route->address;
}

std::vector<std::string> addresses(const std::vector<ProxyConfig>& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p.address);
  return out;
}

std::vector<std::string> route_addresses(const std::vector<Route>& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r ? r->address : "direct");
  return out;
}

// A router with a manual monotonic clock; health is written through the probes' own writes.
class RouterTest : public ::testing::Test {
 protected:
  void healthy(std::string_view name, std::chrono::milliseconds latency) {
    record_probe_success(router, name, latency);
  }
  void unhealthy(std::string_view name) {
    record_probe_success(router, name, 1ms);
    for (int i = 0; i < 3; ++i) record_probe_failure(router, name);
  }

  ManualClock clock;
  ScopedManualClock scoped{clock};
  ProxyRouter router;
};

// ---- Health rules -----------------------------------------------------------------------------

TEST_F(RouterTest, HealthRulesCountRecentFailuresAndAFreshSuccess) {
  const MonotonicInstant now = clock.monotonic_now();
  auto ago = [&](std::chrono::milliseconds d) { return now - d; };
  struct Case {
    const char* what;
    ProxyHealth record;
    bool healthy;
  };
  const ProxySuccess fresh{5ms, ago(10s)};
  const std::vector<Case> cases = {
      {"new record", {}, false},
      {"fresh success", {{}, {}, fresh, false}, true},
      {"auth failed", {{}, {}, fresh, true}, false},
      {"two recent failures", {{ago(1s), ago(2s)}, {}, fresh, false}, true},
      {"three recent failures", {{ago(1s), ago(2s), ago(3s)}, {}, fresh, false}, false},
      {"third failure exactly 600 s old", {{ago(1s), ago(2s), ago(600s)}, {}, fresh, false}, false},
      {"third failure 600.001 s old", {{ago(1s), ago(2s), ago(600001ms)}, {}, fresh, false}, true},
      {"success 44.9 s ago", {{}, {}, ProxySuccess{1ms, ago(44900ms)}, false}, true},
      {"success 45 s ago", {{}, {}, ProxySuccess{1ms, ago(45s)}, false}, false},
      {"success after now", {{}, {}, ProxySuccess{1ms, now + 5s}, false}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_healthy(c.record, now), c.healthy) << c.what;
    EXPECT_EQ(is_proxy_usable(c.record), c.healthy) << c.what;
  }
}

TEST_F(RouterTest, ProbeWritesKeepTheWindowAndLeaveTheAuthMark) {
  record_probe_failure(router, "a");
  clock.advance(601s);
  record_probe_failure(router, "a");
  auto record = health_of(router, "a");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->failures.size(), 1u);  // the older one fell out of the window
  EXPECT_EQ(record->last_failure, clock.monotonic_now());

  record_probe_auth_failure(router, "a");
  clock.advance(1s);
  record_probe_success(router, "a", 30ms);
  record = health_of(router, "a");
  EXPECT_TRUE(record->failures.empty());
  EXPECT_TRUE(record->auth_failed);  // a success does not lift the pause
  EXPECT_TRUE(record->last_failure.has_value());
  EXPECT_EQ(record->last_success, (ProxySuccess{30ms, clock.monotonic_now()}));
  EXPECT_FALSE(is_healthy(*record));
}

TEST_F(RouterTest, OneFailureAfterASuccessStaysHealthyWhileTheSuccessIsFresh) {
  healthy("a", 10ms);
  record_probe_failure(router, "a");
  clock.advance(44s);
  EXPECT_TRUE(is_healthy(*health_of(router, "a")));
  clock.advance(1s);
  EXPECT_FALSE(is_healthy(*health_of(router, "a")));
}

// ---- Pool view ---------------------------------------------------------------------------------

TEST_F(RouterTest, PoolSnapshotRows) {
  EXPECT_TRUE(proxy_pool_snapshot(router).empty());  // empty pool, no dedicated proxy

  set_proxies(router, {make_proxy("slow", "10.0.0.1:1080"), make_proxy("never", "10.0.0.2:1080"),
                       make_proxy("fast", "10.0.0.3:1080"), make_proxy("unknown", "10.0.0.4:1080"),
                       make_proxy("tie", "10.0.0.5:1080"), make_proxy("down", "10.0.0.6:1080")});
  healthy("slow", 90ms);
  record_probe_failure(router, "never");  // never succeeded
  healthy("fast", 20ms);
  healthy("tie", 90ms);
  unhealthy("down");
  EXPECT_EQ(addresses(proxy_pool_snapshot(router)),
            (std::vector<std::string>{"10.0.0.3:1080", "10.0.0.1:1080", "10.0.0.5:1080"}));
  EXPECT_EQ(address_of(best_healthy_proxy(router)), "10.0.0.3:1080");
  // Looked up by name, health is not consulted.
  EXPECT_EQ(address_of(proxy_by_name(router, "never")), "10.0.0.2:1080");
  EXPECT_EQ(address_of(pool_endpoint_by_name(router, "unknown")), "10.0.0.4:1080");
  EXPECT_FALSE(proxy_by_name(router, "Fast"));  // exact comparison

  // An unprobed dedicated proxy comes first; an unusable one is left out.
  set_dedicated(router, make_proxy("assigned-name", "203.0.113.7:1080"));
  EXPECT_EQ(addresses(proxy_pool_snapshot(router)).front(), "203.0.113.7:1080");
  unhealthy(kDedicatedHealthKey);
  EXPECT_EQ(addresses(proxy_pool_snapshot(router)).front(), "10.0.0.3:1080");
  EXPECT_FALSE(dedicated_endpoint(router));
  EXPECT_FALSE(health_of(router, "assigned-name"));

  // Everything goes stale 45 s after the last success.
  clock.advance(45s);
  EXPECT_TRUE(proxy_pool_snapshot(router).empty());
  EXPECT_FALSE(best_pool_endpoint(router));
}

TEST_F(RouterTest, BestHealthyProxyKeepsTheFirstOnATie) {
  set_proxies(router, {make_proxy("b", "b:1"), make_proxy("a", "a:1")});
  healthy("a", 50ms);
  healthy("b", 50ms);
  EXPECT_EQ(address_of(best_healthy_proxy(router)), "b:1");
}

TEST_F(RouterTest, SelectionLabels) {
  EXPECT_EQ(proxy_selection_label(ProxySelection::automatic()), "Auto");
  EXPECT_EQ(proxy_selection_label(ProxySelection::direct()), "No Proxy");
  EXPECT_EQ(proxy_selection_label(ProxySelection::builtin()), "Builtin");
  EXPECT_EQ(proxy_selection_label(ProxySelection::custom("Мой прокси")), "Мой прокси");
}

// ---- Resolution --------------------------------------------------------------------------------

TEST_F(RouterTest, SelectionResolutionTable) {
  // Pool: "a" (configured, state per case), "b" healthy at 40 ms, "c" healthy at 20 ms.
  enum class AState { NoRecord, Healthy, Unhealthy };
  enum class Others { Healthy, None };
  struct Case {
    const char* what;
    ProxySelection selection;
    bool direct_failed;
    AState a;
    bool dedicated;
    bool dedicated_unhealthy;
    Others others;
    std::optional<std::string> expected;
    bool refused = false;  // a connection refuses the route (resolve_route)
  };
  const std::vector<Case> cases = {
      {"direct", ProxySelection::direct(), true, AState::Healthy, true, false, Others::Healthy,
       std::nullopt},
      {"auto, direct works", ProxySelection::automatic(), false, AState::Healthy, true, false,
       Others::Healthy, std::nullopt},
      {"auto, direct failed: dedicated", ProxySelection::automatic(), true, AState::NoRecord, true,
       false, Others::Healthy, "ded:1"},
      {"auto, direct failed, no dedicated: fastest", ProxySelection::automatic(), true,
       AState::NoRecord, false, false, Others::Healthy, "c:1"},
      {"auto, direct failed, nothing usable", ProxySelection::automatic(), true, AState::NoRecord,
       false, false, Others::None, std::nullopt},
      {"builtin: unprobed dedicated", ProxySelection::builtin(), false, AState::NoRecord, true,
       false, Others::Healthy, "ded:1"},
      {"builtin: dedicated unhealthy", ProxySelection::builtin(), false, AState::NoRecord, true,
       true, Others::Healthy, "c:1"},
      {"builtin: nothing", ProxySelection::builtin(), false, AState::NoRecord, false, false,
       Others::None, std::nullopt},
      {"custom without record", ProxySelection::custom("a"), false, AState::NoRecord, true, false,
       Others::Healthy, "a:1"},
      {"custom healthy", ProxySelection::custom("a"), false, AState::Healthy, true, false,
       Others::Healthy, "a:1"},
      {"custom unhealthy: fastest other", ProxySelection::custom("a"), false, AState::Unhealthy,
       true, false, Others::Healthy, "c:1"},
      {"custom unhealthy, no healthy pool: dedicated", ProxySelection::custom("a"), false,
       AState::Unhealthy, true, false, Others::None, "ded:1"},
      {"custom unhealthy, nothing else: itself", ProxySelection::custom("a"), false,
       AState::Unhealthy, false, false, Others::None, "a:1"},
      {"custom not configured: refused", ProxySelection::custom("zzz"), false, AState::Healthy,
       true, false, Others::Healthy, std::nullopt, true},
  };
  for (const auto& c : cases) {
    ProxyRouter r;
    router = r;
    set_proxies(r, {make_proxy("a", "a:1"), make_proxy("b", "b:1"), make_proxy("c", "c:1")});
    if (c.a == AState::Healthy) healthy("a", 1ms);
    if (c.a == AState::Unhealthy) unhealthy("a");
    if (c.others == Others::Healthy) {
      healthy("b", 40ms);
      healthy("c", 20ms);
    }
    if (c.dedicated) set_dedicated(r, make_proxy("x", "ded:1"));
    if (c.dedicated_unhealthy) unhealthy(kDedicatedHealthKey);
    EXPECT_EQ(address_of(resolve_proxy_selection(r, c.selection, c.direct_failed)), c.expected)
        << c.what;
    const RouteChoice route = resolve_route(r, c.selection, c.direct_failed);
    if (c.refused) {
      ASSERT_FALSE(route) << c.what;
      EXPECT_EQ(route.error().to_string(),
                "The proxy \"zzz\" set for this connection is not in the proxy list");
    } else {
      ASSERT_TRUE(route) << c.what;
      EXPECT_EQ(address_of(*route), c.expected) << c.what;
    }
  }
}

// A connection set to a proxy that was removed from the list never goes out directly.
TEST_F(RouterTest, ConnectionsOfAnExchangeWhoseProxyIsGoneAreRefused) {
  set_proxies(router, {make_proxy("mine", "mine:1")});
  set_selection(router, ExchangeName::Okx, ProxySelection::custom("mine"));
  ExchangeProxyProvider provider(router, ExchangeName::Okx);
  ASSERT_TRUE(provider.route());
  EXPECT_EQ(address_of(*provider.route()), "mine:1");

  set_proxies(router, {make_proxy("other", "other:1")});
  healthy("other", 5ms);
  for (bool direct_failed : {false, true}) {
    if (direct_failed) provider.report_direct_failure();
    const auto route = provider.route();
    ASSERT_FALSE(route);
    EXPECT_EQ(route.error().name, "mine");
    EXPECT_TRUE(provider.routes().empty());
    EXPECT_TRUE(provider.candidates().empty());
  }
  EXPECT_TRUE(pick_route(router, ExchangeName::Alor));  // Alor always goes direct
}

TEST_F(RouterTest, PickFollowsTheSelectionAndTheDirectFailures) {
  set_proxies(router, {make_proxy("mine", "mine:1")});
  healthy("mine", 5ms);
  set_selection(router, ExchangeName::Alor, ProxySelection::custom("mine"));
  set_selection(router, ExchangeName::Okx, ProxySelection::custom("mine"));
  EXPECT_FALSE(pick(router, ExchangeName::Alor));  // whatever Alor's selection says
  EXPECT_EQ(address_of(pick(router, ExchangeName::Okx)), "mine:1");

  // No selection: Auto, direct until a connector reports a direct failure.
  ExchangeProxyProvider first(router, ExchangeName::Bybit);
  ExchangeProxyProvider second(router, ExchangeName::Bybit);
  EXPECT_FALSE(first.current_proxy());
  first.mark_failed(ProxyConfig{"mine:1"});  // a proxy route failing changes nothing
  EXPECT_FALSE(second.current_proxy());
  first.report_result(true);
  EXPECT_FALSE(second.current_proxy());
  first.report_direct_failure();
  EXPECT_TRUE(is_direct_failed(router, ExchangeName::Bybit));
  EXPECT_EQ(address_of(second.current_proxy()), "mine:1");
  EXPECT_EQ(route_addresses(second.routes()), (std::vector<std::string>{"mine:1"}));
  set_dedicated(router, make_proxy("d", "ded:1"));
  EXPECT_EQ(address_of(second.current()), "ded:1");
  EXPECT_FALSE(pick(router, ExchangeName::Binance));  // other exchanges are untouched
}

TEST_F(RouterTest, AdapterCreationGetsTheRoutersChoice) {
  set_proxies(router, {make_proxy("mine", "mine:1")});
  set_selection(router, ExchangeName::Gate, ProxySelection::custom("mine"));
  RouterExchangeRoutes routes(router);
  EXPECT_EQ(address_of(routes.pick(ExchangeName::Gate)), "mine:1");
  auto provider = routes.provider(ExchangeName::Kucoin);
  ASSERT_TRUE(provider);
  EXPECT_FALSE(provider->current_proxy());
  provider->report_failure();
  EXPECT_TRUE(is_direct_failed(router, ExchangeName::Kucoin));
}

TEST_F(RouterTest, PickOpensItsSpanOnlyWhenInfoIsEnabled) {
  {
    log::LogCapture logs("vantrell_core::exchanges::proxy_router=info");
    (void)pick(router, ExchangeName::Okx);
    auto spans = logs.span_events();
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.front().name, "proxy_router::pick");
  }
  {
    log::LogCapture logs("vantrell_core::exchanges::proxy_router=warn");
    (void)pick(router, ExchangeName::Okx);
    EXPECT_TRUE(logs.span_events().empty());
  }
}

// ---- Keeping the tables in step ----------------------------------------------------------------

TEST_F(RouterTest, ChangedCredentialsDropTheHealthRecordAndLiftThePause) {
  set_proxies(router, {make_proxy("a", "a:1", ProxyScheme::Http, "u", "old"),
                       make_proxy("b", "b:1"), make_proxy("gone", "g:1")});
  record_probe_auth_failure(router, "a");
  healthy("b", 5ms);
  healthy("gone", 5ms);
  set_proxies(router,
              {make_proxy("a", "a:1", ProxyScheme::Http, "u", "new"), make_proxy("b", "b:1")});
  EXPECT_FALSE(health_of(router, "a"));     // credentials changed
  EXPECT_TRUE(health_of(router, "b"));      // unchanged
  EXPECT_FALSE(health_of(router, "gone"));  // removed

  set_dedicated(router, make_proxy("d", "d:1"));
  unhealthy(kDedicatedHealthKey);
  set_dedicated(router, make_proxy("renamed", "d:1"));  // the same route
  EXPECT_TRUE(health_of(router, kDedicatedHealthKey));
  set_dedicated(router, make_proxy("d", "d:2"));
  EXPECT_FALSE(health_of(router, kDedicatedHealthKey));
}

TEST_F(RouterTest, PoolRefusesTheDedicatedKeyAndKeepsFirstPlaceOfARepeatedName) {
  log::LogCapture logs;
  set_proxies(router,
              {make_proxy("x", "x:1"), make_proxy(std::string(kDedicatedHealthKey), "evil:1"),
               make_proxy("y", "y:1"), make_proxy("x", "x:2")});
  const auto entries = router.proxies->value.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].address, "x:2");
  EXPECT_EQ(entries[1].name, "y");
  EXPECT_TRUE(
      logs.contains(LogLevel::Warn, "proxy name reserved for the dedicated proxy; entry skipped"));
  EXPECT_TRUE(is_builtin_proxy_name("__builtin_es"));
  EXPECT_FALSE(is_builtin_proxy_name("builtin_es"));
}

// ---- Providers ---------------------------------------------------------------------------------

TEST_F(RouterTest, TimedProviderRoutesThroughThePoolForItsWindow) {
  set_proxies(router, {make_proxy("p", "p:1")});
  TimedProxyProvider provider(router, TimedProxyProvider::kShortWindow);
  EXPECT_FALSE(provider.current_proxy());
  EXPECT_EQ(route_addresses(provider.routes()), (std::vector<std::string>{"direct"}));

  // Blocked with no usable proxy: still direct, and the routes are direct alone.
  provider.report_result(false);
  EXPECT_FALSE(provider.current_proxy());
  EXPECT_EQ(route_addresses(provider.routes()), (std::vector<std::string>{"direct"}));

  healthy("p", 5ms);
  clock.advance(299s);
  record_probe_success(router, "p", 5ms);  // keep "p" fresh
  EXPECT_EQ(address_of(provider.current_proxy()), "p:1");
  EXPECT_EQ(route_addresses(provider.routes()), (std::vector<std::string>{"p:1"}));
  EXPECT_EQ(addresses(provider.candidates()), (std::vector<std::string>{"p:1"}));
  clock.advance(999ms);
  EXPECT_EQ(address_of(provider.current_proxy()), "p:1");
  clock.advance(1ms);  // 300 s after the failure
  EXPECT_FALSE(provider.current_proxy());
  EXPECT_EQ(route_addresses(provider.routes()), (std::vector<std::string>{"direct", "p:1"}));
  EXPECT_EQ(addresses(provider.candidates()), (std::vector<std::string>{"p:1"}));

  provider.mark_failed(ProxyConfig{"p:1"});  // a proxy route: nothing
  EXPECT_FALSE(provider.current_proxy());
}

TEST_F(RouterTest, LongWindowRestartsOnALaterFailure) {
  set_dedicated(router, make_proxy("d", "ded:1"));
  AutoProxyProvider provider(router, TimedProxyProvider::kLongWindow);
  provider.mark_direct_failed();
  clock.advance(100s);
  provider.mark_failed(std::nullopt);  // t + 100 s: the switch moves to t + 700 s
  clock.advance(599s);                 // t + 699 s
  EXPECT_EQ(address_of(provider.current_proxy()), "ded:1");
  clock.advance(1s);  // t + 700 s
  EXPECT_FALSE(provider.current_proxy());
}

TEST_F(RouterTest, RotatingProviderSkipsRoutesThatFailedWithinAMinute) {
  RotatingProxyProvider provider(router);
  provider.report_failure();
  EXPECT_FALSE(provider.current_proxy());  // an empty snapshot always gives direct

  set_proxies(router, {make_proxy("p", "p:1"), make_proxy("q", "q:1")});
  healthy("p", 5ms);
  healthy("q", 7ms);
  clock.advance(59s);
  provider.report_failure();  // direct failed at t
  clock.advance(59s);         // t + 59 s
  record_probe_success(router, "p", 5ms);
  record_probe_success(router, "q", 7ms);
  EXPECT_EQ(address_of(provider.current_proxy()), "p:1");
  EXPECT_EQ(route_addresses(provider.routes()), (std::vector<std::string>{"p:1"}));
  clock.advance(1s);  // t + 60 s
  EXPECT_FALSE(provider.current_proxy());

  // Every route failed within the minute: the one that failed first.
  provider.mark_failed(std::nullopt);
  clock.advance(1s);
  provider.mark_failed(ProxyConfig{"q:1"});
  clock.advance(1s);
  provider.mark_failed(ProxyConfig{"p:1"});
  EXPECT_FALSE(provider.current_proxy());
  clock.advance(1s);
  provider.report_result(false);  // direct again: now the newest
  EXPECT_EQ(address_of(provider.current_proxy()), "q:1");
}

TEST_F(RouterTest, RouterAsProviderIsDirectWithThePoolAsCandidates) {
  set_proxies(router, {make_proxy("p", "p:1")});
  healthy("p", 5ms);
  RouterProxyProvider provider(router);
  provider.report_failure();
  EXPECT_FALSE(provider.current_proxy());
  EXPECT_EQ(route_addresses(provider.routes()), (std::vector<std::string>{"direct", "p:1"}));
}

// ---- Redaction ---------------------------------------------------------------------------------

TEST(ProxyRedaction, UserInfoNeverReachesTheLogForm) {
  struct Case {
    std::string address;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"127.0.0.1:1080", "127.0.0.1:1080"},
      {"user:secret@10.0.0.1:1080", "10.0.0.1:1080"},
      {"http://user:secret@proxy.example:8080", "http://proxy.example:8080"},
      {"socks5h://u:p@ss@h:1/path@x", "socks5h://h:1/path@x"},
      {"http://proxy.example:8080/a@b", "http://proxy.example:8080/a@b"},
      {"[::1]:1080", "[::1]:1080"},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_proxy_userinfo(c.address), c.expected) << c.address;
  EXPECT_EQ(proxy_log_text(ProxyConfig{"u:pw@h:1", "u", "pw", ProxyKind::Socks5}), "SOCKS5 h:1");
  EXPECT_EQ(scrub_proxy_secrets("failed for http://alice:hunter22@h:1 (hunter22, alice)",
                                ProxyConfig{"h:1", "alice", "hunter22", ProxyKind::Http}),
            "failed for http://h:1 (<redacted>, <redacted>)");
}

TEST(ProxyRedaction, DebugFormOfAStoredProxyHidesCredentials) {
  EXPECT_EQ(
      debug_text(make_proxy("p", "socks5://u:secret@h:1", ProxyScheme::Socks5, "u", "secret")),
      "Proxy { name: \"p\", scheme: Socks5, address: \"socks5://h:1\", username: "
      "\"<redacted>\", password: \"<redacted>\" }");
  EXPECT_EQ(debug_text(make_proxy("p", "h:1", ProxyScheme::Http)),
            "Proxy { name: \"p\", scheme: Http, address: \"h:1\", username: \"\", password: "
            "\"\" }");
}

// ---- Lock ordering -----------------------------------------------------------------------------

TEST(ProxyRouterLocks, ConcurrentReadersAndWritersFinish) {
  ProxyRouter router;
  set_proxies(router, {make_proxy("a", "a:1"), make_proxy("b", "b:1")});
  auto provider = std::make_shared<ExchangeProxyProvider>(router, ExchangeName::Okx);
  auto timed = std::make_shared<TimedProxyProvider>(router, 300s);
  auto rotating = std::make_shared<RotatingProxyProvider>(router);
  set_selection(router, ExchangeName::Bybit, ProxySelection::custom("a"));
  constexpr int kRounds = 3000;
  std::atomic<bool> start{false};
  auto worker = [&](int id) {
    while (!start.load()) std::this_thread::yield();
    for (int i = 0; i < kRounds; ++i) {
      switch ((i + id) % 8) {
        case 0:
          (void)pick(router, ExchangeName::Bybit);
          break;
        case 1:
          (void)proxy_pool_snapshot(router);
          break;
        case 2:
          record_probe_success(router, i % 2 ? "a" : kDedicatedHealthKey,
                               std::chrono::milliseconds(i % 7));
          break;
        case 3:
          set_proxies(router,
                      {make_proxy("a", "a:1", ProxyScheme::Http, "u", std::to_string(i % 3)),
                       make_proxy("b", "b:1")});
          break;
        case 4:
          set_dedicated(router, make_proxy("d", i % 2 ? "d:1" : "d:2"));
          break;
        case 5:
          (void)timed->routes();
          timed->report_failure();
          break;
        case 6:
          (void)rotating->current_proxy();
          rotating->mark_failed(ProxyConfig{"a:1"});
          break;
        case 7:
          provider->report_failure();
          (void)provider->current_proxy();
          record_probe_failure(router, "b");
          break;
      }
    }
  };
  std::vector<std::future<void>> done;
  for (int id = 0; id < 8; ++id) done.push_back(std::async(std::launch::async, worker, id));
  start = true;
  for (auto& f : done) {
    if (f.wait_for(60s) != std::future_status::ready) {
      ADD_FAILURE() << "the router's locks deadlocked";
      std::_Exit(1);  // the stuck threads cannot be joined
    }
  }
}

}  // namespace
}  // namespace vantrell::core::proxy

#pragma once
// The proxy health probes: a task that keeps the router's `health` table current. Every period
// (20 s) it tries, through every pool proxy and the dedicated proxy ("__dedicated"), to open a
// WebSocket to each configured sentinel endpoint at once; the first that connects records a
// success with its latency, otherwise the last attempt's outcome is recorded as a failure. A
// proxy that refuses its credentials with an HTTP status is paused (auth_failed) until its
// record is reset, which set_proxies()/set_dedicated() do when the credentials change.
//
// The sentinels are configuration: probes go to the URLs given here and nowhere else.
//
//   auto task = spawn_proxy_health_task(runtime, router, ProxyHealthConfig::standard());
//   task.detach();  // runs for the life of the runtime
#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "base/async/async.h"
#include "core/proxy/router.h"

namespace vantrell::core::proxy {

inline constexpr const char* kHealthLogTarget = "vantrell_core::exchanges::proxy_router::health";

// The hosts of the four sentinel endpoints; scheme, port and path are fixed per sentinel.
struct SentinelHosts {
  std::string binance = "stream.binance.com";  // wss://{}:9443/ws
  std::string bybit = "stream.bybit.com";      // wss://{}/v5/public/spot
  std::string okx = "ws.okx.com";              // wss://{}:8443/ws/v5/public
  std::string bitget = "ws.bitget.com";        // wss://{}/v2/ws/public
};
// The four sentinel URLs in probing order.
std::vector<std::string> sentinel_urls(const SentinelHosts& hosts);

// One proxied WebSocket open to `url`; the connection (if any) is dropped at once.
using ProbeConnect = std::function<Awaitable<std::expected<void, exchange_core::ProxyConnectError>>(
    std::string url, ProxyConfig proxy)>;
// connect_ws_via_proxy, trusting `ca_file` instead of the system store when it is set.
ProbeConnect ws_probe_connect(std::string ca_file = {});

struct ProxyHealthConfig {
  std::vector<std::string> sentinels;
  std::chrono::steady_clock::duration period = std::chrono::seconds(20);
  std::chrono::steady_clock::duration attempt_timeout = std::chrono::seconds(4);
  ProbeConnect connect;  // empty: ws_probe_connect()

  // The public sentinels of `hosts`, 20 s period, 4 s attempts.
  static ProxyHealthConfig standard(const SentinelHosts& hosts = {});
};

// One round: sentinels parsed (an unparsable one is skipped with "invalid sentinel URL"; none
// left: "no valid sentinel URLs configured"), the targets collected (paused names skipped), all
// probed at once. Runs in the span "proxy_health::round".
Awaitable<void> run_proxy_health_round(ProxyRouter router, ProxyHealthConfig config);

// Rounds forever on an interval whose first tick is at once.
Awaitable<void> run_proxy_health_task(ProxyRouter router, ProxyHealthConfig config);

TaskHandle<void> spawn_proxy_health_task(Runtime& runtime, ProxyRouter router,
                                         ProxyHealthConfig config);

}  // namespace vantrell::core::proxy

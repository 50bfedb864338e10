#include "core/proxy/health.h"

#include <fmt/format.h>

#include <optional>
#include <utility>
#include <variant>

#include "base/async/select.h"
#include "base/log/log.h"
#include "core/proxy/redact.h"
#include "core/stream/span_task.h"
#include "exchanges/exchange-core/errors/url.h"
#include "exchanges/exchange-core/ws/ws_connection.h"

namespace vantrell::core::proxy {

namespace {

using exchange_core::ProxyConnectError;

struct Target {
  std::string name;
  ProxyConfig proxy;
};

// How one sentinel attempt ended.
struct AttemptOutcome {
  enum class Kind { Connected, TimedOut, Failed };
  Kind kind = Kind::Failed;
  std::optional<ProxyConnectError> error;  // Failed
};

Awaitable<void> run_attempt(ProbeConnect connect, std::string url, ProxyConfig proxy,
                            std::chrono::steady_clock::duration limit, Sender<AttemptOutcome> out) {
  auto connecting = connect(std::move(url), std::move(proxy));
  auto result = co_await timeout(std::move(connecting), limit);
  AttemptOutcome outcome;
  if (!result) {
    outcome.kind = AttemptOutcome::Kind::TimedOut;
  } else if (*result) {
    outcome.kind = AttemptOutcome::Kind::Connected;
  } else {
    outcome.error.emplace(std::move(result->error()));
  }
  (void)out.send(std::move(outcome));
}

Awaitable<void> probe_target(ProxyRouter router, Target target, std::vector<std::string> urls,
                             ProxyHealthConfig config) {
  const MonotonicInstant start = monotonic_now();
  // Named halves, not a structured binding: the halves live in the coroutine frame.
  auto halves = channel<AttemptOutcome>();
  Sender<AttemptOutcome> tx = std::move(halves.first);
  Receiver<AttemptOutcome> rx = std::move(halves.second);
  std::vector<TaskHandle<void>> attempts;
  attempts.reserve(urls.size());
  for (std::string& url : urls) {
    attempts.push_back(spawn(
        run_attempt(config.connect, std::move(url), target.proxy, config.attempt_timeout, tx)));
  }
  tx = Sender<AttemptOutcome>();  // the attempts hold the only senders now

  bool connected = false;
  std::optional<AttemptOutcome> last;
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    auto outcome = co_await rx.recv();
    if (!outcome) break;  // the attempts were stopped (the runtime is shutting down)
    if (outcome->kind == AttemptOutcome::Kind::Connected) {
      connected = true;
      break;
    }
    last = std::move(*outcome);
  }
  attempts.clear();  // abandons the attempts still running

  if (connected) {
    const MonotonicInstant now = monotonic_now();
    const auto latency = now > start
                             ? std::chrono::duration_cast<std::chrono::nanoseconds>(now - start)
                             : std::chrono::nanoseconds{0};
    record_probe_success(router, target.name, latency);
    co_return;
  }
  if (!last) co_return;
  if (last->kind == AttemptOutcome::Kind::TimedOut) {
    VLOG_WARN(kHealthLogTarget, "probe timeout (all sentinels)", kv("name", target.name));
    record_probe_failure(router, target.name);
    co_return;
  }
  const ProxyConnectError& error = *last->error;
  if (const auto* auth = error.get_if<exchange_core::proxy_error::AuthRequired>()) {
    VLOG_WARN(kHealthLogTarget, "proxy auth failed; probes paused until creds change",
              kv("name", target.name), kv("http_status", static_cast<unsigned>(auth->status)));
    record_probe_auth_failure(router, target.name);
    co_return;
  }
  VLOG_WARN(kHealthLogTarget, "probe failed (all sentinels)", kv("name", target.name),
            kv("error", scrub_proxy_secrets(error.to_string(), target.proxy)));
  record_probe_failure(router, target.name);
}

std::vector<Target> collect_targets(const ProxyRouter& router) {
  std::vector<std::string> paused;
  {
    std::lock_guard lock(router.health->mutex);
    for (const auto& [name, record] : router.health->value) {
      if (record.auth_failed) paused.push_back(name);
    }
  }
  auto is_paused = [&](std::string_view name) {
    for (const auto& p : paused) {
      if (p == name) return true;
    }
    return false;
  };
  std::vector<Target> targets;
  {
    std::lock_guard lock(router.dedicated->mutex);
    if (router.dedicated->value && !is_paused(kDedicatedHealthKey)) {
      targets.push_back(
          {std::string(kDedicatedHealthKey), to_proxy_config(*router.dedicated->value)});
    }
  }
  {
    std::lock_guard lock(router.proxies->mutex);
    for (const Proxy& p : router.proxies->value.entries()) {
      if (!is_paused(p.name)) targets.push_back({p.name, to_proxy_config(p)});
    }
  }
  return targets;
}

Awaitable<void> round_body(ProxyRouter router, ProxyHealthConfig config) {
  std::vector<std::string> urls;
  for (const std::string& text : config.sentinels) {
    auto parsed = exchange_core::Url::parse(text);
    if (!parsed) {
      VLOG_WARN(kHealthLogTarget, "invalid sentinel URL", kv("sentinel", text),
                kv("err", parsed.error().to_string()));
      continue;
    }
    urls.push_back(text);
  }
  if (urls.empty()) {
    VLOG_WARN(kHealthLogTarget, "no valid sentinel URLs configured");
    co_return;
  }
  if (!config.connect) config.connect = ws_probe_connect();

  std::vector<Awaitable<void>> probes;
  std::vector<Target> targets = collect_targets(router);
  for (Target& target : targets) {
    probes.push_back(probe_target(router, std::move(target), urls, config));
  }
  co_await join_all(std::move(probes));
}

}  // namespace

std::vector<std::string> sentinel_urls(const SentinelHosts& hosts) {
  return {
      fmt::format("wss://{}:9443/ws", hosts.binance),
      fmt::format("wss://{}/v5/public/spot", hosts.bybit),
      fmt::format("wss://{}:8443/ws/v5/public", hosts.okx),
      fmt::format("wss://{}/v2/ws/public", hosts.bitget),
  };
}

ProbeConnect ws_probe_connect(std::string ca_file) {
  return
      [ca_file = std::move(ca_file)](
          std::string url, ProxyConfig proxy) -> Awaitable<std::expected<void, ProxyConnectError>> {
        // An address the tunnel cannot read fails here, with the tunnel's own text, before
        // any connect is started.
        if (auto address = exchange_core::parse_host_port(proxy.address); !address) {
          co_return std::unexpected(ProxyConnectError::io(std::move(address.error())));
        }
        auto connecting =
            exchange_core::connect_ws_via_proxy(std::move(url), std::move(proxy), ca_file);
        auto connection = co_await std::move(connecting);
        if (!connection) co_return std::unexpected(std::move(connection.error()));
        co_return std::expected<void, ProxyConnectError>{};  // the connection is dropped here
      };
}

ProxyHealthConfig ProxyHealthConfig::standard(const SentinelHosts& hosts) {
  ProxyHealthConfig config;
  config.sentinels = sentinel_urls(hosts);
  return config;
}

Awaitable<void> run_proxy_health_round(ProxyRouter router, ProxyHealthConfig config) {
  Span span = VSPAN_INFO(kHealthLogTarget, "proxy_health::round");
  Awaitable<void> body = round_body(std::move(router), std::move(config));
  co_await stream::in_span(std::move(span), std::move(body));
}

Awaitable<void> run_proxy_health_task(ProxyRouter router, ProxyHealthConfig config) {
  Interval interval(config.period);
  for (;;) {
    co_await interval.tick();
    co_await run_proxy_health_round(router, config);
  }
}

TaskHandle<void> spawn_proxy_health_task(Runtime& runtime, ProxyRouter router,
                                         ProxyHealthConfig config) {
  return spawn(runtime, run_proxy_health_task(std::move(router), std::move(config)));
}

}  // namespace vantrell::core::proxy

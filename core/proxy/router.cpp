#include "core/proxy/router.h"

#include <algorithm>
#include <utility>

#include "base/log/log.h"

namespace vantrell::core::proxy {

namespace {

// now - 600 s, or now when that instant is not representable.
MonotonicInstant failure_cutoff(MonotonicInstant now) {
  if (now.time_since_epoch() < MonotonicInstant::duration::min() + kFailureWindow) return now;
  return now - kFailureWindow;
}

// Whether two pool entries are the same route with the same credentials.
bool same_route(const Proxy& a, const Proxy& b) {
  return a.scheme == b.scheme && a.address == b.address && a.username == b.username &&
         a.password == b.password;
}

std::optional<ProxyConfig> dedicated_if_usable_at(const ProxyRouter& router, MonotonicInstant now) {
  std::optional<ProxyConfig> endpoint;
  {
    std::lock_guard lock(router.dedicated->mutex);
    if (!router.dedicated->value) return std::nullopt;
    endpoint = to_proxy_config(*router.dedicated->value);
  }
  std::lock_guard lock(router.health->mutex);
  const auto& table = router.health->value;
  auto it = table.find(std::string(kDedicatedHealthKey));
  if (it != table.end() && !is_healthy(it->second, now)) return std::nullopt;
  return endpoint;
}

// The pool entries with a healthy record, in table order, with their latency. Takes health,
// then proxies.
std::vector<std::pair<std::chrono::nanoseconds, ProxyConfig>> healthy_pool(
    const ProxyRouter& router, MonotonicInstant now) {
  std::vector<std::pair<std::chrono::nanoseconds, ProxyConfig>> out;
  std::lock_guard health_lock(router.health->mutex);
  std::lock_guard proxies_lock(router.proxies->mutex);
  const auto& health = router.health->value;
  for (const Proxy& proxy : router.proxies->value.entries()) {
    auto it = health.find(proxy.name);
    if (it == health.end() || !is_healthy(it->second, now)) continue;
    out.emplace_back(it->second.last_success->latency, to_proxy_config(proxy));
  }
  return out;
}

std::optional<ProxyConfig> best_healthy_at(const ProxyRouter& router, MonotonicInstant now) {
  auto pool = healthy_pool(router, now);
  const std::pair<std::chrono::nanoseconds, ProxyConfig>* best = nullptr;
  for (const auto& entry : pool) {
    if (best == nullptr || entry.first < best->first) best = &entry;
  }
  if (best == nullptr) return std::nullopt;
  return best->second;
}

ProxyHealth& record_of(std::unordered_map<std::string, ProxyHealth>& table, std::string_view name) {
  return table[std::string(name)];
}

void add_failure(ProxyHealth& record, MonotonicInstant now) {
  const MonotonicInstant cutoff = failure_cutoff(now);
  std::erase_if(record.failures, [&](MonotonicInstant t) { return t < cutoff; });
  record.failures.push_back(now);
  record.last_failure = now;
}

}  // namespace

bool is_builtin_proxy_name(std::string_view name) {
  return name.starts_with(kBuiltinProxyPrefix);
}

std::string proxy_selection_label(const ProxySelection& selection) {
  switch (selection.kind) {
    case ProxySelectionKind::Auto:
      return "Auto";
    case ProxySelectionKind::Direct:
      return "No Proxy";
    case ProxySelectionKind::Builtin:
      return "Builtin";
    case ProxySelectionKind::Custom:
      return selection.name;
  }
  return "Auto";
}

bool is_healthy(const ProxyHealth& health, MonotonicInstant now) {
  if (health.auth_failed) return false;
  const MonotonicInstant cutoff = failure_cutoff(now);
  const auto recent = std::count_if(health.failures.begin(), health.failures.end(),
                                    [&](MonotonicInstant t) { return t >= cutoff; });
  if (static_cast<std::size_t>(recent) > kMaxRecentFailures) return false;
  if (!health.last_success) return false;
  const MonotonicInstant at = health.last_success->at;
  if (at > now) return true;
  return now - at < kSuccessFreshness;
}

bool is_healthy(const ProxyHealth& health) {
  return is_healthy(health, monotonic_now());
}

// ---- ProxyTable -------------------------------------------------------------------------------

const Proxy* ProxyTable::find(std::string_view name) const {
  for (const Proxy& p : entries_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

void ProxyTable::upsert(Proxy proxy) {
  for (Proxy& p : entries_) {
    if (p.name == proxy.name) {
      p = std::move(proxy);
      return;
    }
  }
  entries_.push_back(std::move(proxy));
}

bool ProxyTable::erase(std::string_view name) {
  return std::erase_if(entries_, [&](const Proxy& p) { return p.name == name; }) > 0;
}

ProxyRouter::ProxyRouter()
    : proxies(std::make_shared<Guarded<ProxyTable>>()),
      selections(std::make_shared<Guarded<std::unordered_map<ExchangeName, ProxySelection>>>()),
      direct_failed(std::make_shared<Guarded<std::unordered_set<ExchangeName>>>()),
      health(std::make_shared<Guarded<std::unordered_map<std::string, ProxyHealth>>>()),
      dedicated(std::make_shared<Guarded<std::optional<Proxy>>>()) {}

// ---- Keeping the tables in step ----------------------------------------------------------------

void set_proxies(const ProxyRouter& router, std::vector<Proxy> proxies) {
  ProxyTable table;
  for (Proxy& p : proxies) {
    if (p.name == kDedicatedHealthKey) {
      VLOG_WARN(kRouterLogTarget, "proxy name reserved for the dedicated proxy; entry skipped",
                kv("name", p.name));
      continue;
    }
    table.upsert(std::move(p));
  }
  std::lock_guard health_lock(router.health->mutex);
  std::lock_guard proxies_lock(router.proxies->mutex);
  auto& health = router.health->value;
  for (const Proxy& old : router.proxies->value.entries()) {
    const Proxy* now = table.find(old.name);
    if (now == nullptr || !same_route(old, *now)) health.erase(old.name);
  }
  router.proxies->value = std::move(table);
}

void set_dedicated(const ProxyRouter& router, std::optional<Proxy> proxy) {
  bool changed = false;
  {
    std::lock_guard lock(router.dedicated->mutex);
    auto& slot = router.dedicated->value;
    changed =
        slot.has_value() != proxy.has_value() || (slot && proxy && !same_route(*slot, *proxy));
    slot = std::move(proxy);
  }
  if (!changed) return;
  std::lock_guard lock(router.health->mutex);
  router.health->value.erase(std::string(kDedicatedHealthKey));
}

void set_selection(const ProxyRouter& router, ExchangeName exchange, ProxySelection selection) {
  std::lock_guard lock(router.selections->mutex);
  router.selections->value[exchange] = std::move(selection);
}

void set_selections(const ProxyRouter& router,
                    std::unordered_map<ExchangeName, ProxySelection> selections) {
  std::lock_guard lock(router.selections->mutex);
  router.selections->value = std::move(selections);
}

ProxySelection selection_of(const ProxyRouter& router, ExchangeName exchange) {
  std::lock_guard lock(router.selections->mutex);
  auto it = router.selections->value.find(exchange);
  return it == router.selections->value.end() ? ProxySelection::automatic() : it->second;
}

void mark_direct_failed(const ProxyRouter& router, ExchangeName exchange) {
  std::lock_guard lock(router.direct_failed->mutex);
  router.direct_failed->value.insert(exchange);
}

bool is_direct_failed(const ProxyRouter& router, ExchangeName exchange) {
  std::lock_guard lock(router.direct_failed->mutex);
  return router.direct_failed->value.contains(exchange);
}

std::optional<ProxyHealth> health_of(const ProxyRouter& router, std::string_view name) {
  std::lock_guard lock(router.health->mutex);
  auto it = router.health->value.find(std::string(name));
  if (it == router.health->value.end()) return std::nullopt;
  return it->second;
}

// ---- Health writes ----------------------------------------------------------------------------

void record_probe_failure(const ProxyRouter& router, std::string_view name) {
  std::lock_guard lock(router.health->mutex);
  add_failure(record_of(router.health->value, name), monotonic_now());
}

void record_probe_auth_failure(const ProxyRouter& router, std::string_view name) {
  std::lock_guard lock(router.health->mutex);
  ProxyHealth& record = record_of(router.health->value, name);
  record.auth_failed = true;
  add_failure(record, monotonic_now());
}

void record_probe_success(const ProxyRouter& router, std::string_view name,
                          std::chrono::nanoseconds latency) {
  std::lock_guard lock(router.health->mutex);
  ProxyHealth& record = record_of(router.health->value, name);
  record.last_success = ProxySuccess{latency, monotonic_now()};
  record.failures.clear();
}

// ---- The pool view ----------------------------------------------------------------------------

ProxyKind to_proxy_kind(ProxyScheme scheme) {
  return scheme == ProxyScheme::Socks5 ? ProxyKind::Socks5 : ProxyKind::Http;
}

ProxyConfig to_proxy_config(const Proxy& proxy) {
  return ProxyConfig{proxy.address, proxy.username, proxy.password, to_proxy_kind(proxy.scheme)};
}

std::optional<ProxyConfig> dedicated_if_usable(const ProxyRouter& router) {
  return dedicated_if_usable_at(router, monotonic_now());
}

std::optional<ProxyConfig> best_healthy_proxy(const ProxyRouter& router) {
  return best_healthy_at(router, monotonic_now());
}

std::optional<ProxyConfig> proxy_by_name(const ProxyRouter& router, std::string_view name) {
  std::lock_guard lock(router.proxies->mutex);
  const Proxy* p = router.proxies->value.find(name);
  if (p == nullptr) return std::nullopt;
  return to_proxy_config(*p);
}

std::vector<ProxyConfig> proxy_pool_snapshot(const ProxyRouter& router) {
  const MonotonicInstant now = monotonic_now();
  std::vector<ProxyConfig> out;
  if (auto dedicated = dedicated_if_usable_at(router, now)) out.push_back(std::move(*dedicated));
  auto pool = healthy_pool(router, now);
  std::stable_sort(pool.begin(), pool.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& entry : pool) out.push_back(std::move(entry.second));
  return out;
}

// ---- Resolution -------------------------------------------------------------------------------

std::optional<ProxyConfig> resolve_proxy_selection(const ProxyRouter& router,
                                                   const ProxySelection& selection,
                                                   bool direct_failed) {
  const MonotonicInstant now = monotonic_now();
  auto dedicated_or_best = [&]() -> std::optional<ProxyConfig> {
    if (auto dedicated = dedicated_if_usable_at(router, now)) return dedicated;
    return best_healthy_at(router, now);
  };
  switch (selection.kind) {
    case ProxySelectionKind::Direct:
      return std::nullopt;
    case ProxySelectionKind::Auto:
      if (!direct_failed) return std::nullopt;
      return dedicated_or_best();
    case ProxySelectionKind::Builtin:
      return dedicated_or_best();
    case ProxySelectionKind::Custom: {
      bool unhealthy = false;
      {
        std::lock_guard lock(router.health->mutex);
        auto it = router.health->value.find(selection.name);
        unhealthy = it != router.health->value.end() && !is_healthy(it->second, now);
      }
      if (unhealthy) {
        if (auto best = best_healthy_at(router, now)) return best;
        if (auto dedicated = dedicated_if_usable_at(router, now)) return dedicated;
      }
      return proxy_by_name(router, selection.name);
    }
  }
  return std::nullopt;
}

std::optional<ProxyConfig> pick(const ProxyRouter& router, ExchangeName exchange) {
  if (exchange == ExchangeName::Alor) return std::nullopt;
  Span span = VSPAN_INFO(kRouterLogTarget, "proxy_router::pick",
                         kv("exchange", market::to_string(exchange)));
  auto entered = span.enter();
  const ProxySelection selection = selection_of(router, exchange);
  const bool failed = is_direct_failed(router, exchange);
  return resolve_proxy_selection(router, selection, failed);
}

RouteChoice resolve_route(const ProxyRouter& router, const ProxySelection& selection,
                          bool direct_failed) {
  auto route = resolve_proxy_selection(router, selection, direct_failed);
  if (!route && selection.kind == ProxySelectionKind::Custom &&
      !proxy_by_name(router, selection.name)) {
    return std::unexpected(exchange_core::ProxyUnavailable{selection.name});
  }
  return route;
}

RouteChoice pick_route(const ProxyRouter& router, ExchangeName exchange) {
  if (exchange == ExchangeName::Alor) return std::nullopt;
  return resolve_route(router, selection_of(router, exchange), is_direct_failed(router, exchange));
}

}  // namespace vantrell::core::proxy

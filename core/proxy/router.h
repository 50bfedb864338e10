#pragma once
// The proxy router: the shared tables that decide, for every outgoing connection, whether it
// goes out directly or through a proxy, and through which one.
//
//   proxies        name -> Proxy: the user's proxies and the built-in "__builtin_xx" ones
//   selections     ExchangeName -> ProxySelection (an exchange without an entry is Auto)
//   direct_failed  the exchanges whose direct connection was reported failed
//   health         name -> ProxyHealth, written by the health probes (health.h); the dedicated
//                  proxy's record is under "__dedicated"
//   dedicated      the proxy the provisioning service assigned, if any
//
// `ProxyRouter` is a handle: copies share the tables. Each table has its own mutex, held only
// for a lookup or a write, never across a wait. Lock order: when two tables are held together
// `health` is locked before `proxies`; `dedicated`, `selections` and `direct_failed` are
// always locked alone and released before any other lock is taken.
//
// Connections never see the router: they hold a provider (providers.h) that answers from
// these tables.
#include <boost/describe/class.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/time/clock.h"
#include "core/storage/connections/proxy_selection.h"
#include "core/market/exchange.h"
#include "core/storage/connections/dedicated_proxy.h"
#include "exchanges/exchange-core/proxy/proxy.h"

namespace vantrell::core::proxy {

inline constexpr const char* kRouterLogTarget = "vantrell_core::exchanges::proxy_router";

using exchange_core::ProxyConfig;
using exchange_core::ProxyKind;
using market::ExchangeName;
using storage::connections::Proxy;
using storage::connections::ProxyScheme;
// The route record as the pool view names it: the same thing as ProxyConfig.
using ProxyEndpoint = exchange_core::ProxyConfig;

// The health record key of the dedicated proxy; no pool proxy may bear it.
inline constexpr std::string_view kDedicatedHealthKey = "__dedicated";
// The prefix of the built-in proxies' pool names ("__builtin_es"). Their addresses and
// credentials come from the provisioning service at run time, never from the program.
inline constexpr std::string_view kBuiltinProxyPrefix = "__builtin_";
bool is_builtin_proxy_name(std::string_view name);

// A health record counts failures of the last 600 s and a success of the last 45 s.
inline constexpr std::chrono::seconds kFailureWindow{600};
inline constexpr std::chrono::seconds kSuccessFreshness{45};
inline constexpr std::size_t kMaxRecentFailures = 2;

// ---- Selection --------------------------------------------------------------------------------

// The proxy choice of an exchange or a connection is the stored connection record's: Auto,
// Direct, Builtin, or Custom with the name of a pool proxy.
using storage::connections::ProxySelection;
using storage::connections::ProxySelectionKind;

// The text the settings show: "Auto", "No Proxy", "Builtin", or the custom proxy's name.
std::string proxy_selection_label(const ProxySelection& selection);

// ---- Health -----------------------------------------------------------------------------------

struct ProxySuccess {
  std::chrono::nanoseconds latency{0};  // how long the successful probe took
  MonotonicInstant at{};                // when it succeeded
  friend bool operator==(const ProxySuccess&, const ProxySuccess&) = default;
};
BOOST_DESCRIBE_STRUCT(ProxySuccess, (), (latency))

struct ProxyHealth {
  std::vector<MonotonicInstant> failures;  // recent failed probes; older than 600 s dropped
  std::optional<MonotonicInstant> last_failure;
  std::optional<ProxySuccess> last_success;
  bool auth_failed = false;  // the proxy refused its credentials: probes pause

  friend bool operator==(const ProxyHealth&, const ProxyHealth&) = default;
};
BOOST_DESCRIBE_STRUCT(ProxyHealth, (), (last_success, auth_failed))

// Healthy: not auth_failed, at most two failures at or after now - 600 s, and a success less
// than 45 s before now (or after now).
bool is_healthy(const ProxyHealth& health, MonotonicInstant now);
bool is_healthy(const ProxyHealth& health);  // now from monotonic_now()
inline bool is_proxy_usable(const ProxyHealth& health) {
  return is_healthy(health);
}

// ---- The tables -------------------------------------------------------------------------------

// The pool in table order (the order entries were first added); names are unique.
class ProxyTable {
 public:
  const Proxy* find(std::string_view name) const;
  // Replaces the entry of the same name in its place, else appends.
  void upsert(Proxy proxy);
  bool erase(std::string_view name);
  const std::vector<Proxy>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Proxy> entries_;
};

template <class T>
struct Guarded {
  mutable std::mutex mutex;
  T value;
};

class ProxyRouter {
 public:
  ProxyRouter();

  std::shared_ptr<Guarded<ProxyTable>> proxies;
  std::shared_ptr<Guarded<std::unordered_map<ExchangeName, ProxySelection>>> selections;
  std::shared_ptr<Guarded<std::unordered_set<ExchangeName>>> direct_failed;
  std::shared_ptr<Guarded<std::unordered_map<std::string, ProxyHealth>>> health;
  std::shared_ptr<Guarded<std::optional<Proxy>>> dedicated;
};

// ---- Keeping the tables in step ----------------------------------------------------------------

// Replaces the pool. A proxy that is gone, or whose scheme, address or credentials changed,
// loses its health record (which also lifts a probe pause after refused credentials). An entry
// named "__dedicated" is refused (logged, skipped); a repeated name keeps its first place and
// its last value.
void set_proxies(const ProxyRouter& router, std::vector<Proxy> proxies);
// The dedicated proxy (none: unset). A different proxy drops the "__dedicated" record.
void set_dedicated(const ProxyRouter& router, std::optional<Proxy> proxy);
void set_selection(const ProxyRouter& router, ExchangeName exchange, ProxySelection selection);
void set_selections(const ProxyRouter& router,
                    std::unordered_map<ExchangeName, ProxySelection> selections);
// The exchange's selection (Auto when it has none).
ProxySelection selection_of(const ProxyRouter& router, ExchangeName exchange);
// Adds the exchange to direct_failed (nothing when present).
void mark_direct_failed(const ProxyRouter& router, ExchangeName exchange);
bool is_direct_failed(const ProxyRouter& router, ExchangeName exchange);
// A copy of one health record.
std::optional<ProxyHealth> health_of(const ProxyRouter& router, std::string_view name);

// ---- Health writes (the probes) ---------------------------------------------------------------

// Each runs under the health mutex and reads the monotonic clock while holding it.
// Failure: drop failures older than 600 s, append now, set last_failure.
void record_probe_failure(const ProxyRouter& router, std::string_view name);
// Auth failure: set auth_failed, then as a failure.
void record_probe_auth_failure(const ProxyRouter& router, std::string_view name);
// Success: last_success = {latency, now}, failures cleared; the rest left as it is.
void record_probe_success(const ProxyRouter& router, std::string_view name,
                          std::chrono::nanoseconds latency);

// ---- The pool view ----------------------------------------------------------------------------

ProxyConfig to_proxy_config(const Proxy& proxy);
ProxyKind to_proxy_kind(ProxyScheme scheme);

// The dedicated proxy unless its "__dedicated" record exists and is unhealthy.
std::optional<ProxyConfig> dedicated_if_usable(const ProxyRouter& router);
// The pool proxy with a healthy record and the lowest latency; the first met wins a tie.
std::optional<ProxyConfig> best_healthy_proxy(const ProxyRouter& router);
// The pool proxy of exactly that name, health not consulted.
std::optional<ProxyConfig> proxy_by_name(const ProxyRouter& router, std::string_view name);
// The usable dedicated proxy first, then the pool proxies with healthy records by ascending
// latency (equal latencies in table order).
std::vector<ProxyConfig> proxy_pool_snapshot(const ProxyRouter& router);

inline std::optional<ProxyEndpoint> dedicated_endpoint(const ProxyRouter& router) {
  return dedicated_if_usable(router);
}
inline std::optional<ProxyEndpoint> best_pool_endpoint(const ProxyRouter& router) {
  return best_healthy_proxy(router);
}
inline std::optional<ProxyEndpoint> pool_endpoint_by_name(const ProxyRouter& router,
                                                          std::string_view name) {
  return proxy_by_name(router, name);
}

// ---- Resolution -------------------------------------------------------------------------------

// Direct: none. Auto with direct_failed false: none. Auto with direct_failed true, and Builtin:
// the usable dedicated proxy, else the best healthy pool proxy, else none. Custom: when the
// named proxy's record exists and is unhealthy, the best healthy pool proxy, else the usable
// dedicated proxy, else the named proxy; otherwise the named proxy (none when not configured).
std::optional<ProxyConfig> resolve_proxy_selection(const ProxyRouter& router,
                                                   const ProxySelection& selection,
                                                   bool direct_failed);

// The route of an exchange's connections now: none for Alor; otherwise its selection resolved
// with direct_failed = whether the exchange is in direct_failed.
std::optional<ProxyConfig> pick(const ProxyRouter& router, ExchangeName exchange);

}  // namespace vantrell::core::proxy

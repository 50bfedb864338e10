#include "core/proxy/providers.h"

namespace vantrell::core::proxy {

namespace {

std::vector<Route> direct_then_pool(const ProxyRouter& router, bool with_direct) {
  std::vector<Route> out;
  if (with_direct) out.emplace_back(std::nullopt);
  for (ProxyConfig& p : proxy_pool_snapshot(router)) out.emplace_back(std::move(p));
  if (out.empty()) out.emplace_back(std::nullopt);
  return out;
}

std::optional<std::string> route_key(const Route& route) {
  if (!route) return std::nullopt;
  return route->address;
}

}  // namespace

std::vector<ProxyConfig> RouteProvider::candidates() const {
  std::vector<ProxyConfig> out;
  for (Route& route : routes()) {
    if (route) out.push_back(std::move(*route));
  }
  return out;
}

// ---- RouterProxyProvider ----------------------------------------------------------------------

std::vector<Route> RouterProxyProvider::routes() const {
  return direct_then_pool(router_, true);
}

// ---- TimedProxyProvider -----------------------------------------------------------------------

bool TimedProxyProvider::direct_blocked() const {
  const MonotonicInstant now = monotonic_now();
  std::lock_guard lock(mutex_);
  if (!direct_failed_at_) return false;
  if (*direct_failed_at_ > now) return true;
  if (now - *direct_failed_at_ >= window_) {
    direct_failed_at_.reset();
    return false;
  }
  return true;
}

std::optional<ProxyConfig> TimedProxyProvider::current_proxy() {
  const bool blocked = direct_blocked();
  return resolve_proxy_selection(router_, ProxySelection::automatic(), blocked);
}

void TimedProxyProvider::report_failure() {
  const MonotonicInstant now = monotonic_now();
  std::lock_guard lock(mutex_);
  direct_failed_at_ = now;
}

void TimedProxyProvider::report_result(bool success) {
  if (!success) report_failure();
}

void TimedProxyProvider::mark_failed(const Route& route) {
  if (!route) report_failure();
}

std::vector<Route> TimedProxyProvider::routes() const {
  return direct_then_pool(router_, !direct_blocked());
}

// ---- RotatingProxyProvider --------------------------------------------------------------------

Route RotatingProxyProvider::choose() const {
  const MonotonicInstant now = monotonic_now();
  const std::vector<Route> list = direct_then_pool(router_, true);
  std::lock_guard lock(mutex_);
  const Route* oldest = nullptr;
  MonotonicInstant oldest_at{};
  for (const Route& route : list) {
    auto it = failed_at_.find(route_key(route));
    if (it == failed_at_.end()) return route;
    const MonotonicInstant at = it->second;
    if (at <= now && now - at >= kRetryAfter) return route;
    if (oldest == nullptr || at < oldest_at) {
      oldest = &route;
      oldest_at = at;
    }
  }
  return oldest != nullptr ? *oldest : Route{};
}

std::optional<ProxyConfig> RotatingProxyProvider::current_proxy() {
  return choose();
}

void RotatingProxyProvider::report_failure() {
  mark_failed(std::nullopt);
}

void RotatingProxyProvider::report_result(bool success) {
  if (!success) report_failure();
}

void RotatingProxyProvider::mark_failed(const Route& route) {
  const MonotonicInstant now = monotonic_now();
  std::lock_guard lock(mutex_);
  failed_at_[route_key(route)] = now;
}

std::vector<Route> RotatingProxyProvider::routes() const {
  return {choose()};
}

// ---- ExchangeProxyProvider --------------------------------------------------------------------

std::optional<ProxyConfig> ExchangeProxyProvider::current_proxy() {
  return pick(router_, exchange_);
}

RouteChoice ExchangeProxyProvider::route() {
  return pick_route(router_, exchange_);
}

void ExchangeProxyProvider::report_failure() {
  proxy::mark_direct_failed(router_, exchange_);
}

void ExchangeProxyProvider::report_result(bool success) {
  if (!success) report_failure();
}

void ExchangeProxyProvider::mark_failed(const Route& route) {
  if (!route) report_failure();
}

std::vector<Route> ExchangeProxyProvider::routes() const {
  auto route = pick_route(router_, exchange_);
  if (!route) return {};
  return {std::move(*route)};
}

}  // namespace vantrell::core::proxy

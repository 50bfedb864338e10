#pragma once
// Route providers over the router's tables. Every connection holds one (shared by its tasks)
// and asks it for the route before each request or connect:
//
//   ExchangeProxyProvider  the router's choice for one exchange; a direct failure marks the
//                          exchange in the router, for every connection of that exchange
//   TimedProxyProvider     direct, but for a window (300 s or 600 s) after a direct failure
//                          the usable dedicated proxy or the best healthy pool proxy
//   RotatingProxyProvider  direct, then the pool, skipping routes that failed within 60 s
//   RouterProxyProvider    the router itself: always direct; candidates add the pool
//
// They implement the connection library's ProxyProvider (current_proxy, report_failure =
// a direct failure, report_result, candidates = the proxies among the routes) and add the
// route view with the direct road in it: routes() (none = direct; never empty) and
// mark_failed(route). No provider holds its own lock while it reads the router's tables.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/proxy/router.h"

namespace vantrell::core::proxy {

using Route = std::optional<ProxyConfig>;  // none: the direct road

class RouteProvider : public exchange_core::ProxyProvider {
 public:
  // A route failed: none for the direct road.
  virtual void mark_failed(const Route& route) = 0;
  // The routes to try, in order; empty only when a custom proxy is set but gone.
  virtual std::vector<Route> routes() const = 0;

  // A direct attempt failed (the same as report_failure()).
  void report_direct_failure() { report_failure(); }
  void mark_direct_failed() { report_failure(); }
  std::optional<ProxyConfig> current() { return current_proxy(); }
  // The proxies among routes(), in order (the direct road left out).
  std::vector<ProxyConfig> candidates() const override;
};

class RouterProxyProvider final : public RouteProvider {
 public:
  explicit RouterProxyProvider(ProxyRouter router) : router_(std::move(router)) {}
  std::optional<ProxyConfig> current_proxy() override { return std::nullopt; }
  void mark_failed(const Route&) override {}
  std::vector<Route> routes() const override;

 private:
  ProxyRouter router_;
};

class TimedProxyProvider final : public RouteProvider {
 public:
  static constexpr std::chrono::seconds kShortWindow{300};
  static constexpr std::chrono::seconds kLongWindow{600};

  TimedProxyProvider(ProxyRouter router, std::chrono::seconds window)
      : router_(std::move(router)), window_(window) {}

  // Direct, or while the last direct failure is younger than the window (or lies after now)
  // Auto resolved with the direct road failed. A mark as old as the window is cleared.
  std::optional<ProxyConfig> current_proxy() override;
  // Sets the mark to now (a later failure restarts the window).
  void report_failure() override;
  void report_result(bool success) override;
  // With none: report_failure(); a proxy route changes nothing.
  void mark_failed(const Route& route) override;
  // Direct first unless marked, then the pool snapshot; direct alone when that is empty.
  std::vector<Route> routes() const override;

  std::chrono::seconds window() const { return window_; }

 private:
  bool direct_blocked() const;

  ProxyRouter router_;
  std::chrono::seconds window_;
  mutable std::mutex mutex_;
  mutable std::optional<MonotonicInstant> direct_failed_at_;
};
using AutoProxyProvider = TimedProxyProvider;

class RotatingProxyProvider final : public RouteProvider {
 public:
  static constexpr std::chrono::seconds kRetryAfter{60};

  explicit RotatingProxyProvider(ProxyRouter router) : router_(std::move(router)) {}

  // The first of direct + pool snapshot that did not fail within 60 s (a failure time after
  // now counts as recent); when all did, the one that failed longest ago.
  std::optional<ProxyConfig> current_proxy() override;
  void report_failure() override;
  void report_result(bool success) override;
  // Records the failure time of the route's address (none: the direct road).
  void mark_failed(const Route& route) override;
  // One element: current_proxy().
  std::vector<Route> routes() const override;

 private:
  Route choose() const;

  ProxyRouter router_;
  mutable std::mutex mutex_;
  std::map<std::optional<std::string>, MonotonicInstant> failed_at_;
};

class ExchangeProxyProvider final : public RouteProvider {
 public:
  ExchangeProxyProvider(ProxyRouter router, ExchangeName exchange)
      : router_(std::move(router)), exchange_(exchange) {}

  // pick() for the exchange; none also when its custom proxy is gone (route() says so).
  std::optional<ProxyConfig> current_proxy() override;
  // pick_route() for the exchange: ProxyUnavailable when its custom proxy is gone.
  RouteChoice route() override;
  // Marks the exchange's direct road failed in the router (shared by all its providers).
  void report_failure() override;
  void report_result(bool success) override;
  void mark_failed(const Route& route) override;
  // One element: pick_route() for the exchange; none when its custom proxy is gone.
  std::vector<Route> routes() const override;

  ExchangeName exchange() const { return exchange_; }

 private:
  ProxyRouter router_;
  ExchangeName exchange_;
};

}  // namespace vantrell::core::proxy

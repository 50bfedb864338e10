#pragma once
// A runtime, a direct client that trusts the test CA, and a provider whose route a test can
// change and whose failure notices it counts.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include <boost/asio/io_context.hpp>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "tests/support/test_certificates.h"

namespace vantrell::exchange_core::test_rest {

class SwitchableProvider final : public ProxyProvider {
 public:
  std::optional<ProxyConfig> current_proxy() override {
    std::lock_guard lock(mutex_);
    ++asked_;
    return proxy_;
  }
  // A proxy set by name that is gone (set_gone), else current_proxy().
  std::expected<std::optional<ProxyConfig>, ProxyUnavailable> route() override {
    {
      std::lock_guard lock(mutex_);
      if (gone_) return std::unexpected(ProxyUnavailable{*gone_});
    }
    return current_proxy();
  }
  void report_failure() override { failures_.fetch_add(1); }
  void set(std::optional<ProxyConfig> proxy) {
    std::lock_guard lock(mutex_);
    proxy_ = std::move(proxy);
    gone_.reset();
  }
  void set_gone(std::string name) {
    std::lock_guard lock(mutex_);
    gone_ = std::move(name);
  }
  int failures() const { return failures_.load(); }

 private:
  std::mutex mutex_;
  std::optional<ProxyConfig> proxy_;
  std::optional<std::string> gone_;
  int asked_ = 0;
  std::atomic<int> failures_{0};
};

inline HttpClientSettings direct_test_settings() {
  HttpClientSettings s;
  s.use_system_proxy = false;
  s.ca_file = test::test_certificates().ca_file.string();
  s.request_timeout = std::chrono::seconds(10);
  return s;
}

struct RestFixture {
  RestFixture() {
    direct = *HttpClient::create(executor(), direct_test_settings());
    cache = *ProxyClientCache::create(executor(), direct, provider);
  }
  boost::asio::any_io_executor executor() { return rt.io_context().get_executor(); }

  template <class T>
  T run(Awaitable<T> task) {
    auto r = block_on(rt, std::move(task));
    if (!r) std::abort();
    return std::move(*r);
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 2}};
  std::shared_ptr<SwitchableProvider> provider = std::make_shared<SwitchableProvider>();
  HttpClient direct = *HttpClient::create(executor(), direct_test_settings());
  std::shared_ptr<ProxyClientCache> cache;
};

}  // namespace vantrell::exchange_core::test_rest

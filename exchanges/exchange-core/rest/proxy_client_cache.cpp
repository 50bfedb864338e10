#include "exchanges/exchange-core/rest/proxy_client_cache.h"

#include <mutex>

namespace vantrell::exchange_core {

std::string proxy_url(const ProxyConfig& proxy) {
  if (proxy.address.find("://") != std::string::npos) return proxy.address;
  return std::string(proxy.kind == ProxyKind::Http ? "http" : "socks5") + "://" + proxy.address;
}

std::expected<HttpClient, HttpClientError> build_proxied_client(
    const boost::asio::any_io_executor& executor, const HttpClient& direct,
    const std::optional<ProxyConfig>& proxy) {
  if (!proxy) return direct;
  HttpProxy rule;
  rule.url = proxy_url(*proxy);
  rule.credentials = std::make_pair(proxy->username, proxy->password);
  HttpClientSettings settings = HttpClientSettings::for_proxy(std::move(rule));
  settings.ca_file = direct.settings().ca_file;
  auto client = HttpClient::create(executor, std::move(settings));
  if (!client) return std::unexpected(HttpClientError(HttpClientError::Request{client.error()}));
  return std::move(*client);
}

ProxyClientCache::ProxyClientCache(boost::asio::any_io_executor executor, HttpClient direct,
                                   std::shared_ptr<ProxyProvider> provider)
    : executor_(std::move(executor)),
      direct_(direct),
      provider_(std::move(provider)),
      client_(std::move(direct)) {}

std::expected<std::shared_ptr<ProxyClientCache>, HttpClientError> ProxyClientCache::create(
    boost::asio::any_io_executor executor, HttpClient direct,
    std::shared_ptr<ProxyProvider> provider) {
  auto route = provider->route();
  if (!route) return std::unexpected(HttpClientError(std::move(route.error())));
  std::optional<ProxyConfig> proxy = std::move(*route);
  auto client = build_proxied_client(executor, direct, proxy);
  if (!client) return std::unexpected(std::move(client.error()));
  std::shared_ptr<ProxyClientCache> cache(
      new ProxyClientCache(std::move(executor), std::move(direct), std::move(provider)));
  if (proxy) {
    cache->key_ = proxy->address;
    cache->client_ = std::move(*client);
    cache->builds_.fetch_add(1);
  }
  return cache;
}

std::expected<HttpClient, HttpClientError> ProxyClientCache::client_for_current_proxy() {
  // The provider is asked before any lock is taken. A proxy set by name that is gone fails
  // the request: it is never sent directly instead.
  auto route = provider_->route();
  if (!route) return std::unexpected(HttpClientError(std::move(route.error())));
  std::optional<ProxyConfig> proxy = std::move(*route);
  std::optional<std::string_view> key;
  if (proxy) key = proxy->address;
  auto same = [&] { return key_.has_value() == key.has_value() && (!key || *key_ == *key); };
  {
    std::shared_lock lock(mutex_);
    if (same()) return client_;
  }
  std::unique_lock lock(mutex_);
  if (same()) return client_;  // another task rebuilt it in between
  auto built = build_proxied_client(executor_, direct_, proxy);
  if (!built) return std::unexpected(std::move(built.error()));
  if (proxy) builds_.fetch_add(1);
  key_ = key ? std::optional<std::string>(std::string(*key)) : std::nullopt;
  client_ = *built;
  return std::move(*built);
}

std::optional<std::string> ProxyClientCache::cached_key() const {
  std::shared_lock lock(mutex_);
  return key_;
}

}  // namespace vantrell::exchange_core

#include "core/exchanges/common/adapter_client.h"

#include "exchanges/exchange-core/rest/shared_client.h"

namespace vantrell::core::exchanges::common {

std::expected<AdapterClient, ErrorBox> make_adapter_client(
    boost::asio::any_io_executor executor, std::shared_ptr<exchange_core::ProxyProvider> provider,
    const std::optional<exchange_core::HttpClientSettings>& http) {
  if (!provider) provider = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
  std::optional<exchange_core::HttpClient> own;
  if (http) {
    auto made = exchange_core::HttpClient::create(executor, *http);
    if (!made) return std::unexpected(ErrorBox(std::move(made.error())));
    own = std::move(*made);
  }
  const exchange_core::HttpClient direct = own ? *own : exchange_core::shared_http_client();
  auto client = exchange_core::ProxyClientCache::create(executor, direct, provider);
  if (!client) return std::unexpected(ErrorBox(std::move(client.error())));
  return AdapterClient{std::move(provider), std::move(*client)};
}

}  // namespace vantrell::core::exchanges::common

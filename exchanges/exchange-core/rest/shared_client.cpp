#include "exchanges/exchange-core/rest/shared_client.h"

#include <boost/asio/io_context.hpp>

#include <mutex>
#include <optional>

#include "base/async/runtime.h"
#include "base/error/panic.h"

namespace vantrell::exchange_core {

HttpClient shared_http_client() {
  static std::once_flag once;
  static std::optional<HttpClient> client;
  std::call_once(once, [] {
    Runtime* runtime = Runtime::current();
    if (runtime == nullptr) runtime = &Runtime::global();
    auto built = HttpClient::create(runtime->io_context().get_executor(),
                                    HttpClientSettings::shared_direct());
    if (!built) panic("Failed to create HTTP client");
    client.emplace(std::move(*built));
  });
  return *client;
}

}  // namespace vantrell::exchange_core

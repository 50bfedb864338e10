#pragma once
// A ServerTimeProvider over a connector's server-time request: a GET through
// send_json_request, read into the exchange's record, turned into an instant by the
// connector. Failures reach the time sync as the connector's own error (so its text and
// cause chain are the connector's), boxed.
//
//   auto provider = json_time_provider<ServerTime, BitrueError>(
//       cache, *Url::parse(base + "/api/v1/time"),
//       [](const ServerTime& t) { return DateTime::from_timestamp_millis(t.serverTime); });
#include <memory>
#include <optional>
#include <utility>

#include "exchanges/exchange-core/errors/time_sync_error.h"
#include "exchanges/exchange-core/rest/json_request.h"
#include "exchanges/exchange-core/rest/time_sync.h"

namespace vantrell::exchange_core {

template <class Record, class ConnectorError, class ToTime>
class JsonTimeProvider final : public ServerTimeProvider {
 public:
  JsonTimeProvider(std::shared_ptr<ProxyClientCache> cache, Url url, ToTime to_time)
      : cache_(std::move(cache)), url_(std::move(url)), to_time_(std::move(to_time)) {}

  boost::asio::awaitable<std::expected<DateTime, ErrorBox>> server_time() override {
    std::shared_ptr<ProxyClientCache> cache = cache_;
    Url url = url_;
    HttpHeaders headers;
    auto reply = co_await send_json_request<Record>(std::move(cache), HttpMethod::Get,
                                                    std::move(url), std::move(headers));
    if (!reply) co_return std::unexpected(ErrorBox(ConnectorError(std::move(reply.error()))));
    std::optional<DateTime> t = to_time_(*reply);
    if (!t) co_return std::unexpected(ErrorBox(TimeSyncError(TimeSyncError::TimeConversion{})));
    co_return *t;
  }

 private:
  std::shared_ptr<ProxyClientCache> cache_;
  Url url_;
  ToTime to_time_;
};

// `to_time` maps the record to an instant, or none when it is out of range.
template <class Record, class ConnectorError, class ToTime>
std::shared_ptr<ServerTimeProvider> json_time_provider(std::shared_ptr<ProxyClientCache> cache,
                                                       Url url, ToTime to_time) {
  return std::make_shared<JsonTimeProvider<Record, ConnectorError, ToTime>>(
      std::move(cache), std::move(url), std::move(to_time));
}

}  // namespace vantrell::exchange_core

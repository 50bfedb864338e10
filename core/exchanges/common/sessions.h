#pragma once
// Session and subscription bodies that adapters share: promoting the prepared sign-in
// (add_auth), the sign-in fan-out over the stored connections, the registry key of an
// order-book subscription (the book and its streams live in core/account/registry.h) and
// releasing a chart.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/exchanges/api/exchange_api.h"
#include "core/stream/book_subscription.h"

namespace vantrell::core::exchanges::common {

// The one prepared session (prepare_auth validated it; add_auth promotes it). Any Session
// type with an `api_key` text.
template <class Session>
class PreparedAuth {
 public:
  // Keeps `session` as the prepared one, dropping one still waiting.
  void prepare(Session session) {
    std::optional<Session> dropped;
    std::lock_guard lock(mutex_);
    dropped = std::exchange(prepared_, std::optional<Session>(std::move(session)));
  }

  // add_auth: always takes the prepared session out. Fails with "No prepared auth to promote"
  // when there is none, and with "Prepared auth key mismatch: expected {}, got {}" (dropping
  // it) when its key is not `api_key`; otherwise hands it to `install(Session&&)`, which
  // replaces the key's active sessions with it and raises the sessions' changed-flag.
  template <class Install>
  ApiResult<void> promote(std::string_view api_key, Install&& install) {
    std::optional<Session> taken;
    {
      std::lock_guard lock(mutex_);
      taken = std::exchange(prepared_, std::nullopt);
    }
    if (!taken) return std::unexpected(ErrorBox::from_text(std::string(kNoPreparedAuth)));
    if (taken->api_key != api_key) {
      return std::unexpected(
          ErrorBox::from_text(prepared_auth_mismatch_text(taken->api_key, api_key)));
    }
    std::forward<Install>(install)(std::move(*taken));
    return {};
  }

  bool has_prepared() const {
    std::lock_guard lock(mutex_);
    return prepared_.has_value();
  }

  // The key of the prepared session, if one waits.
  std::optional<std::string> prepared_key() const {
    std::lock_guard lock(mutex_);
    if (!prepared_) return std::nullopt;
    return std::string(prepared_->api_key);
  }

 private:
  mutable std::mutex mutex_;
  std::optional<Session> prepared_;
};

// The connections that each start one sign-in: the first record of every API key, in order.
std::vector<Connection> first_connection_per_key(std::vector<Connection> connections);

// The stream registry's key of a subscription.
stream::SubscriptionKey subscription_key(const OrderBookSubscription& subscription);

// unsubscribe_chart: releases the pane slot's chart stream through SharedCharts; a slot
// without a stream is no error.
ApiResult<void> release_chart(const ChartUnsubscribe& chart);

}  // namespace vantrell::core::exchanges::common

#include "core/exchanges/common/sessions.h"

namespace vantrell::core::exchanges::common {

std::vector<Connection> first_connection_per_key(std::vector<Connection> connections) {
  std::vector<Connection> out;
  std::set<std::string> seen;
  for (Connection& c : connections) {
    if (!seen.insert(c.api_key).second) continue;
    out.push_back(std::move(c));
  }
  return out;
}

stream::SubscriptionKey subscription_key(const OrderBookSubscription& subscription) {
  return stream::SubscriptionKey{
      subscription.symbol,
      stream::SubscriberKey{subscription.account_key, subscription.subscriber_id,
                            subscription.subscriber_number}};
}

ApiResult<void> release_chart(const ChartUnsubscribe& chart) {
  if (chart.charts) market::shared_charts_remove(*chart.charts, chart.pane, chart.slot);
  return {};
}

}  // namespace vantrell::core::exchanges::common

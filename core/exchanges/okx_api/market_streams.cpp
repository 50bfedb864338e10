#include "core/exchanges/okx_api/market_streams.h"

#include "base/log/log.h"
#include "core/exchanges/okx_api/adapter.h"

namespace vantrell::core::exchanges::okx_api {

namespace {
constexpr std::string_view kBookTarget = "vantrell_core::exchanges::okx_api::ws";
}

OkxMarketStreams::OkxMarketStreams(MarketType market, MarketClient client,
                                   std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                   account::RegistryHandle registry)
    : market_(market), client_(std::move(client)), proxy_(std::move(proxy)),
      registry_(std::move(registry)) {}

OrderBookSubscriptionHandle OkxMarketStreams::subscribe_order_book(
    const OrderBookSubscription& subscription, const Symbol*, Decimal) {
  VLOG_WARN(kBookTarget, "OKX order book stream not started", kv("symbol", subscription.symbol));
  OrderBookSubscriptionHandle handle;
  handle.shared_cell = std::make_shared<std::atomic<std::uint64_t>>(0);
  return handle;
}

void OkxMarketStreams::unsubscribe_order_book(std::string_view, const stream::SubscriberKey&) {}

market::ChartHandle OkxMarketStreams::subscribe_chart(ChartSubscription subscription, std::string,
                                                      Decimal) {
  market::ChartSession session;
  session.cells = market::ChartCells::create();
  if (!subscription.charts) return market::ChartHandle{session.cells};
  return subscription.charts->add(subscription.pane, subscription.slot, std::move(session));
}

// ---- OkxApi's stream operations ----

OrderBookSubscriptionHandle OkxApi::subscribe_order_book(OrderBookSubscription subscription) {
  auto symbol = find_symbol(subscription.symbol);
  return market_streams_->subscribe_order_book(subscription, symbol ? &*symbol : nullptr,
                                               contract_value(contract_values(), subscription.symbol));
}

void OkxApi::unsubscribe_order_book(std::string_view symbol,
                                    const stream::SubscriberKey& subscriber) {
  market_streams_->unsubscribe_order_book(symbol, subscriber);
}

market::ChartHandle OkxApi::subscribe_chart(ChartSubscription subscription) {
  std::string inst_id = okx_inst_id(subscription.symbol.pair, market_);
  Decimal value = contract_value(contract_values(), subscription.symbol.symbol);
  return market_streams_->subscribe_chart(std::move(subscription), std::move(inst_id), value);
}

ApiResult<void> OkxApi::unsubscribe_chart(const ChartUnsubscribe& chart) {
  return common::release_chart(chart);
}

}  // namespace vantrell::core::exchanges::okx_api

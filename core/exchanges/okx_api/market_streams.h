#pragma once
// OKX's public market streams: the order book (OKX's "books" channel with its sequence ids and
// checksum), the trades into the book's tape, and the chart candles.
#include <memory>
#include <string_view>

#include "core/account/registry.h"
#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/okx_api/market_data.h"

namespace vantrell::exchange_core {
class ProxyProvider;
}

namespace vantrell::core::exchanges::okx_api {

class OkxMarketStreams {
 public:
  OkxMarketStreams(MarketType market, MarketClient client,
                   std::shared_ptr<exchange_core::ProxyProvider> proxy,
                   account::RegistryHandle registry);

  OrderBookSubscriptionHandle subscribe_order_book(const OrderBookSubscription& subscription,
                                                   const Symbol* symbol, Decimal contract_value);
  void unsubscribe_order_book(std::string_view symbol, const stream::SubscriberKey& subscriber);
  market::ChartHandle subscribe_chart(ChartSubscription subscription, std::string inst_id,
                                      Decimal contract_value);

 private:
  MarketType market_;
  MarketClient client_;
  std::shared_ptr<exchange_core::ProxyProvider> proxy_;
  account::RegistryHandle registry_;
};

}  // namespace vantrell::core::exchanges::okx_api

#include "core/exchanges/common/capabilities.h"

namespace vantrell::core::exchanges::common {

using N = ExchangeName;
using M = MarketType;

std::span<const OrderType> supported_order_types_of(const Exchange& e) {
  const bool futures = e.market_type == M::Futures;
  switch (e.name) {
    case N::Binance:
      return futures ? std::span<const OrderType>(kAllOrderTypes) : kStopOrderTypes;
    case N::Hyperliquid:
    case N::Lighter:
    case N::Alor:
      return kStopOrderTypes;
    case N::Aster:
      return kAllOrderTypes;
    case N::Bitget:
    case N::Okx:
    case N::Gate:
    case N::Bybit:
      return futures ? std::span<const OrderType>(kAllOrderTypes) : kStopOrderTypes;
    case N::Mexc:
    case N::BingX:
      return futures ? std::span<const OrderType>(kAllOrderTypes) : kBasicOrderTypes;
    default:
      return kBasicOrderTypes;
  }
}

bool supports_stop_orders_of(const Exchange& e) {
  switch (e.name) {
    case N::Binance:
    case N::Bitget:
    case N::Coinex:
    case N::Okx:
    case N::Gate:
    case N::Bybit:
    case N::Hyperliquid:
    case N::Lighter:
    case N::Aster:
    case N::Xpbee:
    case N::Alor:
      return true;
    case N::Mexc:
    case N::BingX:
      return e.market_type == M::Futures;
    default:
      return false;
  }
}

bool bybit_replaces_on_place(MarketType market, const trading::PlaceOrder& order) {
  if (market != M::Futures) return false;
  if (order.order_type == OrderType::StopMarket) return order.reduce_only;
  return order.order_type == OrderType::TrailingStop;
}

}  // namespace vantrell::core::exchanges::common

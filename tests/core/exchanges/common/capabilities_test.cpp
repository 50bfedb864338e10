#include "core/exchanges/common/capabilities.h"

#include <gtest/gtest.h>

namespace vantrell::core::exchanges::common {
namespace {

using N = ExchangeName;
using M = MarketType;

TEST(AdapterCapabilities, OrderKindsAndStopOrdersPerAdapter) {
  struct Case {
    Exchange exchange;
    std::size_t kinds;
    bool stops;
  };
  const std::vector<Case> cases = {
      {{N::Mexc, M::Spot}, 2, false},
      {{N::Mexc, M::Futures}, 5, true},
      {{N::BingX, M::Spot}, 2, false},
      {{N::BingX, M::Futures}, 5, true},
      {{N::Binance, M::Spot}, 4, true},
      {{N::Binance, M::Futures}, 5, true},
      {{N::Okx, M::Spot}, 4, true},
      {{N::Okx, M::Futures}, 5, true},
      {{N::Aster, M::Spot}, 5, true},
      {{N::Alor, M::Moex}, 4, true},
      {{N::Hyperliquid, M::Futures}, 4, true},
      {{N::Xpbee, M::Forex}, 2, true},
      {{N::Coinex, M::Futures}, 2, true},
      {{N::Kucoin, M::Futures}, 2, false},
      {{N::Blofin, M::Futures}, 2, false},
      {{N::Bitunix, M::Futures}, 2, false},
  };
  for (const auto& c : cases) {
    const auto label = fmt::format("{} {}", c.exchange.name, c.exchange.market_type);
    EXPECT_EQ(supported_order_types_of(c.exchange).size(), c.kinds) << label;
    EXPECT_EQ(supports_stop_orders_of(c.exchange), c.stops) << label;
  }
}

TEST(AdapterCapabilities, BybitReplacesOnPlace) {
  trading::PlaceOrder trailing;
  trailing.order_type = OrderType::TrailingStop;
  trading::PlaceOrder stop;
  stop.order_type = OrderType::StopMarket;
  trading::PlaceOrder reduce_stop = stop;
  reduce_stop.reduce_only = true;
  EXPECT_TRUE(bybit_replaces_on_place(M::Futures, trailing));
  EXPECT_FALSE(bybit_replaces_on_place(M::Futures, stop));
  EXPECT_TRUE(bybit_replaces_on_place(M::Futures, reduce_stop));
  EXPECT_FALSE(bybit_replaces_on_place(M::Spot, trailing));
  EXPECT_FALSE(bybit_replaces_on_place(M::Spot, reduce_stop));
}

}  // namespace
}  // namespace vantrell::core::exchanges::common

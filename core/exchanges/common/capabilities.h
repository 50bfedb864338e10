#pragma once
// What each exchange's adapter answers for its order kinds and stop orders, in one table, so
// that the adapters' own bodies and the GUI's expectations cannot drift apart.
#include <span>

#include "core/exchanges/api/exchange_api.h"

namespace vantrell::core::exchanges::common {

// supported_order_types of the adapter of `exchange`: [Limit, Market] by default; the stop
// kinds for Binance spot, Hyperliquid, Lighter, Alor and the spot side of Bitget, OKX, Gate and
// Bybit; all five for Binance futures, Aster and the futures side of Bitget, OKX, Gate, Bybit,
// MEXC and BingX.
std::span<const OrderType> supported_order_types_of(const Exchange& exchange);

// supports_stop_orders of the adapter of `exchange` (MEXC and BingX: futures only).
bool supports_stop_orders_of(const Exchange& exchange);

// Bybit's replaces_on_place: never on spot; on futures a stop-market order replaces the
// account's protective order when it is reduce-only, and a trailing stop always does.
bool bybit_replaces_on_place(MarketType market, const trading::PlaceOrder& order);

}  // namespace vantrell::core::exchanges::common

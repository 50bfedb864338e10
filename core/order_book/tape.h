#pragma once
// The trade tape: consecutive trades of one side within the grouping interval merge into one
// print with the traded volume and the price range it covered; newest print first.
#include <optional>
#include <vector>

#include "core/order_book/cluster.h"
#include "core/order_book/state.h"

namespace vantrell::core::order_book {

// A trade's tape volume: price × quantity when the tape counts in the quote asset (except
// for symbols counted in whole contracts), else the quantity. None on overflow.
std::optional<Decimal> tape_trade_volume(const OrderBookState& state, const MarketTrade& trade);

// One live trade into the tape.
void tape_add_trade(OrderBookState& state, const MarketTrade& trade);

// A batch of trades ascending by time (fetched over REST or restored from a cache): the last
// 15 minutes of it, and never fewer than its last 30 trades, reach the tape; a batch older
// than prints already shown is merged behind them by time. The cluster state takes the whole
// batch; the returned job (if any) goes to the job runner after the lock is released.
std::optional<ClusterRebuildJob> tape_merge_batch(OrderBookState& state,
                                                  std::vector<MarketTrade> batch);

}  // namespace vantrell::core::order_book

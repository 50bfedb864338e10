#pragma once
// Binance's depth stream in the order book's terms: the stream name, the snapshot limits and
// the sequence rule of each market.
//
// Spot numbers each update by its range [U, u]; an update follows the book when U <= last+1
// and u > last, so the first update after a snapshot may overlap it. Futures updates carry
// `pu`, the previous update's u: they follow when pu equals the book's last id. Their first
// update after a snapshot straddles the snapshot's id and links to nothing the book holds, so
// the futures policy lets that one set the baseline when it straddles the snapshot's id
// (U <= id + 1); one that starts past it is a gap. Stale updates, u <= the snapshot's id, are
// dropped before it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/market/symbol.h"
#include "core/order_book/sequence.h"
#include "exchanges/binance/records/market.h"

namespace vantrell::core::exchanges::binance_api {

inline constexpr std::uint32_t kSpotResyncDepthLimit = 5000;
inline constexpr std::uint32_t kFuturesResyncDepthLimit = 1000;
inline constexpr std::uint32_t kBootstrapDepthLimit = 500;

// "<symbol in lower case>@depth@100ms"
std::string depth_stream_name(std::string_view symbol);
// "<symbol in lower case><suffix>", the name of any Binance market stream.
std::string market_stream_name(std::string_view symbol, std::string_view suffix);

// A depth event: Range (U, u) without `pu`, Linked (U, u, pu) with it. With `buffers`, its
// level lists are spare ones taken from there.
order_book::DepthMessage depth_update_message(
    const ::vantrell::exchanges::binance::records::OrderBookUpdate& update,
    order_book::DepthLevelBuffers* buffers = nullptr);
// A REST snapshot: Single(lastUpdateId), is_snapshot.
order_book::DepthMessage depth_snapshot_message(
    const ::vantrell::exchanges::binance::records::OrderBook& snapshot);

order_book::SyncPolicy depth_sync_policy(market::MarketType market);

}  // namespace vantrell::core::exchanges::binance_api

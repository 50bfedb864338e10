#pragma once
// Bybit's order-book messages in the book's terms: the "orderbook.1000.<SYMBOL>" topic, its
// messages (a snapshot resets the book; a delta carries the next update id, u = last + 1, and
// a gap resyncs from a snapshot) and the REST snapshot of the same numbering.
#include <optional>
#include <string>
#include <string_view>

#include "core/order_book/sequence.h"
#include "exchanges/bybit/records/ws.h"

namespace vantrell::core::exchanges::bybit_api {

namespace records = ::vantrell::exchanges::bybit::records;

inline constexpr std::uint32_t kBookDepth = 1000;
// REST snapshot levels a side: Bybit serves at most 200 on spot and 500 on linear.
inline constexpr std::uint32_t kSpotSnapshotLimit = 200;
inline constexpr std::uint32_t kLinearSnapshotLimit = 500;

// "orderbook.1000.BTCUSDT" (the symbol upper-cased).
std::string order_book_topic(std::string_view symbol);
// A depth message of the book: Single{u}; a snapshot when `snapshot`.
order_book::DepthMessage depth_message(const records::OrderBook& book, bool snapshot);
// The depth message of one public frame, when it is order-book data.
std::optional<order_book::DepthMessage> depth_message(const records::PublicDataExt& data);
order_book::SyncPolicy bybit_sync_policy();

}  // namespace vantrell::core::exchanges::bybit_api

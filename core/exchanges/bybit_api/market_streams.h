#pragma once
// Bybit's public streams of one adapter: per order-book subscription an "Order book" stream
// (the depth topic on the public endpoint, a REST snapshot at connect and after a gap through
// the common resync, WebSocket snapshots reset the book) and a "Trades" stream into the same
// book's tape; both registered in the order-book registry under the subscription's key.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/account/registry.h"
#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/common/depth_resync.h"
#include "core/stream/env.h"
#include "core/stream/retry_policy.h"
#include "exchanges/bybit/rest/http_client.h"

namespace vantrell::exchange_core {
class ProxyProvider;
}

namespace vantrell::core::exchanges::bybit_api {

// Bybit pings are answered at least every 20 s; three missed answers end a connection.
inline constexpr stream::Duration kBookIdleLimit = std::chrono::seconds(60);
inline constexpr stream::Duration kTradesIdleLimit = std::chrono::seconds(180);
inline constexpr stream::Duration kSnapshotCooldown = std::chrono::seconds(1);

// The account's orders merged into every book the stream places (none: no account).
using AccountSnapshotSource = std::function<std::optional<account::AccountSnapshot>()>;
// The REST snapshot of a symbol's book.
using BookSnapshotFetch = std::function<Awaitable<ApiResult<order_book::DepthMessage>>()>;

struct BookStreamContext {
  bool linear = false;
  std::string symbol;
  order_book::OrderBookState book_template;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  BookSnapshotFetch fetch_snapshot;
  AccountSnapshotSource account_snapshot;
  std::shared_ptr<common::FetchGate> snapshot_in_flight = std::make_shared<common::FetchGate>(0);
  std::shared_ptr<std::atomic<std::uint64_t>> shared_cell =
      std::make_shared<std::atomic<std::uint64_t>>(0);
  stream::Duration idle_limit = kBookIdleLimit;
  stream::Duration cooldown = kSnapshotCooldown;
};

class BybitBookStream {
 public:
  BybitBookStream(BookStreamContext context, account::BookControl control);
  Awaitable<stream::ConnectionResult> run_connection(stream::StreamCells cells,
                                                     stream::StreamEnv env);

 private:
  void merge_account_into_live_book();
  BookStreamContext context_;
  account::BookControl control_;
  common::DepthResync resync_;
};

struct TradesStreamContext {
  bool linear = false;
  std::string symbol;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  account::BookControl book;
  stream::Duration idle_limit = kTradesIdleLimit;
};
Awaitable<stream::ConnectionResult> run_trades_connection(TradesStreamContext context,
                                                          stream::StreamCells cells,
                                                          stream::StreamEnv env);

// The REST snapshot fetch of the symbol (200 levels on spot, 500 on linear).
BookSnapshotFetch rest_snapshot_fetch(::vantrell::exchanges::bybit::BybitHttpClient client,
                                      bool linear, std::string symbol);

// subscribe_order_book: the subscription's book in the registry with its two streams (an
// existing subscription answers its book). Without the symbol in the list, or without a
// runtime, the handle holds an empty book and nothing runs.
// `books`: the adapter's registry, which the account code reaches too.
OrderBookSubscriptionHandle subscribe_bybit_book(const OrderBookSubscription& subscription,
                                                 std::shared_ptr<account::OrderBookRegistry> books,
                                                 const Symbol* symbol, bool linear,
                                                 ::vantrell::exchanges::bybit::BybitHttpClient client,
                                                 std::shared_ptr<exchange_core::ProxyProvider> proxy,
                                                 AccountSnapshotSource account,
                                                 stream::StreamEnv env = stream::StreamEnv::system());

}  // namespace vantrell::core::exchanges::bybit_api

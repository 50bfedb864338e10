#pragma once
// OKX's public market streams, each on the shared stream driver:
//
//   "Order book"  one public connection per subscription carrying the "books" channel and the
//                 "trades" channel of the instrument. OKX pushes the book as a snapshot, then
//                 updates that name the previous update (`prevSeqId`) and carry the CRC-32 of
//                 the top 25 levels. An update that does not follow, or whose checksum does
//                 not match the book, is never applied: the channel is subscribed again and
//                 the next snapshot resets the book (nothing after a gap is applied before it).
//                 Every trade of a trades push goes into the live book's tape.
//   "Chart"       the business connection's "candle<bar>" channel, seeded from REST when the
//                 connection is up; every candle of a push is merged.
//
// Swap sizes arrive in contracts and are shown in base units (times the contract value).
// A silent connection ends after 60 s (OKX answers our "ping" every 25 s) and the runner
// reconnects; a refused subscription ends the connection with SubscriptionRefused.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/account/registry.h"
#include "core/account/snapshot.h"
#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/common/depth_stream.h"
#include "core/exchanges/okx_api/market_data.h"
#include "core/market/shared_charts.h"
#include "core/stream/runner.h"

namespace vantrell::exchange_core {
class ProxyProvider;
}

namespace vantrell::core::exchanges::okx_api {

inline constexpr stream::Duration kPublicIdleLimit = std::chrono::seconds(60);

// OKX's book checksum over the levels as OKX wrote them: CRC-32 of the first 25 bids and asks
// interleaved, "bidPx:bidSz:askPx:askSz:...", as a signed 32-bit number.
class OkxChecksumBook {
 public:
  void reset();
  // Applies one side's rows (a size of 0 removes the level); false for a row that does not
  // read.
  bool apply(const std::vector<okx_records::LevelRow>& bids,
             const std::vector<okx_records::LevelRow>& asks);
  std::int32_t checksum() const;

 private:
  // price -> (price text, size text)
  std::map<Decimal, std::pair<std::string, std::string>, std::greater<>> bids_;
  std::map<Decimal, std::pair<std::string, std::string>> asks_;
};

// The order book's message of a book push: sizes times `multiplier`, numbered
// Linked{prevSeqId + 1, seqId, prevSeqId}.
std::expected<order_book::DepthMessage, std::string> depth_message_of(
    const okx_records::BooksData& book, bool is_snapshot, const Decimal& multiplier);

using AccountSnapshotSource = std::function<std::optional<account::AccountSnapshot>()>;

struct BookStreamContext {
  std::string inst_id;
  Decimal multiplier = Decimal(1);
  order_book::OrderBookState book_template;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  AccountSnapshotSource account_snapshot;
  stream::SharedBookCell shared_cell = std::make_shared<std::atomic<std::uint64_t>>(0);
  stream::Duration idle_limit = kPublicIdleLimit;
};

class OrderBookStream {
 public:
  OrderBookStream(BookStreamContext context, account::BookControl control);
  Awaitable<stream::ConnectionResult> run_connection(stream::StreamCells cells,
                                                     stream::StreamEnv env);
  // Snapshots asked for again after a gap or a checksum mismatch.
  std::uint64_t resubscriptions() const { return resubscriptions_->load(); }

 private:
  BookStreamContext context_;
  account::BookControl control_;
  std::shared_ptr<std::atomic<std::uint64_t>> resubscriptions_ =
      std::make_shared<std::atomic<std::uint64_t>>(0);
};

struct ChartStreamContext {
  std::string inst_id;
  Symbol symbol;
  TimeFrame time_frame;
  Decimal multiplier = Decimal(1);
  MarketClient client;
  std::shared_ptr<exchange_core::ProxyProvider> proxy;
  market::ChartCells chart;
  stream::Duration idle_limit = kPublicIdleLimit;
};
Awaitable<stream::ConnectionResult> run_chart_connection(ChartStreamContext context,
                                                         stream::StreamCells cells,
                                                         stream::StreamEnv env);

class OkxMarketStreams {
 public:
  OkxMarketStreams(MarketType market, MarketClient client,
                   std::shared_ptr<exchange_core::ProxyProvider> proxy,
                   account::RegistryHandle registry);

  OrderBookSubscriptionHandle subscribe_order_book(const OrderBookSubscription& subscription,
                                                   const Symbol* symbol, Decimal contract_value,
                                                   AccountSnapshotSource account);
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

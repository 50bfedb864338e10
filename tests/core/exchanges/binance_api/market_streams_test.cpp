// Binance's public streams against the stream simulator: the order book's buffered resync
// (stale diffs dropped, the buffer drained after the snapshot), a gap resynced with one fetch
// per cool-down, the REST bootstrap, trades into the tape, klines and trades into the chart,
// the futures book tickers and the per-symbol best offer, the idle limit and a refused
// subscription.
#include "core/exchanges/binance_api/market_streams.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <boost/asio/this_coro.hpp>
#include <deque>
#include <map>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/log/capture.h"
#include "core/exchanges/binance_api/order_book.h"
#include "core/exchanges/common/sessions.h"
#include "core/order_book/state.h"
#include "core/stream/start.h"
#include "exchanges/binance/rest/endpoints.h"
#include "exchanges/binance/ws/ws.h"
#include "exchanges/exchange-core/http/http_transport.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::binance_api {
// Named (not anonymous): records held in coroutine frames must have external linkage.
namespace market_stream_test {

namespace binance = ::vantrell::exchanges::binance;
namespace records = ::vantrell::exchanges::binance::records;
using namespace std::chrono_literals;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

// A depth fetch the test answers: per limit a queue of snapshots (none: a failure); the
// resync fetches are held back while `open` is false. `calls` counts the fetches started.
struct FakeDepth {
  std::mutex mutex;
  std::map<std::uint32_t, std::deque<std::optional<records::OrderBook>>> answers;
  std::map<std::uint32_t, int> calls;
  std::atomic<bool> open{true};

  void answer(std::uint32_t limit, std::optional<records::OrderBook> book) {
    std::lock_guard lock(mutex);
    answers[limit].push_back(std::move(book));
  }
  int called(std::uint32_t limit) {
    std::lock_guard lock(mutex);
    return calls[limit];
  }
};

Awaitable<ApiResult<records::OrderBook>> fake_depth_body(std::shared_ptr<FakeDepth> fake,
                                                         std::uint32_t limit) {
  for (;;) {
    if (fake->open.load() || limit == kBootstrapDepthLimit) {
      std::lock_guard lock(fake->mutex);
      auto& queue = fake->answers[limit];
      if (!queue.empty()) {
        auto answer = std::move(queue.front());
        queue.pop_front();
        if (!answer) co_return std::unexpected(ErrorBox::from_text("snapshot refused"));
        co_return std::move(*answer);
      }
    }
    co_await vantrell::sleep(5ms);
  }
}

DepthFetch fake_fetch(std::shared_ptr<FakeDepth> fake) {
  return [fake](std::uint32_t limit) {
    {
      std::lock_guard lock(fake->mutex);
      ++fake->calls[limit];
    }
    return fake_depth_body(fake, limit);
  };
}

records::OrderBook snapshot(std::uint64_t id, std::vector<std::pair<std::string, std::string>> bids,
                            std::vector<std::pair<std::string, std::string>> asks) {
  records::OrderBook book;
  book.lastUpdateId = id;
  for (auto& [p, q] : bids) book.bids.push_back({d(p), d(q)});
  for (auto& [p, q] : asks) book.asks.push_back({d(p), d(q)});
  return book;
}

stream::RetryPolicy quick_policy() {
  auto policy = stream::RetryPolicy::standard();
  policy.start_spread = 0ms;
  policy.initial_delay = 50ms;
  policy.jitter_enabled = false;
  return policy;
}

struct BookView {
  stream::StreamStatus status = stream::StreamStatus::Empty;
  bool present = false;
  std::optional<std::uint64_t> last_id;
  std::uint8_t sync_state = 0;
  std::vector<order_book::PriceQty> bids;
  std::vector<order_book::PriceQty> asks;
  std::size_t tape = 0;
};

BookView view(const BookControl& control) {
  BookView v;
  auto slot = control.slot->lock();
  v.status = slot.status();
  if (!slot.value()) return v;
  v.present = true;
  v.last_id = slot.value()->last_update_id;
  v.sync_state = slot.value()->sync_state;
  auto [bids, asks] = order_book::order_book_top_levels(*slot.value());
  v.bids = std::move(bids);
  v.asks = std::move(asks);
  v.tape = slot.value()->tape.size();
  return v;
}

using Levels = std::vector<std::pair<std::string, std::string>>;

class BinanceMarketStream : public ::testing::Test {
 protected:
  BinanceMarketStream()
      : endpoints(
            binance::BinanceEndpoints{.spot_rest = rest.base_url(),
                                      .futures_rest = rest.base_url(),
                                      .spot_stream = sim.base_url(),
                                      .futures_stream = sim.base_url(),
                                      .ws_ca_file = test::test_certificates().ca_file.string()}) {}

  // An order-book stream of `symbol` started on the test runtime.
  std::shared_ptr<OrderBookStream> start_book(MarketType market, std::string symbol,
                                              stream::Duration cooldown) {
    Symbol sym{symbol, {"BTC", "USDT"}, d("0.01"), d("0.001")};
    BookStreamContext context;
    context.market = market;
    context.symbol = symbol;
    context.book_template = *order_book::order_book_new(sym, order_book::OrderBookSettings{});
    context.proxy = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
    context.fetch_depth = fake_fetch(depth);
    context.cooldown = cooldown;
    auto control = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
    auto book = std::make_shared<OrderBookStream>(std::move(context), control);
    stream::StreamKindFns fns;
    fns.stream_type = "Order book";
    fns.run_connection = [book](const stream::StreamCells& cells, const stream::StreamEnv& env) {
      return book->run_connection(cells, env);
    };
    fns.describe = [] { return std::string("book"); };
    handles.push_back(stream::start_stream(stream::make_stream_kind(std::move(fns)), control,
                                           quick_policy(), "Binance", stream::StreamEnv::system(),
                                           &rt));
    return book;
  }

  bool subscribed(std::string_view name) {
    return test::wait_until(
        [&] {
          for (const auto& c : sim.commands()) {
            if (c.find(name) != std::string::npos) return true;
          }
          return false;
        },
        5s);
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BinanceRestSim rest;
  test::BinanceStreamSim sim;
  binance::ScopedBinanceEndpoints endpoints;
  std::shared_ptr<FakeDepth> depth = std::make_shared<FakeDepth>();
  std::vector<stream::StreamHandle<std::optional<order_book::OrderBookState>>> handles;
};

// Spot: the diffs that arrive while the snapshot is fetched are buffered; after the snapshot
// the stale ones (u <= lastUpdateId) are dropped and the rest applied in order.
TEST_F(BinanceMarketStream, ResyncDrainsTheBufferAndDropsStaleDiffs) {
  log::LogCapture logs("vantrell_core=info", log::LogCapture::Scope::Process);
  depth->answer(kBootstrapDepthLimit, std::nullopt);  // the bootstrap fails: nothing early
  depth->open = false;
  auto book = start_book(MarketType::Spot, "BTCUSDT", 1s);
  ASSERT_TRUE(subscribed("\"btcusdt@depth@100ms\""));
  sim.push({test::depth_update_json("BTCUSDT", 95, 100, std::nullopt, {{"10", "9"}}, {}),
            test::agg_trade_json("BTCUSDT", "10", "1", 1'700'000'000'000, false, 1, 1),
            test::depth_update_json("BTCUSDT", 100, 101, std::nullopt, {{"10", "2"}}, {}),
            test::depth_update_json("BTCUSDT", 102, 103, std::nullopt, {}, {{"11", "1"}})});
  ASSERT_TRUE(test::wait_until([&] { return book->updates_handled() == 3; }, 5s));
  EXPECT_FALSE(view(book->control()).last_id.has_value());  // nothing applied before the snapshot

  depth->answer(kSpotResyncDepthLimit, snapshot(100, {{"9", "1"}}, {{"12", "1"}}));
  depth->open = true;
  ASSERT_TRUE(test::wait_until([&] { return view(book->control()).last_id == 103u; }, 5s));
  const BookView v = view(book->control());
  EXPECT_EQ(v.status, stream::StreamStatus::Live);
  EXPECT_EQ(v.sync_state, 0);
  ASSERT_EQ(v.bids.size(), 2u);
  EXPECT_EQ(v.bids[0], (order_book::PriceQty{d("10"), d("2")}));  // 95..100 dropped, 100..101 kept
  EXPECT_EQ(v.bids[1], (order_book::PriceQty{d("9"), d("1")}));
  ASSERT_EQ(v.asks.size(), 2u);
  EXPECT_EQ(v.asks[0], (order_book::PriceQty{d("11"), d("1")}));
  EXPECT_EQ(depth->called(kSpotResyncDepthLimit), 1);

  const auto drained = logs.find("Received snapshot, draining buffer");
  ASSERT_TRUE(drained.has_value());
  EXPECT_EQ(drained->field_text("buffered"), "3");
  EXPECT_TRUE(logs.contains(LogLevel::Warn, "Binance REST OB bootstrap failed"));
}

// Futures: a gap inside the cool-down starts no fetch and applies nothing after it; once the
// cool-down is over one snapshot brings the book back, and the later diffs follow it.
TEST_F(BinanceMarketStream, GapWaitsForTheCooldownThenResyncsOnce) {
  depth->answer(kBootstrapDepthLimit, std::nullopt);
  depth->answer(kFuturesResyncDepthLimit, snapshot(100, {{"9", "1"}}, {{"12", "1"}}));
  auto book = start_book(MarketType::Futures, "BTCUSDT", 400ms);
  ASSERT_TRUE(subscribed("\"btcusdt@depth@100ms\""));
  ASSERT_TRUE(test::wait_until([&] { return view(book->control()).last_id == 100u; }, 5s));

  // In sequence (the first straddles the snapshot's id), then a gap: pu 150 follows nothing.
  sim.push({test::depth_update_json("BTCUSDT", 99, 101, 98, {{"10", "1"}}, {}),
            test::depth_update_json("BTCUSDT", 102, 102, 101, {{"10", "2"}}, {}),
            test::depth_update_json("BTCUSDT", 160, 161, 150, {{"10", "5"}}, {}),
            test::depth_update_json("BTCUSDT", 162, 163, 161, {{"10", "6"}}, {})});
  ASSERT_TRUE(test::wait_until([&] { return book->updates_handled() == 4; }, 5s));
  BookView v = view(book->control());
  EXPECT_EQ(v.last_id, 102u);  // nothing after the gap
  EXPECT_EQ(v.bids[0], (order_book::PriceQty{d("10"), d("2")}));

  depth->answer(kFuturesResyncDepthLimit, snapshot(161, {{"10", "5"}}, {{"12", "1"}}));
  ASSERT_TRUE(test::wait_until([&] { return view(book->control()).last_id == 163u; }, 5s));
  v = view(book->control());
  EXPECT_EQ(v.bids[0],
            (order_book::PriceQty{d("10"), d("6")}));  // 160..161 stale, 162..163 applied
  EXPECT_EQ(v.sync_state, 0);
  // One fetch at connect, one for the gap (the second gap update asked for none).
  EXPECT_EQ(depth->called(kFuturesResyncDepthLimit), 2);
}

// A fetch is never started while the cool-down of the last one runs.
TEST_F(BinanceMarketStream, NoFetchDuringTheCooldown) {
  depth->answer(kBootstrapDepthLimit, std::nullopt);
  depth->answer(kSpotResyncDepthLimit, snapshot(100, {{"9", "1"}}, {{"12", "1"}}));
  auto book = start_book(MarketType::Spot, "BTCUSDT", std::chrono::hours(1));
  ASSERT_TRUE(subscribed("\"btcusdt@depth@100ms\""));
  ASSERT_TRUE(test::wait_until([&] { return view(book->control()).last_id == 100u; }, 5s));
  sim.push({test::depth_update_json("BTCUSDT", 150, 151, std::nullopt, {{"10", "1"}}, {}),
            test::depth_update_json("BTCUSDT", 152, 153, std::nullopt, {{"10", "2"}}, {})});
  ASSERT_TRUE(test::wait_until([&] { return book->updates_handled() == 2; }, 5s));
  EXPECT_EQ(depth->called(kSpotResyncDepthLimit), 1);
  const BookView v = view(book->control());
  EXPECT_EQ(v.last_id, 100u);
  EXPECT_NE(v.sync_state, 0);  // awaiting the snapshot
  EXPECT_GT(book->context().snapshot_in_flight->load(), 0u);
}

// With no stream to connect to, the REST bootstrap puts the book on screen.
TEST_F(BinanceMarketStream, BootstrapFillsAnEmptySlot) {
  log::LogCapture logs("vantrell_core=info", log::LogCapture::Scope::Process);
  binance::BinanceEndpoints unreachable = binance::binance_endpoints();
  unreachable.spot_stream = "ws://127.0.0.1:1";
  binance::ScopedBinanceEndpoints scoped(unreachable);
  depth->answer(kBootstrapDepthLimit, snapshot(42, {{"9", "1"}}, {{"12", "3"}}));
  auto book = start_book(MarketType::Spot, "BTCUSDT", 1s);
  ASSERT_TRUE(test::wait_until([&] { return view(book->control()).last_id == 42u; }, 5s));
  const BookView v = view(book->control());
  ASSERT_EQ(v.asks.size(), 1u);
  EXPECT_EQ(v.asks[0], (order_book::PriceQty{d("12"), d("3")}));
  handles.clear();
  EXPECT_TRUE(logs.contains(LogLevel::Info, "Binance OB bootstrapped from REST"));
}

Awaitable<std::shared_ptr<BinanceMarketStreams>> make_streams(
    MarketType market, std::shared_ptr<account::OrderBookRegistry> books =
                           std::make_shared<account::OrderBookRegistry>()) {
  auto executor = co_await boost::asio::this_coro::executor;
  exchange_core::HttpClientSettings http;
  http.use_system_proxy = false;
  http.ca_file = test::test_certificates().ca_file.string();
  auto direct = exchange_core::HttpClient::create(executor, http);
  auto provider = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
  auto client = exchange_core::ProxyClientCache::create(executor, *direct, provider);
  auto streams =
      std::make_shared<BinanceMarketStreams>(market, *client, provider, std::move(books));
  streams->set_retry_policy(quick_policy());
  co_return streams;
}

// A pane's subscription: the book syncs, aggregated trades reach its tape (a malformed frame
// is skipped); the pane's handle and the registry hold the very book the streams write;
// unsubscribing removes it and stops both streams.
TEST_F(BinanceMarketStream, TradesGoIntoTheLiveBooksTape) {
  auto books = std::make_shared<account::OrderBookRegistry>();
  auto streams = *block_on(rt, make_streams(MarketType::Spot, books));
  streams->set_depth_fetch_factory([this](std::string) { return fake_fetch(depth); });
  depth->answer(kBootstrapDepthLimit, std::nullopt);
  depth->answer(kSpotResyncDepthLimit, snapshot(100, {{"9", "1"}}, {{"12", "1"}}));
  Symbol sym{"BTCUSDT", {"BTC", "USDT"}, d("0.01"), d("0.001")};
  OrderBookSubscription subscription;
  subscription.symbol = "BTCUSDT";
  subscription.subscriber_number = 7;
  auto handle = streams->subscribe_order_book(subscription, &sym, {});
  ASSERT_NE(handle.shared_cell, nullptr);
  auto control = books->find(common::subscription_key(subscription));
  ASSERT_TRUE(control.has_value());
  EXPECT_EQ(control->slot, handle.book.slot);
  ASSERT_TRUE(subscribed("\"btcusdt@aggTrade\""));
  ASSERT_TRUE(subscribed("\"btcusdt@depth@100ms\""));
  ASSERT_TRUE(test::wait_until([&] { return view(*control).last_id == 100u; }, 5s));
  // A frame that reads as no market message is skipped; the connection goes on.
  sim.push({"not json at all",
            test::agg_trade_json("BTCUSDT", "10.5", "2", 1'700'000'000'000, true, 1, 3),
            test::agg_trade_json("BTCUSDT", "10.6", "1", 1'700'000'060'000, false, 4, 4)});
  ASSERT_TRUE(test::wait_until(
      [&] {
        auto slot = control->slot->lock();
        return slot.value()->last_trade_price == d("10.6");
      },
      5s));
  {
    auto slot = control->slot->lock();
    EXPECT_FALSE(slot.value()->tape.empty());
    EXPECT_EQ(slot.value()->shared_handle,
              std::static_pointer_cast<const void>(handle.shared_cell));
  }
  streams->unsubscribe_order_book("BTCUSDT", common::subscription_key(subscription).subscriber);
  EXPECT_FALSE(books->find(common::subscription_key(subscription)).has_value());
}

std::string kline_row(std::int64_t open_ms, std::string_view close) {
  return fmt::format(R"([{},"10","11","9","{}","5",{},"50",3,"1","10","0"])", open_ms, close,
                     open_ms + 59'999);
}

// The chart seeds from REST, seeds again at the first kline, then takes the trades as well.
TEST_F(BinanceMarketStream, KlinesAndTradesGoIntoTheChart) {
  const std::int64_t t0 = 1'700'000'040'000;  // a whole minute
  rest.script("GET", "/api/v3/klines",
              test::CannedResponse{.body = "[" + kline_row(t0 - 60'000, "10") + "," +
                                           kline_row(t0, "10.5") + "]"});
  auto streams = *block_on(rt, make_streams(MarketType::Spot));
  auto charts = std::make_shared<market::SharedCharts>();
  ChartSubscription subscription;
  subscription.symbol = Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.01"), d("0.001")};
  subscription.interval = 1;
  subscription.unit = TimeUnit::Minute;
  subscription.charts = charts;
  auto chart = streams->subscribe_chart(subscription);
  ASSERT_TRUE(subscribed("\"btcusdt@kline_1m\""));
  ASSERT_TRUE(test::wait_until([&] { return rest.requests().size() == 1; }, 5s));
  EXPECT_EQ(test::query_value(rest.requests()[0].query, "interval"), "1m");
  EXPECT_EQ(test::query_value(rest.requests()[0].query, "limit"), "1000");

  sim.push({test::kline_json("BTCUSDT", t0, t0 + 59'999, "10", "12", "9", "11", "6", false)});
  ASSERT_TRUE(subscribed("\"btcusdt@aggTrade\""));
  EXPECT_EQ(rest.requests().size(), 2u);  // seeded again at the first kline
  sim.push({test::agg_trade_json("BTCUSDT", "13", "1", t0 + 1'000, false, 1, 1)});
  ASSERT_TRUE(test::wait_until(
      [&] {
        std::lock_guard lock(chart.cells.data->mutex);
        return chart.cells.data->series && chart.cells.data->series->current.high == d("13");
      },
      5s));
  std::lock_guard lock(chart.cells.data->mutex);
  EXPECT_EQ(chart.cells.data->series->current.close, d("13"));
  EXPECT_EQ(chart.cells.data->series->history.size(), 1u);
}

// Futures book tickers: the position sync subscribes, each quote is taken once.
TEST_F(BinanceMarketStream, BookTickersAreTakenOnce) {
  auto streams = *block_on(rt, make_streams(MarketType::Futures));
  (void)streams->take_book_tickers();  // the first take starts the feed
  auto slot = streams->book_tickers();
  ASSERT_TRUE(test::wait_until(
      [&] {
        std::lock_guard lock(slot->mutex);
        return std::holds_alternative<
            book_ticker::BookTickerConnected<binance::BinanceStreamCommand>>(slot->state);
      },
      5s));
  book_ticker::sync_position_symbols(*slot, {"BTCUSDT"});
  ASSERT_TRUE(subscribed("\"btcusdt@bookTicker\""));
  sim.push({test::book_ticker_json("BTCUSDT", "10", "1", "11", "2")});
  std::optional<book_ticker::BookTickerQuotes> taken;
  ASSERT_TRUE(test::wait_until(
      [&] {
        taken = streams->take_book_tickers();
        return taken && !taken->empty();
      },
      5s));
  EXPECT_EQ(taken->at("BTCUSDT").bid, d("10"));
  EXPECT_EQ(taken->at("BTCUSDT").ask, d("11"));
  auto again = streams->take_book_tickers();
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->empty());
}

// The best offer of one symbol: a spot book ticker has no time, the arrival stands in.
TEST_F(BinanceMarketStream, BestOfferPublishesEveryQuote) {
  auto streams = *block_on(rt, make_streams(MarketType::Spot));
  TickerSubscription subscription;
  subscription.symbols = {"ETHUSDT"};
  subscription.book_tickers = true;
  auto handle = streams->subscribe_tickers(subscription);
  ASSERT_TRUE(subscribed("\"ethusdt@bookTicker\""));
  sim.push({test::agg_trade_json("ETHUSDT", "1", "1", 1, false, 1, 1),
            test::book_ticker_json("ETHUSDT", "10", "1", "11", "2"),
            test::book_ticker_json("ETHUSDT", "10.5", "1", "11", "2")});
  EXPECT_TRUE(test::wait_until([&] { return handle.counter->load() == 2; }, 5s));
}

// Spot serves every stream on "/ws"; futures splits book data ("/public/ws") from trade data
// ("/market/ws").
TEST(BinanceStreamAddress, BookAndTradeDataByMarket) {
  binance::ScopedBinanceEndpoints endpoints(binance::BinanceEndpoints{
      .spot_stream = "wss://spot.example:9443", .futures_stream = "wss://futures.example"});
  using binance::MarketStreamKind;
  EXPECT_EQ(binance::market_stream_url(binance::BinanceMarket::Spot, MarketStreamKind::BookData),
            "wss://spot.example:9443/ws");
  EXPECT_EQ(binance::market_stream_url(binance::BinanceMarket::Spot, MarketStreamKind::TradeData),
            "wss://spot.example:9443/ws");
  EXPECT_EQ(binance::market_stream_url(binance::BinanceMarket::Futures, MarketStreamKind::BookData),
            "wss://futures.example/public/ws");
  EXPECT_EQ(
      binance::market_stream_url(binance::BinanceMarket::Futures, MarketStreamKind::TradeData),
      "wss://futures.example/market/ws");
}

// One trades connection of the spot market, to its end.
TradesStreamContext quiet_trades(stream::Duration idle_limit) {
  TradesStreamContext trades;
  trades.market = MarketType::Spot;
  trades.symbol = "BTCUSDT";
  trades.proxy = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
  trades.book = stream::new_stream_control<std::optional<order_book::OrderBookState>>();
  trades.idle_limit = idle_limit;
  return trades;
}

Awaitable<stream::ConnectionResult> one_trades_connection(TradesStreamContext trades) {
  auto cells = stream::new_stream_control<std::monostate>().cells();
  co_return co_await run_trades_connection(std::move(trades), cells, stream::StreamEnv::system());
}

// A connection that falls silent ends with the idle timeout after Binance's warning.
TEST_F(BinanceMarketStream, SilenceEndsWithTheIdleTimeout) {
  log::LogCapture logs("vantrell_core=warn", log::LogCapture::Scope::Process);
  auto result = *block_on(rt, one_trades_connection(quiet_trades(20ms)));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().to_string(), "WS idle timeout");
  const auto warned = logs.find("Binance WS idle — no frames, reconnecting");
  ASSERT_TRUE(warned.has_value());
  EXPECT_EQ(warned->field_text("idle_secs"), "0");
  EXPECT_EQ(warned->target, "vantrell_core::exchanges::binance_api::ws");
}

// An error answer to a subscription ends the connection as refused, never a quiet connection.
TEST_F(BinanceMarketStream, RefusedSubscriptionEndsTheConnection) {
  test::WsScript refusing;
  const std::string refusal =
      R"({"error":{"code":2,"msg":"Invalid request: too many streams"},"id":null})";
  refusing.rules.push_back(test::reply_when_contains(
      "SUBSCRIBE", {test::WsAction::text(refusal), test::WsAction::wait(2s)}));
  sim.server().set_script(std::move(refusing));
  auto result = *block_on(rt, one_trades_connection(quiet_trades(5s)));
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(result.error().is<stream::SubscriptionRefused>());
  EXPECT_NE(result.error().to_string().find("Invalid request: too many streams"), std::string::npos)
      << result.error().to_string();
}

}  // namespace market_stream_test
}  // namespace vantrell::core::exchanges::binance_api

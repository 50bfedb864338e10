#include <gtest/gtest.h>

#include <atomic>

#include "base/async/async.h"
#include "base/log/capture.h"
#include "core/stream/market_streams.h"
#include "core/stream/tickers.h"
#include "tests/support/wait.h"

namespace vantrell::core::stream {
namespace {

using namespace std::chrono_literals;
using vantrell::test::wait_until;

// A task that runs until aborted and marks when it unwinds.
Awaitable<void> run_until_aborted(std::shared_ptr<std::atomic<bool>> stopped) {
  struct Mark {
    std::shared_ptr<std::atomic<bool>> flag;
    ~Mark() { flag->store(true); }
  } mark{stopped};
  co_await sleep(1h);
}

struct FakeBook {
  int levels = 0;
  SharedBookCell shared_handle;
  bool changed = false;
};
using BookSlot = std::optional<FakeBook>;

class MarketStreamsTest : public ::testing::Test {
 protected:
  struct Pair {
    StreamHandle<BookSlot> book;
    StreamHandle<std::monostate> trades;
    StreamControl<BookSlot> book_cells;
    std::shared_ptr<std::atomic<bool>> book_stopped = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> trades_stopped = std::make_shared<std::atomic<bool>>(false);
  };

  Pair pair() {
    Pair p;
    p.book_cells = new_stream_control<BookSlot>();
    p.book = StreamHandle<BookSlot>(p.book_cells, spawn(rt, run_until_aborted(p.book_stopped)));
    p.trades = StreamHandle<std::monostate>(new_stream_control<std::monostate>(),
                                            spawn(rt, run_until_aborted(p.trades_stopped)));
    return p;
  }

  static SubscriptionKey key(std::string symbol, std::optional<std::string> account,
                             std::uint8_t id, std::uint64_t number = 1) {
    SubscriberId sid{};
    sid[0] = id;
    return SubscriptionKey{std::move(symbol), SubscriberKey{std::move(account), sid, number}};
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 1}};
  MarketStreams<BookSlot> streams;
};

TEST_F(MarketStreamsTest, ARegisteredKeyKeepsItsPairAndStopsTheNewOne) {
  auto first = pair();
  auto second = pair();
  auto first_flags = std::make_pair(first.book_stopped, first.trades_stopped);
  auto cells =
      streams.register_pair(key("BTCUSDT", "k", 1), std::move(first.book), std::move(first.trades));
  EXPECT_EQ(cells.slot, first.book_cells.slot);
  auto again = streams.register_pair(key("BTCUSDT", "k", 1), std::move(second.book),
                                     std::move(second.trades));
  EXPECT_EQ(again.slot, first.book_cells.slot);  // the registered pair answers
  EXPECT_TRUE(
      wait_until([&] { return second.book_stopped->load() && second.trades_stopped->load(); }));
  EXPECT_FALSE(first_flags.first->load());
  EXPECT_FALSE(first_flags.second->load());
  EXPECT_EQ(streams.size(), 1u);
}

TEST_F(MarketStreamsTest, UnsubscribeStopsBookAndTradesOfEverySymbolOfTheSubscriber) {
  std::vector<Pair> pairs;
  const std::vector<SubscriptionKey> keys = {key("BTCUSDT", "k", 1), key("ETHUSDT", "k", 1),
                                             key("BTCUSDT", "k", 2),
                                             key("BTCUSDT", std::nullopt, 1)};
  for (const auto& k : keys) {
    pairs.push_back(pair());
    streams.register_pair(k, std::move(pairs.back().book), std::move(pairs.back().trades));
  }
  EXPECT_EQ(streams.unregister(SubscriberKey{"x", keys[0].subscriber.subscriber_id, 1}), 0u);
  EXPECT_EQ(streams.unregister(keys[0].subscriber), 2u);
  EXPECT_TRUE(wait_until([&] {
    return pairs[0].book_stopped->load() && pairs[0].trades_stopped->load() &&
           pairs[1].book_stopped->load() && pairs[1].trades_stopped->load();
  }));
  EXPECT_FALSE(pairs[2].book_stopped->load());
  EXPECT_FALSE(pairs[3].trades_stopped->load());
  EXPECT_EQ(streams.size(), 2u);
  EXPECT_TRUE(streams.find(keys[2]).has_value());
  EXPECT_FALSE(streams.find(keys[0]).has_value());
}

TEST_F(MarketStreamsTest, AccountUpdatesReachOnlyLiveBooksOfTheAccount) {
  struct Case {
    SubscriptionKey key;
    StreamStatus status;
    bool touched;
  };
  std::vector<Case> cases = {{key("A", "acc", 1), StreamStatus::Live, true},
                             {key("B", "acc", 1), StreamStatus::Stale, false},
                             {key("A", "other", 1), StreamStatus::Live, false},
                             {key("C", std::nullopt, 1), StreamStatus::Live, false}};
  std::vector<StreamControl<BookSlot>> cells;
  for (auto& c : cases) {
    auto p = pair();
    {
      auto slot = p.book_cells.slot->lock();
      slot.value().emplace();
      slot.set_status(c.status);
    }
    cells.push_back(streams.register_pair(c.key, std::move(p.book), std::move(p.trades)));
  }
  streams.for_each_live_book("acc", [](BookSlot& book) { book->levels = 7; });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ((*cells[i].slot->lock())->levels == 7, cases[i].touched) << i;
    EXPECT_EQ(cells[i].updated->load(), cases[i].touched) << i;
  }
}

TEST(StreamSharedBookCell, SharedOnlyWithAPublishedBook) {
  auto control = new_stream_control<BookSlot>();
  FakeBook working;
  auto lone = ensure_shared_stream_handle(control, working);
  EXPECT_EQ(working.shared_handle, lone);
  EXPECT_TRUE(working.changed);
  EXPECT_FALSE(control.updated->load());

  {
    auto slot = control.slot->lock();
    slot.value().emplace();
    slot.set_status(StreamStatus::Live);
  }
  FakeBook a;
  FakeBook b;
  auto first = ensure_shared_stream_handle(control, a);
  EXPECT_TRUE(control.take_updated());
  auto second = ensure_shared_stream_handle(control, b);
  EXPECT_FALSE(control.take_updated());  // created only once
  EXPECT_EQ(first, second);
  EXPECT_NE(first, lone);
  EXPECT_EQ((*control.slot->lock())->shared_handle, first);
  EXPECT_TRUE((*control.slot->lock())->changed);
}

// ---- Tickers ------------------------------------------------------------------------------

BestOffer offer(std::string symbol, int bid) {
  return BestOffer{std::move(symbol), Decimal(bid), Decimal(bid + 1), DateTime()};
}

TEST(StreamBestOffer, FirstEventOfAConnectionPublishesLaterOnesOnlyWhileLive) {
  auto control = new_stream_control<BestOfferSlot>();
  {
    BestOfferPublisher connection(control);
    EXPECT_TRUE(connection.publish(offer("BTCUSDT", 100)));
    EXPECT_EQ(control.status(), StreamStatus::Live);
    EXPECT_TRUE(connection.publish(offer("BTCUSDT", 101)));
    EXPECT_EQ((*control.slot->lock())->bid, Decimal(101));
  }
  // The connection was lost: Stale keeps the last offer until the next connection publishes.
  control.slot->mark_stale();
  control.status_changed->store(false);
  BestOfferPublisher next(control);
  EXPECT_TRUE(next.publish(offer("BTCUSDT", 200)));  // whatever came before it
  EXPECT_EQ(control.status(), StreamStatus::Live);
  EXPECT_TRUE(control.status_changed->load());
  control.slot->mark_stale();
  EXPECT_FALSE(next.publish(offer("BTCUSDT", 300)));
  EXPECT_EQ((*control.slot->lock())->bid, Decimal(200));
}

std::string join(const std::string& op, const std::vector<std::string>& symbols) {
  std::string text = op;
  for (const auto& s : symbols) text += " " + s;
  return text;
}

std::vector<std::string> drain(Receiver<std::string>& rx) {
  std::vector<std::string> out;
  while (auto c = rx.try_recv()) out.push_back(std::move(*c));
  return out;
}

TEST(StreamLiveTickers, StaleStreamResubscribesItsSymbolsOnTheNextConnection) {
  log::LogCapture logs;
  auto control = new_stream_control<LiveTickersSlot<>>();
  TickerCommandBuilder<std::string> sub = [](const auto& s) { return join("sub", s); };
  TickerCommandBuilder<std::string> unsub = [](const auto& s) { return join("unsub", s); };

  EXPECT_FALSE(change_ticker_symbols(control, {"BTC"}));  // Empty: dropped

  auto first = channel<std::string>();
  install_live_tickers(control, first.first, sub, unsub);
  EXPECT_EQ(control.status(), StreamStatus::Live);
  EXPECT_TRUE(change_ticker_symbols(control, {"BTC", "ETH", "SOL"}));
  EXPECT_TRUE(change_ticker_symbols(control, {"BTC", "ETH", "XRP"}));
  EXPECT_EQ(drain(first.second),
            (std::vector<std::string>{"sub BTC ETH SOL", "unsub SOL", "sub XRP"}));
  EXPECT_TRUE(publish_ticker_quote(control, TickerQuote{"BTC", Decimal(1), std::nullopt}));

  // Lost: quotes and symbols kept, a change while Stale only changes the sets.
  control.slot->mark_stale();
  EXPECT_FALSE(publish_ticker_quote(control, TickerQuote{"ETH", Decimal(2), Decimal(3)}));
  first = {};  // the old connection is gone
  logs.clear();

  auto second = channel<std::string>();
  install_live_tickers(control, second.first, sub, unsub);
  EXPECT_EQ(control.status(), StreamStatus::Live);
  EXPECT_EQ(drain(second.second), (std::vector<std::string>{"sub BTC ETH XRP"}));
  {
    auto slot = control.slot->lock();
    EXPECT_TRUE(slot.value()->quotes.empty());
    EXPECT_EQ(slot.value()->symbols, (std::set<std::string>{"BTC", "ETH", "XRP"}));
  }
  const auto subscribed = logs.find("Subscribed to book tickers");
  ASSERT_TRUE(subscribed.has_value());
  EXPECT_EQ(subscribed->target, kTickerDataLogTarget);
  EXPECT_EQ(subscribed->field_text("symbols"), R"(["BTC", "ETH", "XRP"])");
}

TEST(StreamLiveTickers, ClosedChannelStillChangesTheSets) {
  auto control = new_stream_control<LiveTickersSlot<>>();
  auto conn = channel<std::string>();
  install_live_tickers<std::string>(
      control, conn.first, [](const auto& s) { return join("sub", s); },
      [](const auto& s) { return join("unsub", s); });
  conn.second = Receiver<std::string>();  // the connection ended
  EXPECT_TRUE(change_ticker_symbols(control, {"BTC"}));
  EXPECT_EQ(control.slot->lock().value()->symbols, std::set<std::string>{"BTC"});
}

}  // namespace
}  // namespace vantrell::core::stream

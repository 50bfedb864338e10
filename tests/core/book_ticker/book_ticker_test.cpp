#include "core/book_ticker/book_ticker.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "base/log/capture.h"

namespace vantrell::core::book_ticker {
namespace {

struct Command {
  bool subscribe = false;
  std::vector<std::string> symbols;
  friend bool operator==(const Command&, const Command&) = default;
};

Command make_subscribe(std::vector<std::string> symbols) {
  return {true, std::move(symbols)};
}
Command make_unsubscribe(std::vector<std::string> symbols) {
  return {false, std::move(symbols)};
}

Command sub(std::vector<std::string> s) {
  return {true, std::move(s)};
}
Command unsub(std::vector<std::string> s) {
  return {false, std::move(s)};
}

std::vector<Command> drain(Receiver<Command>& rx) {
  std::vector<Command> out;
  while (auto c = rx.try_recv()) out.push_back(std::move(*c));
  return out;
}

std::vector<std::string> sorted(const std::unordered_set<std::string>& set) {
  std::vector<std::string> v(set.begin(), set.end());
  std::sort(v.begin(), v.end());
  return v;
}

BookTickerQuote quote(std::string symbol, const char* bid) {
  return {std::move(symbol), Decimal::parse_or_panic(bid), std::nullopt};
}

struct Subs {
  Subs() {
    auto [tx, r] = channel<Command>();
    rx = std::move(r);
    subs.sender = std::move(tx);
    subs.make_subscribe = make_subscribe;
    subs.make_unsubscribe = make_unsubscribe;
  }
  BookTickerSubscriptions<Command> subs;
  Receiver<Command> rx;
};

TEST(BookTickerSubscribe, SendsOneCommandForTheNewSymbolsOnly) {
  Subs s;
  log::LogCapture logs;
  subscribe_book_tickers(s.subs, {});
  EXPECT_TRUE(drain(s.rx).empty());
  EXPECT_TRUE(logs.events().empty());

  subscribe_book_tickers(s.subs, {"A"});
  subscribe_book_tickers(s.subs, {"A", "B"});
  subscribe_book_tickers(s.subs, {"A", "B"});  // all subscribed: nothing
  EXPECT_EQ(drain(s.rx), (std::vector<Command>{sub({"A"}), sub({"B"})}));
  EXPECT_EQ(sorted(s.subs.subscribed), (std::vector<std::string>{"A", "B"}));
  const auto events = logs.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].level, LogLevel::Info);
  EXPECT_EQ(events[1].target, "vantrell_core::exchanges::types::ticker_data");
  EXPECT_EQ(events[1].message, "Subscribed to book tickers");
  EXPECT_EQ(events[1].field_text("symbols"), "[\"B\"]");
}

TEST(BookTickerSubscribe, ANewSymbolListedTwiceIsSentTwiceAndHeldOnce) {
  Subs s;
  log::LogCapture logs;
  subscribe_book_tickers(s.subs, {"C", "C", "c"});
  EXPECT_EQ(drain(s.rx), (std::vector<Command>{sub({"C", "C", "c"})}));
  EXPECT_EQ(sorted(s.subs.subscribed), (std::vector<std::string>{"C", "c"}));
  EXPECT_EQ(logs.find("Subscribed to book tickers")->field_text("symbols"),
            "[\"C\", \"C\", \"c\"]");
}

TEST(BookTickerSync, UnsubscribesTheUnwantedThenSubscribesTheNew) {
  Subs s;
  subscribe_book_tickers(s.subs, {"A", "B"});
  drain(s.rx);
  s.subs.pending["A"] = quote("A", "1");
  s.subs.pending["B"] = quote("B", "2");
  log::LogCapture logs;
  sync_book_tickers(s.subs, {"B", "C"});
  EXPECT_EQ(drain(s.rx), (std::vector<Command>{unsub({"A"}), sub({"C"})}));
  EXPECT_EQ(logs.messages(), (std::vector<std::string>{"Unsubscribed from book tickers",
                                                       "Subscribed to book tickers"}));
  EXPECT_EQ(logs.find("Unsubscribed from book tickers")->field_text("symbols"), "[\"A\"]");
  EXPECT_FALSE(s.subs.pending.contains("A"));
  EXPECT_TRUE(s.subs.pending.contains("B"));

  logs.clear();
  sync_book_tickers(s.subs, {"C", "B"});  // the current set: nothing
  EXPECT_TRUE(drain(s.rx).empty());
  EXPECT_TRUE(logs.events().empty());

  sync_book_tickers(s.subs, {});
  auto cmds = drain(s.rx);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_FALSE(cmds[0].subscribe);
  std::sort(cmds[0].symbols.begin(), cmds[0].symbols.end());
  EXPECT_EQ(cmds[0].symbols, (std::vector<std::string>{"B", "C"}));
  EXPECT_TRUE(s.subs.subscribed.empty());
  EXPECT_TRUE(s.subs.pending.empty());
}

TEST(BookTickerSync, LetterCaseMakesADifferentSymbol) {
  Subs s;
  subscribe_book_tickers(s.subs, {"btcusdt"});
  drain(s.rx);
  sync_book_tickers(s.subs, {"BTCUSDT"});
  EXPECT_EQ(drain(s.rx), (std::vector<Command>{unsub({"btcusdt"}), sub({"BTCUSDT"})}));
}

class BookTickerSlotTest : public ::testing::Test {
 protected:
  Receiver<Command> connect() {
    auto [tx, rx] = channel<Command>();
    book_ticker_connected(slot, std::move(tx), make_subscribe, make_unsubscribe);
    return std::move(rx);
  }
  BookTickerSlot<Command> slot;
};

TEST_F(BookTickerSlotTest, IdleDropsPositionSyncsAndQuotes) {
  sync_position_symbols(slot, {"A"});
  EXPECT_FALSE(book_ticker_quote(slot, quote("A", "1")));
  EXPECT_FALSE(slot.changed.load());
  auto taken = take_book_tickers(slot);
  ASSERT_TRUE(taken.has_value());
  EXPECT_TRUE(taken->empty());
  book_ticker_disconnected(slot);  // nothing to lose
  EXPECT_TRUE(std::holds_alternative<BookTickerIdle>(slot.state));
  // The symbols come with the first sync after the feed connects.
  auto rx = connect();
  EXPECT_TRUE(drain(rx).empty());
  sync_position_symbols(slot, {"A"});
  EXPECT_EQ(drain(rx), (std::vector<Command>{sub({"A"})}));
}

TEST_F(BookTickerSlotTest, QuotesCollapseToTheNewestAndAreTakenOnce) {
  auto rx = connect();
  RedrawSignal::global().take();
  sync_position_symbols(slot, {"A", "B"});
  EXPECT_TRUE(book_ticker_quote(slot, quote("A", "1")));
  EXPECT_TRUE(book_ticker_quote(slot, quote("A", "2")));
  EXPECT_TRUE(book_ticker_quote(slot, quote("B", "5")));
  EXPECT_TRUE(RedrawSignal::global().take());
  auto taken = take_book_tickers(slot);
  ASSERT_TRUE(taken.has_value());
  ASSERT_EQ(taken->size(), 2u);
  EXPECT_EQ(taken->at("A").bid, Decimal(2));
  taken = take_book_tickers(slot);  // flag clear: an empty map, the lock untouched
  ASSERT_TRUE(taken.has_value());
  EXPECT_TRUE(taken->empty());
}

TEST_F(BookTickerSlotTest, ReconnectRestoresExactlyTheWantedSymbols) {
  auto rx1 = connect();
  sync_position_symbols(slot, {"A"});
  EXPECT_EQ(drain(rx1), (std::vector<Command>{sub({"A"})}));
  book_ticker_quote(slot, quote("A", "1"));

  book_ticker_disconnected(slot);
  rx1.close();  // the old stream is gone
  // Quotes pending at the disconnect are never handed out.
  EXPECT_FALSE(take_book_tickers(slot).has_value());
  auto again = take_book_tickers(slot);
  ASSERT_TRUE(again.has_value());
  EXPECT_TRUE(again->empty());
  EXPECT_FALSE(book_ticker_quote(slot, quote("A", "9")));

  log::LogCapture logs;
  sync_position_symbols(slot, {"B"});  // commands dropped, the set still changes
  EXPECT_TRUE(std::holds_alternative<BookTickerDisconnected<Command>>(slot.state));
  EXPECT_EQ(logs.messages(), (std::vector<std::string>{"Unsubscribed from book tickers",
                                                       "Subscribed to book tickers"}));

  logs.clear();
  auto rx2 = connect();
  EXPECT_EQ(drain(rx2), (std::vector<Command>{sub({"B"})}));
  EXPECT_EQ(logs.messages(), std::vector<std::string>{"Subscribed to book tickers"});
  auto taken = take_book_tickers(slot);
  ASSERT_TRUE(taken.has_value());
  EXPECT_TRUE(taken->empty());  // the pending map starts empty
  EXPECT_TRUE(std::holds_alternative<BookTickerConnected<Command>>(slot.state));
}

TEST_F(BookTickerSlotTest, AConnectionWithoutASeenDisconnectKeepsTheSubscriptions) {
  auto rx1 = connect();
  sync_position_symbols(slot, {"A"});
  drain(rx1);
  auto rx2 = connect();
  EXPECT_EQ(drain(rx2), (std::vector<Command>{sub({"A"})}));
  EXPECT_TRUE(drain(rx1).empty());
}

// The connection ended before its end was seen: a sync still changes the set, and the next
// connection subscribes it.
TEST_F(BookTickerSlotTest, AClosedChannelStillChangesTheSet) {
  auto rx1 = connect();
  rx1 = Receiver<Command>();
  sync_position_symbols(slot, {"A", "B"});
  EXPECT_EQ(sorted(std::get<BookTickerConnected<Command>>(slot.state).subscriptions.subscribed),
            (std::vector<std::string>{"A", "B"}));
  auto rx2 = connect();
  ASSERT_EQ(drain(rx2).size(), 1u);
}

TEST_F(BookTickerSlotTest, EmptyWantedSetKeepsTheFeedConnected) {
  auto rx = connect();
  sync_position_symbols(slot, {"A"});
  sync_position_symbols(slot, {});
  EXPECT_EQ(drain(rx), (std::vector<Command>{sub({"A"}), unsub({"A"})}));
  EXPECT_TRUE(std::holds_alternative<BookTickerConnected<Command>>(slot.state));
}

TEST_F(BookTickerSlotTest, TakeNeverWaitsForABusySlot) {
  auto rx = connect();
  sync_position_symbols(slot, {"A"});
  book_ticker_quote(slot, quote("A", "1"));
  std::latch locked(1);
  std::latch release(1);
  std::thread holder([&] {
    std::lock_guard lock(slot.mutex);
    locked.count_down();
    release.wait();
  });
  locked.wait();
  auto busy = take_book_tickers(slot);
  release.count_down();
  holder.join();
  ASSERT_TRUE(busy.has_value());
  EXPECT_TRUE(busy->empty());
  EXPECT_TRUE(slot.changed.load());  // the next tick tries again
  auto taken = take_book_tickers(slot);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->size(), 1u);
}

}  // namespace
}  // namespace vantrell::core::book_ticker

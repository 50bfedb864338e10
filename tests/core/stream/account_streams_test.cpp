#include <gtest/gtest.h>

#include <atomic>

#include "base/async/async.h"
#include "base/log/capture.h"
#include "core/stream/account_streams.h"
#include "core/stream/recent_events.h"
#include "tests/core/stream/stream_test_support.h"

namespace vantrell::core::stream {
namespace {

using namespace std::chrono_literals;
using log::LogCapture;
using market::Exchange;
using market::ExchangeName;
using market::MarketType;
using test::SoundLog;
using test::VirtualStreamClock;
using vantrell::test::wait_until;

TEST(StreamDescription, KeysAreShortenedByCharacters) {
  struct Case {
    std::string key;
    std::string abbreviated;
    std::string log_safe;
  };
  const std::vector<Case> cases = {
      {"0123456789", "0123456789", "0123..."},
      {"0123456789a", "0123...789a", "0123..."},
      {"abc", "abc", "..."},
      {"ключ-ключ-ключ", "ключ...ключ", "ключ..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(abbreviate_key(c.key), c.abbreviated) << c.key;
    EXPECT_EQ(log_safe_key(c.key), c.log_safe) << c.key;
  }
}

TEST(StreamDescription, AccountAndMarketTexts) {
  const Exchange spot{ExchangeName::Binance, MarketType::Spot};
  const ProxySource direct = [] { return std::optional<ProxyEndpoint>(); };
  const ProxySource socks = [] {
    return std::optional<ProxyEndpoint>(ProxyEndpoint{ProxyKind::Socks5, "10.0.0.1:1080"});
  };
  EXPECT_EQ(describe_account_connection(spot, "AAAABBBBCCCCDDDD", direct),
            "Binance Spot, API: AAAA...DDDD");
  EXPECT_EQ(describe_account_connection(spot, "AAAABBBBCCCCDDDD", socks),
            "Binance Spot, API: AAAA...DDDD, proxy: 10.0.0.1:1080");
  EXPECT_EQ(describe_account_connection_for_log(spot, "AAAABBBBCCCCDDDD", {}),
            "Binance Spot, API: AAAA...");
  EXPECT_EQ(stream_context_symbol_proxy("BTCUSDT", direct), (SpanFields{{"symbol", "BTCUSDT"}}));
  EXPECT_EQ(stream_context_symbol_proxy("BTCUSDT", socks),
            (SpanFields{{"symbol", "BTCUSDT"}, {"proxy", "SOCKS5 10.0.0.1:1080"}}));
  EXPECT_TRUE(proxy_context_fields(direct).empty());
  EXPECT_EQ(exchange_text(Exchange{ExchangeName::Kucoin, MarketType::Futures}), "Kucoin Futures");
}

// An account session as an adapter might keep it.
struct Session {
  std::string api_key;
  AccountStreamHandles<int, std::monostate> streams;
};

// A connection that comes up and then waits for the test to end it with an error.
struct Switch {
  std::mutex mutex;
  std::vector<OneshotSender<int>> drops;
  std::atomic<int> connects{0};

  void drop_all() {
    std::vector<OneshotSender<int>> pending;
    {
      std::lock_guard lock(mutex);
      pending.swap(drops);
    }
    for (auto& tx : pending) (void)tx.send(0);
  }
};

template <class T>
Awaitable<ConnectionResult> live_until_dropped(std::shared_ptr<Switch> sw,
                                               StreamControl<T> control) {
  auto pair = oneshot<int>();
  {
    std::lock_guard lock(sw->mutex);
    sw->drops.push_back(std::move(pair.first));
  }
  set_stream_status(control.cells(), StreamStatus::Live);
  ++sw->connects;
  auto dropped = co_await pair.second.recv();
  (void)dropped;
  co_return std::unexpected(ErrorBox::from_text("Connection closed"));
}

class AccountStreamsTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_recent_stream_events(); }

  Session sign_in(std::string key, std::shared_ptr<Switch> user, std::shared_ptr<Switch> orders) {
    AccountStreamsStart<int, std::monostate> start{
        .api_key = key,
        .exchange = Exchange{ExchangeName::Binance, MarketType::Futures},
        .proxy = {},
        .user_data_connection = [user](const StreamControl<int>& c,
                                       const StreamEnv&) { return live_until_dropped(user, c); },
        .order_command_connection = [orders](
                                        const StreamControl<std::monostate>& c,
                                        const StreamEnv&) { return live_until_dropped(orders, c); },
    };
    start.policy.start_spread = 0s;
    start.env = StreamEnv{clock, std::make_shared<SeededRandom>(5), sounds.player()};
    start.runtime = &rt;
    return Session{std::move(key), start_account_streams(std::move(start))};
  }

  LogCapture logs{"trace", LogCapture::Scope::Process};
  SoundLog sounds;
  std::shared_ptr<VirtualStreamClock> clock =
      std::make_shared<VirtualStreamClock>(VirtualStreamClock::Mode::Manual);
  Runtime rt{RuntimeOptions{.worker_threads = 2, .blocking_threads = 1}};
};

TEST_F(AccountStreamsTest, ConnectionStatesAndAuthChanges) {
  auto user = std::make_shared<Switch>();
  auto orders = std::make_shared<Switch>();
  AccountSessions<Session> sessions;
  sessions.add(sign_in("AAAABBBBCCCCDDDD", user, orders));
  ASSERT_TRUE(wait_until([&] { return user->connects == 1 && orders->connects == 1; }));
  EXPECT_EQ(sessions.api_keys(), std::vector<std::string>{"AAAABBBBCCCCDDDD"});
  EXPECT_EQ(sessions.connection_states(),
            (std::vector<std::pair<std::string, bool>>{{"AAAABBBBCCCCDDDD", true}}));
  EXPECT_TRUE(sessions.take_auth_changes());
  EXPECT_FALSE(sessions.take_auth_changes());

  // The order-command stream is lost: not connected, one change, the loss announced.
  orders->drop_all();
  ASSERT_TRUE(wait_until([&] { return logs.find("Reconnecting after delay").has_value(); }));
  EXPECT_EQ(sessions.connection_states(),
            (std::vector<std::pair<std::string, bool>>{{"AAAABBBBCCCCDDDD", false}}));
  EXPECT_TRUE(sessions.take_auth_changes());
  EXPECT_FALSE(sessions.take_auth_changes());
  auto events = recent_stream_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].title, "Binance Futures, API: AAAA...DDDD — disconnected");
  EXPECT_EQ(events[0].body, "Order commands stream lost");
  EXPECT_EQ(events[0].kind, kStreamEventLost);

  // The span shows only a prefix of the key.
  const auto failed = logs.find("Connection failed");
  ASSERT_TRUE(failed.has_value());
  ASSERT_FALSE(failed->spans.empty());
  bool found = false;
  for (const auto& f : failed->spans.back().fields) {
    if (f.name == "exchange") {
      found = true;
      EXPECT_EQ(field_plain_text(f.value), "Binance Futures, API: AAAA...");
    }
  }
  EXPECT_TRUE(found);

  // Back up after the back-off: restored, connected again.
  clock->advance(2s);
  ASSERT_TRUE(wait_until([&] { return orders->connects == 2; }));
  events = recent_stream_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].title, "Binance Futures, API: AAAA...DDDD — reconnected");
  EXPECT_EQ(events[0].body, "Order commands stream restored");
  EXPECT_EQ(sessions.connection_states()[0].second, true);
  EXPECT_EQ(sounds.taken(),
            (std::vector<StreamSound>{StreamSound::WsDisconnected, StreamSound::WsReconnected}));
}

TEST_F(AccountStreamsTest, RemovingAnAccountMarksStaleStopsBothAndRecordsNothing) {
  auto user = std::make_shared<Switch>();
  auto orders = std::make_shared<Switch>();
  AccountSessions<Session> sessions;
  sessions.add(sign_in("key-one-xxxxxxxx", user, orders));
  sessions.add(sign_in("key-two-xxxxxxxx", std::make_shared<Switch>(), std::make_shared<Switch>()));
  ASSERT_TRUE(wait_until([&] { return user->connects == 1 && orders->connects == 1; }));
  StreamControl<int> user_cells;
  ASSERT_TRUE(sessions.with_session(
      "key-one-xxxxxxxx", [&](const Session& s) { user_cells = s.streams.user_data.control(); }));
  (void)sessions.take_auth_changes();
  user_cells.updated->store(false);

  EXPECT_TRUE(sessions.remove("key-one-xxxxxxxx"));
  EXPECT_FALSE(sessions.remove("key-one-xxxxxxxx"));
  EXPECT_EQ(sessions.api_keys(), std::vector<std::string>{"key-two-xxxxxxxx"});
  EXPECT_EQ(user_cells.status(), StreamStatus::Stale);
  EXPECT_TRUE(user_cells.updated->load());
  EXPECT_TRUE(sessions.take_auth_changes());
  ASSERT_TRUE(wait_until([&] { return rt.live_tasks() == 2; }));  // the other account's pair
  EXPECT_TRUE(recent_stream_events().empty());
  EXPECT_TRUE(sounds.taken().empty());
  EXPECT_FALSE(logs.find("Connection failed").has_value());
}

TEST(StreamPendingEvents, TakesOnlyWhenTheFlagWasSet) {
  PendingEvents<std::string> pending;
  EXPECT_TRUE(pending.take().empty());
  pending.push("a");
  pending.push("b");
  EXPECT_EQ(pending.take(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(pending.take().empty());
}

}  // namespace
}  // namespace vantrell::core::stream

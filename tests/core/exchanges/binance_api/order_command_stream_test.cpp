// The order-command connection against the simulated WebSocket API: orders leave signed over
// the live connection, replies confirm or reject them, and a silent server ends the
// connection so that later orders are reported as not sent.
#include "core/exchanges/binance_api/order_command_stream.h"

#include <gtest/gtest.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "core/stream/retry_policy.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "tests/core/stream/stream_test_support.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/books.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

namespace binance = ::vantrell::exchanges::binance;
using namespace std::chrono_literals;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

class BinanceOrderCommands : public ::testing::Test {
 protected:
  BinanceOrderCommands() {
    placed = test::place_book(*handle.registry, "BTCUSDT", std::string(test::kSimApiKey));
    auto a = std::make_shared<binance::BinanceAuth>();
    a->api_key = std::string(test::kSimApiKey);
    a->api_secret = std::string(test::kSimApiSecret);
    a->proxy = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
    auth = a;
  }

  TaskHandle<stream::ConnectionResult> connect(stream::Duration idle = 60s,
                                               stream::StreamEnv env = stream::StreamEnv::system()) {
    auto body = run_order_command_connection(channel, api.url("/ws-api/v3"), auth, env, idle);
    return spawn(rt, std::move(body));
  }
  std::vector<std::string> take_messages() {
    std::vector<std::string> out;
    for (const auto& e : events->take()) out.push_back(e.message);
    return out;
  }
  std::vector<std::string> unconfirmed_ids() {
    auto slot = placed.slot->lock();
    std::vector<std::string> out;
    for (const auto& u : slot.value()->unconfirmed) out.push_back(u.order.order_id);
    return out;
  }
  trading::PlaceOrder limit() {
    trading::PlaceOrder o;
    o.pair = {"BTC", "USDT"};
    o.price = d("100");
    o.qty = d("1");
    o.market_type = market::MarketType::Spot;
    return o;
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BinanceWsApiSim api;
  account::RegistryHandle handle;
  account::BookControl placed;
  std::shared_ptr<common::PendingAccountEvents> events =
      std::make_shared<common::PendingAccountEvents>();
  std::shared_ptr<OrderChannel> channel = std::make_shared<OrderChannel>(
      common::UnconfirmedOrders(handle, std::string(test::kSimApiKey), events));
  std::shared_ptr<const binance::BinanceAuth> auth;
};

TEST_F(BinanceOrderCommands, PlacedOrderIsSignedConfirmedAndRenamed) {
  auto task = connect();
  ASSERT_TRUE(test::wait_until([&] { return channel->connected(); }, 5s));
  const std::string id = channel->place(limit());
  ASSERT_TRUE(test::wait_until(
      [&] {
        auto ids = unconfirmed_ids();
        return ids.size() == 1 && ids[0] != id;
      },
      5s));
  bool signed_ok = false;
  for (const auto& r : api.requests()) {
    if (r.method == "order.place") {
      EXPECT_EQ(r.id, id);
      signed_ok = r.signature_valid;
    }
  }
  EXPECT_TRUE(signed_ok);
  EXPECT_TRUE(events->take().empty());

  api.fail_next("order.place", -2010, "Account has insufficient balance for requested action.");
  channel->place(limit());
  ASSERT_TRUE(test::wait_until([&] { return unconfirmed_ids().size() == 1; }, 5s));
  std::vector<AccountEvent> got;
  ASSERT_TRUE(test::wait_until(
      [&] {
        auto more = events->take();
        got.insert(got.end(), more.begin(), more.end());
        return !got.empty();
      },
      5s));
  EXPECT_EQ(got[0].message,
            "Binance Error: -2010. Msg: Account has insufficient balance for requested action.");
}

TEST_F(BinanceOrderCommands, SilentServerEndsTheConnectionAndOrdersAreNotLost) {
  auto task = connect(300ms);
  ASSERT_TRUE(test::wait_until([&] { return channel->connected(); }, 5s));
  api.go_silent();
  auto result = block_on(rt, task.join());
  ASSERT_TRUE(result && result->has_value());
  const stream::ConnectionResult& ended = **result;
  ASSERT_FALSE(ended.has_value());
  EXPECT_EQ(ended.error().to_string(), "WS idle timeout");
  EXPECT_FALSE(channel->connected());
  channel->place(limit());
  EXPECT_EQ(events->take().at(0).message,
            "Binance: order channel is not connected, the order was not sent");
}

TEST_F(BinanceOrderCommands, AnswersLostWithTheConnectionAreSettled) {
  {
    auto slot = placed.slot->lock();
    slot.value()->orders.push_back(account::AccountOrder{.order_id = "55", .symbol = "BTCUSDT"});
  }
  auto task = connect(300ms);
  ASSERT_TRUE(test::wait_until([&] { return channel->connected(); }, 5s));
  api.withhold("order.place");
  api.withhold("order.cancel");
  channel->place(limit());
  auto close = limit();
  close.order_type = trading::OrderType::Market;
  close.side = trading::Side::Sell;
  close.price.reset();
  channel->reverse(close, close);
  channel->cancel("BTCUSDT", {"55"});
  ASSERT_TRUE(test::wait_until(
      [&] {
        std::size_t sent = 0;
        for (const auto& r : api.requests())
          sent += r.method == "order.place" || r.method == "order.cancel";
        return sent == 3;
      },
      5s));
  EXPECT_EQ(channel->reversals_waiting(), 1u);
  EXPECT_EQ(channel->orders().cancels_in_flight(), 1u);

  api.go_silent();
  auto result = block_on(rt, task.join());
  ASSERT_TRUE(result && result->has_value());
  EXPECT_FALSE(channel->connected());
  // Both placements may stand at the exchange: unknown, not failed; the reversal stops.
  std::vector<std::string> messages;
  for (const auto& e : events->take()) messages.push_back(e.message);
  const std::string unknown = common::order_outcome_unknown_text("Binance");
  EXPECT_EQ(messages,
            (std::vector<std::string>{unknown, unknown, std::string(kReversalUnanswered)}));
  EXPECT_EQ(channel->reversals_waiting(), 0u);
  EXPECT_EQ(channel->orders().cancels_in_flight(), 0u);
  auto slot = placed.slot->lock();
  for (const auto& u : slot.value()->unconfirmed) {
    EXPECT_NE(u.kind, order_book::UnconfirmedKind::Cancel) << "order 55 stays hidden";
  }
}

// A hedge-mode account: orders name their position side, which the exchange requires there;
// before the account data has told the mode, an order is refused as Binance refuses it.
TEST_F(BinanceOrderCommands, HedgeModeOrdersNameTheirPositionSide) {
  test::BinanceWsApiSim hedge_api(test::BinanceWsApiSim::Options{.hedge_mode = true});
  auto body = run_order_command_connection(channel, hedge_api.url("/ws-fapi/v1"), auth,
                                           stream::StreamEnv::system(), 60s);
  auto task = spawn(rt, std::move(body));
  ASSERT_TRUE(test::wait_until([&] { return channel->connected(); }, 5s));
  auto close_long = limit();
  close_long.market_type = market::MarketType::Futures;
  close_long.side = trading::Side::Sell;
  close_long.reduce_only = true;

  channel->place(close_long);
  std::vector<std::string> got;
  ASSERT_TRUE(test::wait_until(
      [&] {
        for (auto& m : take_messages()) got.push_back(std::move(m));
        return !got.empty();
      },
      5s));
  EXPECT_EQ(got[0], "Binance Error: -4061. Msg: Order's position side does not match user's "
                    "setting.");

  channel->set_hedge_mode(true);
  const std::size_t before = hedge_api.requests().size();
  channel->place(close_long);
  ASSERT_TRUE(hedge_api.wait_for_requests(before + 1));
  ASSERT_TRUE(test::wait_until([&] { return unconfirmed_ids().size() == 1; }, 5s));
  ASSERT_TRUE(test::wait_until([&] { return unconfirmed_ids()[0].size() < 36; }, 5s));  // renamed
  EXPECT_TRUE(take_messages().empty());
  const std::string sent = hedge_api.requests().back().text;
  EXPECT_NE(sent.find("\"positionSide\":\"LONG\""), std::string::npos) << sent;
  EXPECT_EQ(sent.find("reduceOnly"), std::string::npos) << sent;
}

// An order whose answer does not come while the connection stays up is unknown after the
// deadline and is asked for: the exchange has it (the answer was lost) or does not (the
// request was lost), and the query's answer settles the record either way.
TEST_F(BinanceOrderCommands, UnansweredOrderIsUnknownAfterTheDeadlineAndResolvedByAQuery) {
  using Clock = stream::test::VirtualStreamClock;
  auto clock = std::make_shared<Clock>(Clock::Mode::Manual);
  stream::StreamEnv env{clock, std::make_shared<stream::SeededRandom>(3), [](stream::StreamSound) {}};
  auto task = connect(60s, env);
  ASSERT_TRUE(test::wait_until([&] { return channel->connected() && clock->parked() == 2; }, 5s));

  struct Case {
    const char* what;
    bool reaches_exchange;
    std::vector<std::string> messages;
    std::size_t records_left;
  };
  const std::string unknown = common::order_outcome_unknown_text("Binance");
  const Case cases[] = {
      {"answer lost: the exchange has it", true, {unknown}, 1},
      {"request lost: never placed", false, {unknown, std::string(kOrderNotPlaced)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto slot = placed.slot->lock();
      slot.value()->unconfirmed.clear();
    }
    if (c.reaches_exchange) {
      api.withhold("order.place");
    } else {
      api.lose("order.place");
    }
    const std::size_t before = api.requests().size();
    const std::string id = channel->place(limit());
    ASSERT_TRUE(api.wait_for_requests(before + 1));
    clock->advance(4s);  // not yet past the deadline
    ASSERT_TRUE(test::wait_until([&] { return clock->parked() == 2; }, 5s));
    EXPECT_TRUE(take_messages().empty());
    clock->advance(1s);

    std::vector<std::string> got;
    ASSERT_TRUE(test::wait_until(
        [&] {
          for (auto& m : take_messages()) got.push_back(std::move(m));
          return got.size() == c.messages.size();
        },
        5s));
    EXPECT_EQ(got, c.messages);
    ASSERT_TRUE(test::wait_until(
        [&] { return api.requests().back().method == "order.status"; }, 5s));
    const auto requests = api.requests();
    EXPECT_TRUE(requests.back().signature_valid);
    EXPECT_NE(requests.back().text.find("\"origClientOrderId\":\"" + id + "\""),
              std::string::npos);
    ASSERT_TRUE(test::wait_until(
        [&] {
          auto ids = unconfirmed_ids();
          // Found: the record takes the exchange's id; not found: the record goes.
          return ids.size() == c.records_left && (ids.empty() || ids[0] != id);
        },
        5s));
  }
}

// A cancel without an answer by the deadline is not done: the order shows again and the user
// is told; the account data says later whether it is gone.
TEST_F(BinanceOrderCommands, UnansweredCancelShowsTheOrderAgainAfterTheDeadline) {
  using Clock = stream::test::VirtualStreamClock;
  auto clock = std::make_shared<Clock>(Clock::Mode::Manual);
  stream::StreamEnv env{clock, std::make_shared<stream::SeededRandom>(5), [](stream::StreamSound) {}};
  {
    auto slot = placed.slot->lock();
    slot.value()->orders.push_back(account::AccountOrder{.order_id = "55", .symbol = "BTCUSDT"});
  }
  auto task = connect(60s, env);
  ASSERT_TRUE(test::wait_until([&] { return channel->connected() && clock->parked() == 2; }, 5s));
  api.withhold("order.cancel");
  auto hidden = [&] {
    auto slot = placed.slot->lock();
    for (const auto& u : slot.value()->unconfirmed) {
      if (u.kind == order_book::UnconfirmedKind::Cancel) return true;
    }
    return false;
  };
  channel->cancel("BTCUSDT", {"55"});
  ASSERT_TRUE(api.wait_for_requests(1));
  EXPECT_TRUE(hidden());
  clock->advance(4s);
  ASSERT_TRUE(test::wait_until([&] { return clock->parked() == 2; }, 5s));
  EXPECT_TRUE(hidden());
  EXPECT_TRUE(take_messages().empty());
  clock->advance(1s);
  std::vector<std::string> got;
  ASSERT_TRUE(test::wait_until(
      [&] {
        for (auto& m : take_messages()) got.push_back(std::move(m));
        return !got.empty();
      },
      5s));
  EXPECT_EQ(got, std::vector<std::string>{std::string(kCancelUnanswered)});
  EXPECT_FALSE(hidden());
  EXPECT_EQ(channel->orders().cancels_in_flight(), 0u);
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api

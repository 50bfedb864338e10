// The order-command connection against the simulated WebSocket API: orders leave signed over
// the live connection, replies confirm or reject them, and a silent server ends the
// connection so that later orders are reported as not sent.
#include "core/exchanges/binance_api/order_command_stream.h"

#include <gtest/gtest.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "tests/support/binance/binance_sim.h"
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
    account::BookEntry entry;
    entry.slot->state.emplace();
    entry.slot->state->symbol.symbol = "BTCUSDT";
    entry.slot->state->symbol.pair = {"BTC", "USDT"};
    slot = entry.slot;
    handle.registry->entries[account::BookKey{"BTCUSDT", std::string(test::kSimApiKey)}] = entry;
    auto a = std::make_shared<binance::BinanceAuth>();
    a->api_key = std::string(test::kSimApiKey);
    a->api_secret = std::string(test::kSimApiSecret);
    a->proxy = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
    auth = a;
  }

  TaskHandle<stream::ConnectionResult> connect(stream::Duration idle = 60s) {
    auto body = run_order_command_connection(channel, api.url("/ws-api/v3"), auth,
                                             stream::StreamEnv::system(), idle);
    return spawn(rt, std::move(body));
  }
  std::vector<std::string> unconfirmed_ids() {
    std::lock_guard lock(slot->mutex);
    std::vector<std::string> out;
    for (const auto& u : slot->state->unconfirmed) out.push_back(u.order.order_id);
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
  std::shared_ptr<account::BookSlot> slot;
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
    std::lock_guard lock(slot->mutex);
    slot->state->orders.push_back(account::AccountOrder{.order_id = "55", .symbol = "BTCUSDT"});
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
  std::lock_guard lock(slot->mutex);
  for (const auto& u : slot->state->unconfirmed) {
    EXPECT_NE(u.kind, order_book::UnconfirmedKind::Cancel) << "order 55 stays hidden";
  }
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api

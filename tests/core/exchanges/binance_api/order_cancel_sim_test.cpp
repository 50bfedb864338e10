// Cancels over the live order-command connection against the simulated WebSocket API: a
// cancel answered "already gone" is a benign race (no event; the order is not reported as
// cancelled), a refused cancel shows the order again with the exchange's text, and a
// cancel-all goes out signed.
#include <gtest/gtest.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "core/exchanges/binance_api/order_command_stream.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/exchange-core/proxy/proxy.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/books.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

namespace binance = ::vantrell::exchanges::binance;
using namespace std::chrono_literals;

class BinanceCancelRoad : public ::testing::Test {
 protected:
  BinanceCancelRoad() {
    placed = test::place_book(*handle.registry, "BTCUSDT", std::string(test::kSimApiKey));
    test::unlocked_book(placed).orders.push_back(
        account::AccountOrder{.order_id = "55", .symbol = "BTCUSDT"});
    auto a = std::make_shared<binance::BinanceAuth>();
    a->api_key = std::string(test::kSimApiKey);
    a->api_secret = std::string(test::kSimApiSecret);
    a->proxy = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
    auth = a;
    task.emplace(spawn(rt, run_order_command_connection(channel, api.url("/ws-api/v3"), auth,
                                                        stream::StreamEnv::system(), 60s)));
    EXPECT_TRUE(test::wait_until([&] { return channel->connected(); }, 5s));
  }
  std::size_t hidden() {
    auto slot = placed.slot->lock();
    return slot.value()->unconfirmed.size();
  }
  std::vector<std::string> requests_of(std::string_view method) {
    std::vector<std::string> out;
    for (const auto& r : api.requests()) {
      if (r.method == method) {
        EXPECT_TRUE(r.signature_valid) << r.text;
        out.push_back(r.text);
      }
    }
    return out;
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
  std::optional<TaskHandle<stream::ConnectionResult>> task;
};

TEST_F(BinanceCancelRoad, AlreadyGoneIsABenignRace) {
  api.fail_next("order.cancel", -2011, "Unknown order sent.");
  channel->cancel("BTCUSDT", {"55"});
  // "Order does not exist" is no confirmed cancel of a live order: the cancel's record goes,
  // so the order shows again while the exchange still lists it.
  ASSERT_TRUE(test::wait_until(
      [&] { return channel->orders().cancels_in_flight() == 0 && hidden() == 0; }, 5s));
  EXPECT_TRUE(events->take().empty());
  ASSERT_EQ(requests_of("order.cancel").size(), 1u);
}

TEST_F(BinanceCancelRoad, RefusedCancelShowsTheOrderAgainWithTheExchangeText) {
  api.fail_next("order.cancel", -1021, "Timestamp for this request is outside of the recvWindow.");
  channel->cancel("BTCUSDT", {"55"});
  std::vector<AccountEvent> got;
  ASSERT_TRUE(test::wait_until(
      [&] {
        auto more = events->take();
        got.insert(got.end(), more.begin(), more.end());
        return !got.empty();
      },
      5s));
  EXPECT_EQ(got[0].message,
            "Binance Error: -1021. Msg: Timestamp for this request is outside of the recvWindow.");
  EXPECT_EQ(hidden(), 0u);
}

TEST_F(BinanceCancelRoad, CancelAllAndCleanupCancelsGoOutSigned) {
  EXPECT_TRUE(channel->cancel_all("BTCUSDT"));
  EXPECT_TRUE(channel->send_cancel("BTCUSDT", 77));
  // The keep-alive ping is a request too: wait for the two commands themselves.
  ASSERT_TRUE(test::wait_until(
      [&] {
        std::size_t commands = 0;
        for (const auto& r : api.requests()) commands += r.method != "ping";
        return commands >= 2;
      },
      5s));
  const auto all = requests_of("openOrders.cancelAll");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NE(all[0].find(R"("symbol":"BTCUSDT")"), std::string::npos) << all[0];
  const auto cancels = requests_of("order.cancel");
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_NE(cancels[0].find(R"("orderId":77)"), std::string::npos) << cancels[0];
  EXPECT_EQ(channel->orders().cancels_in_flight(), 0u);  // no bookkeeping on this road
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api

// The road of one order: place, the exchange's answer, the record renamed to the exchange's
// id or removed with an error event; cancels and a channel that is down.
#include <gtest/gtest.h>

#include "base/serde/codecs/json_value.h"
#include "base/serde/serde.h"
#include "core/exchanges/binance_api/order_commands.h"
#include "tests/support/books.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

namespace records = ::vantrell::exchanges::binance::records;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

class BinanceOrderRoad : public ::testing::Test {
 protected:
  BinanceOrderRoad() { placed = test::place_book(*handle.registry, "BTCUSDT", "key"); }
  order_book::OrderBookState& book() { return test::unlocked_book(placed); }
  trading::PlaceOrder limit() {
    trading::PlaceOrder o;
    o.pair = {"BTC", "USDT"};
    o.price = d("100");
    o.qty = d("1");
    o.market_type = market::MarketType::Spot;
    return o;
  }
  OrderCommandSender sender() {
    return [this](WsApiRequest r) {
      if (!connected) return false;
      sent.push_back(std::move(r));
      return true;
    };
  }
  records::WsResponse reply(std::string_view json) {
    auto r = from_json<records::WsResponse>(json);
    EXPECT_TRUE(r.has_value()) << json;
    return *r;
  }

  account::RegistryHandle handle;

  account::BookControl placed;
  std::shared_ptr<common::PendingAccountEvents> events =
      std::make_shared<common::PendingAccountEvents>();
  common::UnconfirmedOrders orders{handle, "key", events};
  std::vector<WsApiRequest> sent;
  bool connected = true;
};

TEST_F(BinanceOrderRoad, PlaceConfirmAndRenameToExchangeId) {
  const std::string id = queue_place_order(orders, limit(), sender());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, id);
  EXPECT_EQ(sent[0].method, WsApiMethod::OrderPlace);
  const std::string frame = ws_api_request_text(sent[0]);
  EXPECT_TRUE(frame.starts_with(R"({"id":")" + id + R"(","method":"order.place","params":{)"))
      << frame;
  ASSERT_EQ(book().unconfirmed.size(), 1u);
  EXPECT_EQ(book().unconfirmed[0].order.order_id, id);

  const auto effect = handle_order_reply(
      orders,
      reply(R"({"id":")" + id +
            R"(","status":200,"result":{"symbol":"BTCUSDT","orderId":28,"status":"NEW"}})"));
  EXPECT_EQ(effect, ReplyEffect::Confirmed);
  ASSERT_EQ(book().unconfirmed.size(), 1u);
  EXPECT_EQ(book().unconfirmed[0].order.order_id, "28");
  EXPECT_TRUE(events->take().empty());
}

TEST_F(BinanceOrderRoad, RejectionBecomesAnErrorEventAndRemovesTheRecord) {
  const std::string id = queue_place_order(orders, limit(), sender());
  const auto effect = handle_order_reply(
      orders,
      reply(
          R"({"id":")" + id +
          R"(","status":400,"error":{"code":-2010,"msg":"Account has insufficient balance for requested action."}})"));
  EXPECT_EQ(effect, ReplyEffect::Rejected);
  EXPECT_TRUE(book().unconfirmed.empty());
  const auto taken = events->take();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].message,
            "Binance Error: -2010. Msg: Account has insufficient balance for requested action.");
}

TEST_F(BinanceOrderRoad, OtherStatusesAndPingReplies) {
  const std::string id = queue_place_order(orders, limit(), sender());
  EXPECT_EQ(
      handle_order_reply(
          orders, reply(R"({"id":")" + id +
                        R"(","result":{"symbol":"BTCUSDT","orderId":1,"status":"EXPIRED"}})")),
      ReplyEffect::Ignored);
  EXPECT_EQ(book().unconfirmed[0].order.order_id, id);
  EXPECT_EQ(handle_order_reply(orders, reply(R"({"id":"ping","result":{}})")), ReplyEffect::Pong);
  EXPECT_EQ(handle_order_reply(orders, reply(R"({"id":"ping","error":{"code":-1,"msg":"x"}})")),
            ReplyEffect::PingRejected);
  EXPECT_TRUE(events->take().empty());
  EXPECT_EQ(book().unconfirmed.size(), 1u);
}

TEST_F(BinanceOrderRoad, ChannelDownIsNeverSilent) {
  connected = false;
  queue_place_order(orders, limit(), sender());
  EXPECT_TRUE(book().unconfirmed.empty());
  book().orders.push_back(account::AccountOrder{.order_id = "77", .symbol = "BTCUSDT"});
  queue_cancel_orders(orders, "BTCUSDT", {"77"}, sender());
  EXPECT_TRUE(book().unconfirmed.empty());  // the order shows again
  const auto taken = events->take();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, "Binance: order channel is not connected, the order was not sent");
  EXPECT_EQ(taken[1].message, "Binance: order channel is not connected, the cancel was not sent");
  // The empty sender (no connection ever published) behaves the same.
  queue_place_order(orders, limit(), OrderCommandSender{});
  EXPECT_EQ(events->take().size(), 1u);
}

TEST_F(BinanceOrderRoad, CancelsOnlyNumericIdsAndSettleByAnswer) {
  book().orders.push_back(account::AccountOrder{.order_id = "123", .symbol = "BTCUSDT"});
  book().orders.push_back(account::AccountOrder{.order_id = "45", .symbol = "BTCUSDT"});
  queue_cancel_orders(orders, "BTCUSDT", {"123", "+45", "abc", "-7"}, sender());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(to_json(sent[0].params), R"({"orderId":123,"symbol":"BTCUSDT"})");
  EXPECT_EQ(to_json(sent[1].params), R"({"orderId":45,"symbol":"BTCUSDT"})");
  EXPECT_EQ(orders.cancels_in_flight(), 2u);

  // 123 is confirmed cancelled; 45 is already gone (benign race, no event).
  EXPECT_EQ(
      handle_order_reply(
          orders, reply(R"({"id":")" + sent[0].id +
                        R"(","result":{"symbol":"BTCUSDT","orderId":123,"status":"CANCELED"}})")),
      ReplyEffect::CancelConfirmed);
  EXPECT_EQ(
      handle_order_reply(orders, reply(R"({"id":")" + sent[1].id +
                                       R"(","error":{"code":-2011,"msg":"Unknown order sent."}})")),
      ReplyEffect::BenignCancelRace);
  EXPECT_EQ(orders.cancels_in_flight(), 0u);
  EXPECT_TRUE(events->take().empty());
}

TEST_F(BinanceOrderRoad, FailedCancelShowsTheOrderAgainAndTellsTheUser) {
  book().orders.push_back(account::AccountOrder{.order_id = "9", .symbol = "BTCUSDT"});
  queue_cancel_orders(orders, "BTCUSDT", {"9"}, sender());
  EXPECT_FALSE(book().unconfirmed.empty());
  EXPECT_EQ(handle_order_reply(
                orders, reply(R"({"id":")" + sent[0].id +
                              R"(","error":{"code":-1021,"msg":"Timestamp outside recvWindow"}})")),
            ReplyEffect::Rejected);
  EXPECT_TRUE(book().unconfirmed.empty());
  EXPECT_EQ(events->take().at(0).message,
            "Binance Error: -1021. Msg: Timestamp outside recvWindow");
}

TEST_F(BinanceOrderRoad, ReversalOpensOnlyAfterTheCloseIsAccepted) {
  OrderChannel channel(orders);
  channel.set_sender(sender());
  auto close = limit();
  close.order_type = trading::OrderType::Market;
  close.side = trading::Side::Sell;
  close.reduce_only = true;
  close.market_type = market::MarketType::Futures;
  auto open = close;
  open.reduce_only = false;

  channel.reverse(close, open);
  ASSERT_EQ(sent.size(), 1u);  // only the closing leg
  EXPECT_EQ(channel.reversals_waiting(), 1u);
  channel.on_reply(reply(R"({"id":")" + sent[0].id +
                         R"(","result":{"symbol":"BTCUSDT","orderId":1,"status":"FILLED"}})"));
  ASSERT_EQ(sent.size(), 2u);  // now the opening leg
  EXPECT_EQ(sent[1].method, WsApiMethod::OrderPlace);
  EXPECT_EQ(sent[1].params.find("reduceOnly")->as_bool(), false);
  EXPECT_EQ(channel.reversals_waiting(), 0u);

  // A refused close stops the reversal and says so.
  channel.reverse(close, open);
  channel.on_reply(reply(R"({"id":")" + sent[2].id +
                         R"(","error":{"code":-2022,"msg":"ReduceOnly Order is rejected."}})"));
  EXPECT_EQ(sent.size(), 3u);
  const auto taken = events->take();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, "Binance Error: -2022. Msg: ReduceOnly Order is rejected.");
  EXPECT_EQ(taken[1].message, kReversalStopped);
}

TEST_F(BinanceOrderRoad, ChannelFollowsItsConnection) {
  OrderChannel channel(orders);
  EXPECT_FALSE(channel.connected());
  EXPECT_FALSE(channel.cancel_all("BTCUSDT"));
  EXPECT_EQ(events->take().size(), 1u);
  channel.set_sender(sender());
  EXPECT_TRUE(channel.cancel_all("BTCUSDT"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ws_api_method_text(sent[0].method), "openOrders.cancelAll");
  channel.clear_sender();  // the cancel-all had no answer: the user is told
  channel.place(limit());
  const auto taken = events->take();  // never dropped silently
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, kCancelAllUnanswered);
  EXPECT_EQ(taken[1].message, "Binance: order channel is not connected, the order was not sent");
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api

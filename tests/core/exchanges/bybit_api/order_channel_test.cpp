// The order channel of one account without a connection: the frames it writes, the replies it
// settles, the answer deadline that makes a placement unknown and resolves it by a query, a
// reversal that opens only after the close is accepted, and a replaced stop cancelled only
// after its successor is accepted.
#include "core/exchanges/bybit_api/order_commands.h"

#include <gtest/gtest.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/serde/serde.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::bybit_api {
namespace {

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

struct ChannelFixture {
  ChannelFixture()
      : channel(true, common::UnconfirmedOrders(account::RegistryHandle{}, "key", events),
                [this](std::string symbol, std::string link) -> Awaitable<LinkQueryAnswer> {
                  queries.push_back(symbol + "/" + link);
                  co_return answer;
                }) {
    auto [tx, r] = vantrell::channel<records::WsRequest>();
    rx = std::move(r);
    channel.set_sender(std::move(tx));
  }
  std::vector<records::WsRequest> sent() {
    std::vector<records::WsRequest> out;
    while (auto m = rx.try_recv()) out.push_back(std::move(*m));
    return out;
  }
  records::TradeResponse reply(const records::WsRequest& request, std::uint32_t code,
                               std::string order_id = "") {
    records::TradeResponse r;
    r.req_id = request.req_id;
    r.ret_code = code;
    r.ret_msg = code == 0 ? "OK" : "refused";
    r.op = request.op == records::RequestOp::OrderCancel ? records::TradeOp::OrderCancel
                                                         : records::TradeOp::OrderCreate;
    if (!order_id.empty()) r.data = records::OrderData{order_id};
    return r;
  }
  std::vector<std::string> event_texts() {
    std::vector<std::string> out;
    for (auto& e : events->take()) out.push_back(e.message);
    return out;
  }

  std::shared_ptr<common::PendingAccountEvents> events = std::make_shared<common::PendingAccountEvents>();
  std::vector<std::string> queries;
  LinkQueryAnswer answer;
  OrderChannel channel;
  Receiver<records::WsRequest> rx;
};

trading::PlaceOrder limit(Side side, std::string_view qty) {
  trading::PlaceOrder o;
  o.pair = {"BTC", "USDT"};
  o.qty = d(qty);
  o.price = d("100.0");
  o.side = side;
  o.order_type = OrderType::Limit;
  return o;
}

TEST(BybitOrderChannel, CreateArgumentsAsBybitNamesThem) {
  trading::PlaceOrder stop = limit(Side::Sell, "1.50");
  stop.order_type = OrderType::StopMarket;
  stop.price.reset();
  stop.trigger_price = d("90.00");
  EXPECT_EQ(vantrell::to_json(order_create_args(stop, false, "sl-1")),
            R"({"category":"spot","orderFilter":"StopOrder","orderLinkId":"sl-1","orderType":"Market","qty":"1.50","side":"Sell","symbol":"BTCUSDT","triggerBy":"LastPrice","triggerDirection":2,"triggerPrice":"90.00"})");
  trading::PlaceOrder buy = limit(Side::Buy, "2");
  buy.order_type = OrderType::Market;
  buy.price.reset();
  buy.reduce_only = true;
  EXPECT_EQ(vantrell::to_json(order_create_args(buy, false, "")),
            R"({"category":"spot","marketUnit":"baseCoin","orderType":"Market","qty":"2","side":"Buy","symbol":"BTCUSDT"})");
  EXPECT_EQ(vantrell::to_json(order_create_args(buy, true, "")),
            R"({"category":"linear","orderType":"Market","qty":"2","reduceOnly":true,"side":"Buy","symbol":"BTCUSDT"})");
  EXPECT_EQ(vantrell::to_json(order_cancel_args(false, "BTCUSDT", "9", true)),
            R"({"category":"spot","orderFilter":"StopOrder","orderId":"9","symbol":"BTCUSDT"})");
  EXPECT_EQ(vantrell::to_json(order_cancel_args(true, "BTCUSDT", "9", true)),
            R"({"category":"linear","orderId":"9","symbol":"BTCUSDT"})");
}

TEST(BybitOrderChannel, RepliesSettleAndSilenceIsResolvedByAQuery) {
  Runtime rt{RuntimeOptions{.worker_threads = 1}};
  ChannelFixture f;
  (void)block_on(rt, [&]() -> Awaitable<void> {
    f.channel.place(limit(Side::Buy, "1"));
    f.channel.place(limit(Side::Buy, "2"));
    auto sent = f.sent();
    EXPECT_EQ(sent.size(), 2u);
    f.channel.on_reply(f.reply(sent[0], 110007, ""));
    EXPECT_EQ(f.event_texts(), std::vector<std::string>{"Bybit Error: 110007. Msg: refused"});
    EXPECT_EQ(f.channel.in_flight(), 1u);
    // The second gets no answer: unknown (told), then asked for by its orderLinkId.
    f.answer.order_id = "555";
    EXPECT_EQ(f.channel.expire_unanswered(std::chrono::seconds(0)), 1u);
    co_return;
  }());
  ASSERT_TRUE(test::wait_until([&] { return !f.queries.empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(f.queries[0].substr(0, 8), "BTCUSDT/");
  auto texts = f.event_texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(f.channel.in_flight(), 0u);
}

TEST(BybitOrderChannel, ReversalOpensOnlyAfterTheCloseIsAccepted) {
  ChannelFixture f;
  trading::PlaceOrder close = limit(Side::Sell, "1");
  trading::PlaceOrder open = limit(Side::Sell, "2");
  f.channel.reverse(close, open);
  auto first = f.sent();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(f.sent().empty()) << "nothing opens before the close is answered";
  f.channel.on_reply(f.reply(first[0], 0, "1"));
  auto second = f.sent();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0].req_id, first[0].req_id);
  EXPECT_EQ(second[0].args[0].find("qty")->as_string(), "2");
  // A refused close opens nothing.
  f.channel.reverse(close, open);
  auto again = f.sent();
  f.channel.on_reply(f.reply(again[0], 110017, ""));
  EXPECT_TRUE(f.sent().empty());
}

TEST(BybitOrderChannel, AReplacedStopIsCancelledOnlyAfterItsSuccessorIsAccepted) {
  ChannelFixture f;
  bool replaced = false;
  f.channel.place(limit(Side::Sell, "1"), [&] {
    replaced = true;
    f.channel.cancel("BTCUSDT", {"old"});
  });
  auto sent = f.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(replaced);
  f.channel.on_reply(f.reply(sent[0], 0, "new"));
  EXPECT_TRUE(replaced);
  auto cancels = f.sent();
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels[0].op, records::RequestOp::OrderCancel);
  // "order not exists" is not a successful cancel and tells nobody it failed either.
  f.channel.on_reply(f.reply(cancels[0], 110001, ""));
  EXPECT_TRUE(f.event_texts().empty());
}

TEST(BybitOrderChannel, NothingIsDroppedSilentlyWhenTheChannelIsDown) {
  ChannelFixture f;
  f.channel.clear_sender();
  f.channel.place(limit(Side::Buy, "1"));
  f.channel.cancel("BTCUSDT", {"1"});
  auto texts = f.event_texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("Bybit"), std::string::npos) << texts[0];
}

}  // namespace
}  // namespace vantrell::core::exchanges::bybit_api

#include <gtest/gtest.h>

#include "base/async/select.h"
#include "exchanges/okx/rest/endpoints.h"
#include "exchanges/okx/ws/private.h"
#include "exchanges/okx/ws/public.h"
#include "tests/exchanges/okx/okx_fixture.h"

namespace vantrell::exchanges::okx {
namespace {

using ::testing::HasSubstr;

TEST(OkxPublicMessages, EveryRecordOfAPushIsKept) {
  auto trades = parse_public_message(test::okx_trades_frame(
      "BTC-USDT", {{"1", "buy", "100", "1", 1}, {"2", "sell", "", "2", 2}, {"3", "buy", "101", "3", 3}}));
  ASSERT_TRUE(trades && *trades);
  const auto& t = std::get<TradesPush>(**trades);
  ASSERT_EQ(t.trades.size(), 3u);
  EXPECT_EQ(t.trades[1].px, Decimal());  // the empty text is zero
  EXPECT_EQ(t.trades[2].trade_id, "3");

  auto candles = parse_public_message(test::okx_candle_frame(
      "BTC-USDT", "1H",
      {{"1", "1", "2", "0.5", "1.5", "10", "x", "15", "1"}, {"2", "1", "2", "0.5", "1.5", "", "x", "15"},
       {"3", "1", "2", "0.5", "1.5", "10", "x", "15", "0"}}));
  ASSERT_TRUE(candles && *candles);
  const auto& c = std::get<CandlePush>(**candles);
  EXPECT_EQ(c.bar, "1H");
  ASSERT_EQ(c.candles.size(), 2u);  // the unreadable row is skipped, the others kept
  EXPECT_TRUE(c.candles[0].confirmed);
  EXPECT_FALSE(c.candles[1].confirmed);

  struct Case {
    std::string text;
    std::string expected;  // "book update", "book snapshot", "nothing", "subscribed", or error
  };
  const Case cases[] = {
      {test::okx_book_frame("BTC-USDT", "update", {{"1", "1"}}, {}, 5, 4, 0), "book update"},
      {test::okx_book_frame("BTC-USDT", "Update", {{"1", "1"}}, {}, 5, 4, 0), "book snapshot"},
      {R"({"event":"subscribe","arg":{"channel":"books","instId":"BTC-USDT"}})", "subscribed"},
      {R"({"event":"error"})", "OKX error : "},
      {R"({"event":"error","code":60012,"msg":"x"})", "invalid type"},
      {R"({"arg":{"channel":"books","instId":"A"}})", "invalid type"},
      {R"({"arg":{"channel":"books","instId":"A"},"data":[]})", "nothing"},
      {R"({"arg":{"channel":"tickers","instId":"A"},"data":[{}]})", "nothing"},
      {R"({"foo":1})", "nothing"},
      {R"({"arg":{"channel":"books","instId":"A"},"data":[{"asks":[],"bids":[],"ts":"1","checksum":1.5}]})",
       "invalid"},
  };
  for (const Case& k : cases) {
    auto m = parse_public_message(k.text);
    std::string got;
    if (!m) {
      got = m.error().to_string();
    } else if (!*m) {
      got = "nothing";
    } else if (auto* b = std::get_if<BookPush>(&**m)) {
      got = b->is_update ? "book update" : "book snapshot";
      EXPECT_EQ(b->book.seq_id, 5);
      EXPECT_EQ(b->book.prev_seq_id, 4);
    } else if (std::holds_alternative<Subscribed>(**m)) {
      got = "subscribed";
    }
    EXPECT_THAT(got, HasSubstr(k.expected)) << k.text;
  }
  auto frame = write_subscribe_frame("subscribe", {{.channel = "orders", .inst_type = "SWAP"}});
  EXPECT_EQ(*frame, R"({"op":"subscribe","args":[{"channel":"orders","instType":"SWAP"}]})");
}

TEST(OkxPublicStream, SubscribesAndReadsPushes) {
  test_okx::OkxFixture f;
  auto items = f.run([&]() -> Awaitable<std::vector<std::string>> {
    auto [tx, rx] = channel<OkxWsCommand>();
    auto stream = co_await okx_public_connect(okx_endpoints().ws_public, f.provider, std::move(rx));
    std::vector<std::string> out;
    if (!stream) {
      out.push_back(stream.error().to_string());
      co_return out;
    }
    tx.send(OkxWsCommand::subscribe({{.channel = "books", .inst_id = "BTC-USDT"}}));
    auto first = co_await stream->next();
    if (first && *first && std::holds_alternative<Subscribed>(**first)) out.push_back("subscribed");
    f.pub.push({test::okx_book_frame("BTC-USDT", "snapshot", {{"100", "1"}}, {{"101", "2"}}, 10, -1, 7)});
    auto second = co_await stream->next();
    if (second && *second) {
      if (auto* b = std::get_if<BookPush>(&**second)) out.push_back("book " + b->inst_id);
    }
    co_return out;
  }());
  EXPECT_EQ(items, (std::vector<std::string>{"subscribed", "book BTC-USDT"}));
  EXPECT_EQ(f.pub.commands().at(0),
            R"({"op":"subscribe","args":[{"channel":"books","instId":"BTC-USDT"}]})");
}

TEST(OkxPublicStream, RefusedSubscriptionIsAnError) {
  test_okx::OkxFixture f;
  f.pub.refuse_subscriptions("60018", "Wrong URL or channel:books,instId:NOPE doesn't exist.");
  auto text = f.run([&]() -> Awaitable<std::string> {
    auto [tx, rx] = channel<OkxWsCommand>();
    auto stream = co_await okx_public_connect(okx_endpoints().ws_public, f.provider, std::move(rx));
    if (!stream) co_return stream.error().to_string();
    tx.send(OkxWsCommand::subscribe({{.channel = "books", .inst_id = "NOPE"}}));
    auto first = co_await stream->next();
    if (first && !*first) co_return first->error().to_string();
    co_return std::string("no error");
  }());
  EXPECT_EQ(text, "OKX error 60018: Wrong URL or channel:books,instId:NOPE doesn't exist.");
}

Awaitable<std::string> login_and_subscribe(OkxAuth auth, std::chrono::milliseconds wait) {
  std::vector<records::SubscribeArg> subs{{.channel = "orders", .inst_type = "SPOT"}};
  auto opening = open_private_connection(auth, okx_endpoints().ws_private, std::move(subs), wait);
  auto conn = co_await std::move(opening);
  if (!conn) co_return conn.error().to_string();
  auto ack = co_await conn->stream.next();
  if (ack && *ack && std::holds_alternative<Subscribed>(**ack)) co_return std::string("subscribed");
  co_return std::string("logged in");
}

// Sign-in over the private socket: accepted, refused (bad secret, bad passphrase) and silent.
TEST(OkxPrivateConnection, LoginAcceptedRefusedAndTimedOut) {
  test_okx::OkxFixture f;
  auto open = [&](OkxAuth auth, std::chrono::milliseconds wait) {
    return f.run(login_and_subscribe(std::move(auth), wait));
  };
  EXPECT_EQ(open(f.auth(), std::chrono::seconds(5)), "subscribed");
  EXPECT_EQ(open(f.auth("wrong"), std::chrono::seconds(5)), "OKX error 60007: Invalid sign");
  EXPECT_EQ(open(f.auth(std::string(test::kOkxSimSecret), "wrong"), std::chrono::seconds(5)),
            "OKX error 60024: Wrong passphrase");
  f.priv.silent_login();
  EXPECT_EQ(open(f.auth(), std::chrono::milliseconds(300)), "OKX error -1: Login timeout");
  EXPECT_EQ(f.priv.logins_accepted(), 1u);
  // The login frame carries the key, the passphrase and a fresh signature, never logged.
  auto login = f.priv.requests().at(0).text;
  EXPECT_THAT(login, HasSubstr(R"({"op":"login","args":[{"apiKey":"okx-sim-key","passphrase":)"));
}

records::WsOrderRequest limit_order(std::string cl_ord_id) {
  records::WsOrderRequest r;
  r.inst_id = "BTC-USDT";
  r.td_mode = "cash";
  r.side = "buy";
  r.ord_type = "limit";
  r.sz = Decimal::parse_or_panic("0.010");
  r.px = Decimal::parse_or_panic("100.5");
  r.cl_ord_id = std::move(cl_ord_id);
  return r;
}

// Commands and replies: out-of-order replies reach their callers, a refusal carries its sCode,
// a withheld reply times out and its late answer reaches nobody, a dropped connection answers
// waiting commands at once.
TEST(OkxPrivateConnection, CommandsMatchTheirReplies) {
  test_okx::OkxFixture f;
  f.priv.reorder("order");
  f.priv.fail_next("cancel-order", "51400", "Order cancellation failed as the order has been filled");
  auto results = f.run([&]() -> Awaitable<std::vector<std::string>> {
    std::vector<std::string> out;
    auto conn = co_await open_private_connection(f.auth(), okx_endpoints().ws_private, {});
    if (!conn) {
      out.push_back(conn.error().to_string());
      co_return out;
    }
    OkxPrivateLink link = conn->link();
    // The reader delivers replies while the commands wait.
    auto reader = [](OkxPrivateStream& s) -> Awaitable<void> {
      while (auto item = co_await s.next()) {
      }
    };
    auto a = ws_place_order(link, limit_order("a1"));
    auto b = ws_place_order(link, limit_order("b2"));
    auto both = join_all(std::move(a), std::move(b));
    auto reading = reader(conn->stream);
    auto raced = co_await select(std::move(both), std::move(reading));
    if (raced.index() == 0) {
      auto& [ra, rb] = std::get<0>(raced);
      out.push_back(ra ? "a " + ra->cl_ord_id : ra.error().to_string());
      out.push_back(rb ? "b " + rb->cl_ord_id : rb.error().to_string());
    }
    records::WsCancelRequest cancel{std::nullopt, "BTC-USDT", std::string("5"), std::string("123")};
    auto cancelling = ws_cancel_order(link, cancel);
    auto reading2 = reader(conn->stream);
    auto raced2 = co_await select(std::move(cancelling), std::move(reading2));
    if (raced2.index() == 0) {
      auto& r = std::get<0>(raced2);
      out.push_back(r ? "cancelled" : r.error().to_string());
    }
    co_return out;
  }());
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0], "a a1");
  EXPECT_EQ(results[1], "b b2");
  EXPECT_EQ(results[2],
            "OKX error 51400: OKX WS cancel-order: Order cancellation failed as the order has been "
            "filled");
  auto requests = f.priv.requests();
  ASSERT_GE(requests.size(), 4u);
  // Members in byte order, the request id 32 hex digits of a UUID v4.
  const auto& order = requests[1];
  EXPECT_EQ(order.id.size(), 32u);
  EXPECT_EQ(order.id[12], '4');
  EXPECT_EQ(order.text, R"({"args":[{"clOrdId":"a1","instId":"BTC-USDT","ordType":"limit","px":"100.5",)"
                        R"("side":"buy","sz":"0.010","tdMode":"cash"}],"id":")" +
                            order.id + R"(","op":"order"})");
  EXPECT_EQ(requests.back().text,
            R"({"args":[{"instId":"BTC-USDT","instIdCode":"5","ordId":"123"}],"id":")" +
                requests.back().id + R"(","op":"cancel-order"})");
}

TEST(OkxPrivateConnection, UnansweredCommandTimesOutAndConnectionLossAnswersAtOnce) {
  test_okx::OkxFixture f;
  f.priv.withhold("order");
  auto results = f.run([&]() -> Awaitable<std::vector<std::string>> {
    std::vector<std::string> out;
    auto opened = co_await open_private_connection(f.auth(), okx_endpoints().ws_private, {});
    if (!opened) co_return out;
    std::optional<OkxPrivateConnection> conn(std::move(*opened));
    OkxPrivateLink link = conn->link();
    auto placing = ws_place_order(link, limit_order("x"), std::chrono::milliseconds(300));
    auto r = co_await std::move(placing);
    out.push_back(r ? "placed" : r.error().to_string());
    out.push_back(is_reply_timeout(r.error()) ? "unknown" : "failed");
    out.push_back(std::to_string(link.pending->size()));
    // The connection goes away while a command waits: "response channel dropped".
    auto placing2 = ws_place_order(link, limit_order("y"), std::chrono::seconds(5));
    auto dropping = [&]() -> Awaitable<void> {
      co_await sleep(std::chrono::milliseconds(100));
      conn.reset();
    };
    auto results2 = co_await join_all(std::move(placing2), dropping());
    auto& r2 = std::get<0>(results2);
    out.push_back(r2 ? "placed" : r2.error().to_string());
    co_return out;
  }());
  EXPECT_EQ(results, (std::vector<std::string>{"OKX error -1: OKX WS order: response timeout",
                                               "unknown", "0",
                                               "OKX error -1: OKX WS order: response channel dropped"}));
}

TEST(OkxPrivateMessages, PushesKeepEveryRecordAndSkipOnlyUnreadableOnes) {
  PendingReplies pending;
  auto read = [&](std::string_view text) {
    auto envelope = from_json<records::WsEnvelope>(text);
    EXPECT_TRUE(envelope);
    return private_event_of(std::move(*envelope), pending);
  };
  auto orders = read(
      R"({"arg":{"channel":"orders","instType":"SPOT"},"data":[)"
      R"({"instId":"BTC-USDT","ordId":"1","state":"filled","sz":"1","accFillSz":"1"},)"
      R"({"instId":"BTC-USDT","ordId":"2","state":"live","sz":"x"},)"
      R"({"instId":"BTC-USDT","ordId":"3","state":"canceled","sz":"1"}]})");
  const auto& push = std::get<OrdersPush>(std::get<PrivateEvent>(orders));
  ASSERT_EQ(push.orders.size(), 2u);
  EXPECT_EQ(push.orders[1].ord_id, "3");

  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {R"({"event":"login","code":"0","msg":""})", "logged in"},
      {R"({"event":"login","code":"1","msg":"denied"})", "OKX error 1: denied"},
      {R"({"event":"error","code":"0"})", "OKX error 0: "},
      {R"({"event":"login"})", "OKX error : Login failed"},
      {R"({"id":"nobody","op":"order","code":"0","data":[]})", "skip"},
  };
  for (const Case& k : cases) {
    auto h = read(k.text);
    std::string got = "skip";
    if (auto* e = std::get_if<OkxError>(&h)) got = e->to_string();
    if (auto* v = std::get_if<PrivateEvent>(&h)) got = std::holds_alternative<LoggedIn>(*v) ? "logged in" : "event";
    EXPECT_EQ(got, k.expected) << k.text;
  }
}

}  // namespace
}  // namespace vantrell::exchanges::okx

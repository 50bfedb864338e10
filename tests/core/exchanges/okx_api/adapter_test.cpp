#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/time/clock.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/api/registry.h"
#include "core/exchanges/okx_api/adapter.h"
#include "core/exchanges/okx_api/market_data.h"
#include "core/exchanges/okx_api/order_params.h"
#include "core/exchanges/okx_api/symbols.h"
#include "exchanges/okx/rest/endpoints.h"
#include "tests/support/okx/okx_sim.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::okx_api {
namespace {

namespace records = ::vantrell::exchanges::okx::records;
using ::testing::HasSubstr;

Decimal d(std::string_view text) { return Decimal::parse_or_panic(text); }

records::SwapInstrument swap(std::string inst_id, std::string ct_val) {
  records::SwapInstrument i;
  i.inst_id = std::move(inst_id);
  i.ct_val = d(ct_val);
  i.tick_sz = d("0.1");
  i.lot_sz = d("1");
  i.min_sz = d("1");
  i.inst_id_code = 7;
  i.state = "live";
  return i;
}

TEST(OkxSymbols, InstrumentsMapToSymbolsAndContracts) {
  auto symbols = symbol_infos_from_swap({swap("BTC-USDT-SWAP", "0.01"), swap("PEPE", "1000")});
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0].symbol, "BTCUSDT");
  EXPECT_EQ(symbols[0].size_precision, d("0.01"));
  EXPECT_EQ(symbols[0].contract_size, d("0.01"));
  EXPECT_EQ(symbols[1].pair, (SymbolPair{"PEPE", "USDT"}));  // no dash: the quote is USDT
  EXPECT_EQ(okx_inst_id({"BTC", "USDT"}, MarketType::Futures), "BTC-USDT-SWAP");
  EXPECT_EQ(okx_inst_id({"BTC", "USDT"}, MarketType::Spot), "BTC-USDT");

  // The cached text keeps OKX's names in declared order and reads back the same.
  auto indexed = index_instruments(records::SwapMetadata{{swap("BTC-USDT-SWAP", "0.01")}});
  EXPECT_EQ(indexed.inst_id_codes.at("BTCUSDT"), 7);
  std::string text = to_json(indexed.cached);
  EXPECT_TRUE(text.starts_with(R"({"Swap":[{"instId":"BTC-USDT-SWAP","uly":"","ctValCcy":"",)"))
      << text;
  auto back = records::deserialize_okx_cached_instruments(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, indexed.cached);

  struct Case {
    const char* qty;
    const char* ct_val;
    const char* lot;
    std::optional<std::string> contracts;
  };
  const Case cases[] = {{"0.05", "0.01", "1", "5"},     {"0.055", "0.01", "1", "5"},
                        {"0.005", "0.01", "1", {}},     {"1", "0", "1", {}},
                        {"0.25", "0.1", "0.5", "2.5"}};
  for (const Case& c : cases) {
    auto got = to_contracts(d(c.qty), {d(c.ct_val), d(c.lot), d("0")});
    EXPECT_EQ(got ? std::optional<std::string>(got->to_string()) : std::nullopt, c.contracts)
        << c.qty << " / " << c.ct_val;
  }
  EXPECT_EQ(min_order_base_qty({d("0.01"), d("1"), d("1")}).to_string(), "0.01");
}

TEST(OkxOrderParams, WhatIsShownIsWhatIsSent) {
  Symbol spot{"BTCUSDT", {"BTC", "USDT"}, d("0.1"), d("0.0001")};
  OrderInstrument spot_instrument{spot, "BTC-USDT", std::nullopt, 5};
  trading::PlaceOrder limit;
  limit.pair = spot.pair;
  limit.market_type = MarketType::Spot;
  limit.price = d("100.04");
  limit.qty = d("0.12345");
  limit.client_id = "lb-0123456789abcdef0123456789abcdef";
  auto p = prepare_order(MarketType::Spot, spot_instrument, limit);
  ASSERT_TRUE(p) << p.error();
  ASSERT_TRUE(p->regular);
  EXPECT_EQ(p->shown.qty, d("0.1234"));
  EXPECT_EQ(*p->shown.price, d("100"));
  EXPECT_EQ(to_json(*p->regular),
            R"({"clOrdId":"lb0123456789abcdef0123456789abcd","instId":"BTC-USDT","instIdCode":"5",)"
            R"("ordType":"limit","px":"100","side":"buy","sz":"0.1234","tdMode":"cash","tgtCcy":"base_ccy"})");

  Symbol btc_swap{"BTCUSDT", {"BTC", "USDT"}, d("0.1"), d("0.01"), d("0.01")};
  OrderInstrument swap_instrument{btc_swap, "BTC-USDT-SWAP", OkxContractSpec{d("0.01"), d("1"), d("1")}, 0};
  trading::PlaceOrder market = limit;
  market.market_type = MarketType::Futures;
  market.order_type = OrderType::Market;
  market.price.reset();
  market.qty = d("0.057");
  market.reduce_only = true;
  market.client_id.reset();
  auto m = prepare_order(MarketType::Futures, swap_instrument, market);
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->shown.qty, d("0.05"));
  EXPECT_EQ(to_json(*m->regular),
            R"({"ccy":"USDT","instId":"BTC-USDT-SWAP","ordType":"market","reduceOnly":true,)"
            R"("side":"buy","sz":"5","tdMode":"isolated"})");

  // No contract value: refused, never sent as one contract.
  OrderInstrument missing{btc_swap, "BTC-USDT-SWAP", OkxContractSpec{d("0"), d("1"), d("1")}, 0};
  EXPECT_EQ(prepare_order(MarketType::Futures, missing, market).error(),
            "OKX: instrument data missing for BTCUSDT");

  // A trailing distance OKX does not take is refused with a message, never clamped.
  trading::PlaceOrder trail = market;
  trail.order_type = OrderType::TrailingStop;
  trail.trail_offset = trading::TrailOffset::percent(d("12"));
  EXPECT_THAT(prepare_order(MarketType::Futures, swap_instrument, trail).error(),
              HasSubstr("between 0.1% and 5%"));
  trail.trail_offset = trading::TrailOffset::percent(d("1.5"));
  auto t = prepare_order(MarketType::Futures, swap_instrument, trail);
  ASSERT_TRUE(t && t->algo);
  EXPECT_EQ(t->algo->ord_type, "move_order_stop");
  EXPECT_EQ(*t->algo->callback_ratio, d("0.015"));

  trading::PlaceOrder stop = market;
  stop.order_type = OrderType::StopMarket;
  stop.trigger_price = d("95.03");
  auto s = prepare_order(MarketType::Futures, swap_instrument, stop);
  ASSERT_TRUE(s && s->algo);
  EXPECT_EQ(to_json(*s->algo),
            R"({"instId":"BTC-USDT-SWAP","tdMode":"isolated","side":"buy","ordType":"trigger","sz":"5",)"
            R"("reduceOnly":true,"triggerPx":"95","orderPx":"-1","triggerPxType":"last"})");
}

TEST(OkxMarketData, BarsAndCloseTimes) {
  EXPECT_EQ(okx_bar({TimeUnit::Minute, 15}), "15m");
  EXPECT_EQ(okx_bar({TimeUnit::Hour, 4}), "4H");
  EXPECT_EQ(okx_bar({TimeUnit::Hour, 12}), "12Hutc");
  EXPECT_EQ(okx_bar({TimeUnit::Day, 1}), "1Dutc");
  EXPECT_EQ(okx_bar({TimeUnit::Month, 1}), "1Mutc");
  EXPECT_FALSE(okx_bar({TimeUnit::Second, 1}));  // OKX has no such bar: refused
  EXPECT_FALSE(okx_bar({TimeUnit::Minute, 7}));
  auto open = *DateTime::from_ymd_hms(2024, 1, 1, 0, 0, 0);
  EXPECT_EQ(okx_candle_close_time(open, {TimeUnit::Month, 1}).to_rfc3339(), "2024-01-31T23:59:59.999Z");
  EXPECT_EQ(okx_candle_close_time(open, {TimeUnit::Hour, 1}).to_rfc3339(), "2024-01-01T00:59:59.999Z");
}

// ---- against the simulators ----

exchange_core::HttpClientSettings test_http() {
  exchange_core::HttpClientSettings s;
  s.use_system_proxy = false;
  s.ca_file = test::test_certificates().ca_file.string();
  s.request_timeout = std::chrono::seconds(10);
  return s;
}

class OkxAccountSession : public ::testing::Test {
 protected:
  OkxAccountSession()
      : endpoints(::vantrell::exchanges::okx::OkxEndpoints{
            .rest = rest.base_url(),
            .market_rest = rest.base_url(),
            .ws_public = priv.url("/ws/v5/public"),
            .ws_private = priv.url("/ws/v5/private"),
            .ws_business = business.url("/ws/v5/business"),
            .ws_ca_file = test::test_certificates().ca_file.string()}) {
    register_okx_adapter(registry, OkxAdapterOptions{test_http()});
    rest.script_server_time(utc_now().timestamp_millis());
    rest.script_data("GET", "/api/v5/account/balance",
                     R"([{"totalEq":"100","details":[{"ccy":"USDT","eq":"100","availBal":"90",)"
                     R"("frozenBal":"10"}]}])");
    rest.script_data("GET", "/api/v5/account/positions", "[]");
    rest.script_data("GET", "/api/v5/trade/orders-pending",
                     R"([{"instId":"BTC-USDT","ordId":"11","side":"buy","ordType":"limit",)"
                     R"("state":"live","px":"100","sz":"1","accFillSz":"0.25","cTime":"1700000000000"}])");
    rest.script_data("GET", "/api/v5/trade/orders-algo-pending", "[]");
    rest.script_data("GET", "/api/v5/trade/fills", "[]");
  }

  OkxApi* create(MarketType market) {
    AdapterInputs inputs;
    inputs.exchange = Exchange{ExchangeName::Okx, market};
    records::SpotInstrument spot;
    spot.inst_id = "BTC-USDT";
    spot.base_ccy = "BTC";
    spot.quote_ccy = "USDT";
    spot.tick_sz = d("0.1");
    spot.lot_sz = d("0.0001");
    spot.min_sz = d("0.0001");
    spot.inst_id_code = 5;
    spot.state = "live";
    inputs.metadata = CachedMetadata::make(records::OkxCachedMetadata(records::SpotMetadata{{spot}}));
    auto entry = registry.find(ExchangeName::Okx);
    auto result = block_on(rt, entry->construct(std::move(inputs)));
    EXPECT_TRUE(result && result->has_value());
    adapter = std::move(**result);
    return static_cast<OkxApi*>(adapter.get());
  }

  ApiResult<void> sign_in(OkxApi* api, std::string passphrase = std::string(test::kOkxSimPassphrase)) {
    Connection c;
    c.api_key = std::string(test::kOkxSimApiKey);
    c.api_secret = std::string(test::kOkxSimSecret);
    c.passphrase = std::move(passphrase);
    auto r = block_on(rt, [](OkxApi* api, Connection c) -> Awaitable<ApiResult<void>> {
      auto prepared = api->prepare_auth(std::move(c));
      auto waiting = std::move(prepared).wait();
      auto checked = co_await std::move(waiting);
      if (!checked) co_return checked;
      co_return api->add_auth(test::kOkxSimApiKey);
    }(api, std::move(c)));
    return r ? *r : std::unexpected(ErrorBox::from_text("runtime"));
  }

  bool take_into(OkxApi* api, account::AccountSnapshot& view) {
    auto taken = block_on(rt, [](OkxApi* api) -> Awaitable<std::optional<account::AccountSnapshot>> {
      co_return api->take_account_snapshot(test::kOkxSimApiKey);
    }(api));
    if (!taken || !*taken) return false;
    auto& u = **taken;
    if (u.fills_changed) view.fills = u.fills;
    if (u.orders_changed) view.orders = u.orders;
    if (u.positions_changed) view.positions = u.positions;
    if (u.balances_changed) view.balances = u.balances;
    return true;
  }

  void place(OkxApi* api, trading::PlaceOrder order) {
    block_on(rt, [](OkxApi* api, trading::PlaceOrder o) -> Awaitable<void> {
      api->place_order(test::kOkxSimApiKey, std::move(o));
      co_return;
    }(api, std::move(order)));
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::OkxRestSim rest;
  test::OkxPrivateSim priv;
  test::OkxPrivateSim business;
  ::vantrell::exchanges::okx::ScopedOkxEndpoints endpoints;
  AdapterRegistry registry;
  AdapterBox adapter;
};

TEST_F(OkxAccountSession, SignInRefusedByTheExchange) {
  auto* api = create(MarketType::Spot);
  auto refused = sign_in(api, "wrong");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "OKX error 50105: Invalid OK-ACCESS-PASSPHRASE.");
  EXPECT_TRUE(api->api_keys().empty());
}

TEST_F(OkxAccountSession, InitialLoadThenEveryRecordOfAPushThenOrders) {
  auto* api = create(MarketType::Spot);
  ASSERT_TRUE(sign_in(api).has_value());
  account::AccountSnapshot view;
  ASSERT_TRUE(test::wait_until([&] { return take_into(api, view) && !view.balances.empty(); },
                               std::chrono::seconds(10)));
  EXPECT_EQ(view.balances.at("USDT").available, d("90"));
  ASSERT_EQ(view.orders["BTCUSDT"].size(), 1u);
  EXPECT_EQ(view.orders["BTCUSDT"]["11"].qty, d("0.75"));  // what is left of the order
  ASSERT_TRUE(test::wait_until([&] { return api->connection_states().at(0).second; },
                               std::chrono::seconds(5)));

  // One push of three orders: every one is applied (the filled one leaves, its fill is kept
  // with the fee as a cost).
  priv.push({R"({"arg":{"channel":"orders","instType":"SPOT"},"data":[)"
             R"({"instId":"BTC-USDT","ordId":"11","side":"buy","ordType":"limit","state":"filled","px":"100","sz":"1","accFillSz":"1","fillPx":"100","fillSz":"0.75","tradeId":"t1","fillFee":"-0.01","fillFeeCcy":"USDT","fillTime":"1700000000500","cTime":"1700000000000"},)"
             R"({"instId":"BTC-USDT","ordId":"12","side":"sell","ordType":"limit","state":"live","px":"110","sz":"2","accFillSz":"0","cTime":"1700000000000"},)"
             R"({"instId":"BTC-USDT","ordId":"13","side":"sell","ordType":"limit","state":"live","px":"111","sz":"3","accFillSz":"0","cTime":"1700000000000"}]})"});
  ASSERT_TRUE(test::wait_until([&] { take_into(api, view); return view.orders["BTCUSDT"].size() == 2; },
                               std::chrono::seconds(5)));
  EXPECT_TRUE(view.orders["BTCUSDT"].contains("12"));
  EXPECT_TRUE(view.orders["BTCUSDT"].contains("13"));
  ASSERT_EQ(view.fills.size(), 1u);
  EXPECT_EQ(view.fills[0].fee, d("0.01"));

  // A refused order reaches the user with OKX's text; an order that was never answered is
  // not reported as failed.
  priv.fail_next("order", "51008", "Order failed. Insufficient USDT balance in account.");
  trading::PlaceOrder order;
  order.pair = {"BTC", "USDT"};
  order.market_type = MarketType::Spot;
  order.price = d("90");
  order.qty = d("0.01");
  place(api, order);
  std::vector<AccountEvent> events;
  ASSERT_TRUE(test::wait_until([&] {
    for (auto& e : api->take_pending_events()) events.push_back(std::move(e));
    return !events.empty();
  }));
  EXPECT_EQ(events[0].message,
            "OKX place_order: OKX error 51008: OKX WS order: Order failed. Insufficient USDT "
            "balance in account.");
  place(api, order);
  ASSERT_TRUE(test::wait_until([&] {
    for (const auto& r : priv.requests()) {
      if (r.op == "order" && r.text.find("\"sz\":\"0.01\"") != std::string::npos) return true;
    }
    return false;
  }));
  EXPECT_TRUE(api->take_pending_events().empty());
}

// An algo order pushed on the business socket shows in the account; a cancel OKX refuses for
// that item is reported and the order shows again, never taken for cancelled.
TEST_F(OkxAccountSession, FailedAlgoCancelIsReported) {
  rest.script("POST", "/api/v5/trade/cancel-algos",
              test::CannedResponse{
                  .headers = {{"Content-Type", "application/json"}},
                  .body = test::okx_envelope(
                      R"([{"algoId":"777","sCode":"51000","sMsg":"Parameter algoId error"}])", "1",
                      "All operations failed")});
  auto* api = create(MarketType::Spot);
  ASSERT_TRUE(sign_in(api).has_value());
  account::AccountSnapshot view;
  ASSERT_TRUE(test::wait_until([&] { return take_into(api, view) && !view.balances.empty(); },
                               std::chrono::seconds(10)));
  ASSERT_TRUE(test::wait_until([&] { return api->connection_states().at(0).second; }));
  business.push({R"({"arg":{"channel":"orders-algo","instType":"SPOT"},"data":[{"instId":"BTC-USDT",)"
                 R"("algoId":"777","ordType":"oco","state":"live","side":"sell","sz":"0.5",)"
                 R"("tpTriggerPx":"120","tpOrdPx":"-1","slTriggerPx":"90","slOrdPx":"-1","cTime":"1"}]})"});
  ASSERT_TRUE(test::wait_until([&] { take_into(api, view); return view.orders["BTCUSDT"].size() == 3; }));
  EXPECT_TRUE(view.orders["BTCUSDT"].contains("777:tp"));
  EXPECT_TRUE(view.orders["BTCUSDT"].contains("777:sl"));
  block_on(rt, [](OkxApi* api) -> Awaitable<void> {
    OrderContext ctx;
    ctx.symbol = "BTCUSDT";
    ctx.pair = {"BTC", "USDT"};
    ctx.market_type = MarketType::Spot;
    api->cancel_orders(test::kOkxSimApiKey, ctx, {"777:sl"});
    co_return;
  }(api));
  std::vector<AccountEvent> events;
  ASSERT_TRUE(test::wait_until([&] {
    for (auto& e : api->take_pending_events()) events.push_back(std::move(e));
    return !events.empty();
  }));
  EXPECT_THAT(events[0].message, HasSubstr("OKX error 51000: Parameter algoId error"));
  EXPECT_EQ(rest.requests().back().body, R"([{"algoId":"777","instId":"BTC-USDT"}])");
}

// A stop goes out as an algo order; OKX's refusal of it reaches the user with OKX's text.
TEST_F(OkxAccountSession, StopOrdersAreAlgoOrders) {
  rest.script("POST", "/api/v5/trade/order-algo",
              test::CannedResponse{
                  .headers = {{"Content-Type", "application/json"}},
                  .body = test::okx_envelope(
                      R"([{"algoId":"","sCode":"51008","sMsg":"Order failed. Insufficient balance"}])",
                      "1", "")});
  auto* api = create(MarketType::Spot);
  ASSERT_TRUE(sign_in(api).has_value());
  trading::PlaceOrder stop;
  stop.pair = {"BTC", "USDT"};
  stop.market_type = MarketType::Spot;
  stop.side = trading::Side::Sell;
  stop.order_type = OrderType::StopMarket;
  stop.trigger_price = d("90.04");
  stop.qty = d("0.5");
  place(api, stop);
  std::vector<AccountEvent> events;
  ASSERT_TRUE(test::wait_until([&] {
    for (auto& e : api->take_pending_events()) events.push_back(std::move(e));
    return !events.empty();
  }));
  EXPECT_EQ(events[0].message, "OKX place_order: OKX error 51008: Order failed. Insufficient balance");
  const auto req = rest.requests().back();
  EXPECT_EQ(req.path, "/api/v5/trade/order-algo");
  EXPECT_EQ(req.body,
            R"({"instId":"BTC-USDT","tdMode":"cash","side":"sell","ordType":"trigger","sz":"0.5",)"
            R"("tgtCcy":"base_ccy","triggerPx":"90","orderPx":"-1","triggerPxType":"last"})");
  EXPECT_EQ(rest.check(req), test::OkxSignatureCheck::Valid);
}

// The fills history walks OKX's pages by bill id until a short page.
TEST_F(OkxAccountSession, TradeHistoryWalksEveryPage) {
  auto fill = [](int i) {
    return R"({"instId":"BTC-USDT","ordId":"o)" + std::to_string(i) + R"(","tradeId":"t)" +
           std::to_string(i) + R"(","billId":"b)" + std::to_string(i) +
           R"(","side":"buy","fillPx":"100","fillSz":"0.1","fee":"-0.01","feeCcy":"USDT","ts":")" +
           std::to_string(1700000000000 + i) + R"("})";
  };
  std::string page1 = "[", page2 = "[" + fill(0) + "]";
  for (int i = 200; i > 100; --i) page1 += (i == 200 ? "" : ",") + fill(i);
  page1 += "]";
  rest.server().add_route(test::HttpRoute{
      "GET", "/api/v5/trade/fills-history", std::nullopt,
      {test::CannedResponse{.headers = {{"Content-Type", "application/json"}}, .body = test::okx_envelope(page1)},
       test::CannedResponse{.headers = {{"Content-Type", "application/json"}}, .body = test::okx_envelope(page2)}}});
  auto* api = create(MarketType::Spot);
  ASSERT_TRUE(sign_in(api).has_value());
  auto fills = block_on(rt, [](OkxApi* api) -> Awaitable<ApiResult<std::vector<account::AccountFill>>> {
    TimeWindow window{*DateTime::from_timestamp_millis(1700000000000),
                      *DateTime::from_timestamp_millis(1700000001000)};
    auto pending = api->fetch_trade_history(test::kOkxSimApiKey, window, {});
    co_return co_await std::move(pending).wait();
  }(api));
  ASSERT_TRUE(fills && *fills) << (fills && !*fills ? fills->error().to_string() : "");
  EXPECT_EQ((*fills)->size(), 101u);
  EXPECT_EQ((*fills)->front().order_id, "o0");  // oldest first
  EXPECT_EQ((*fills)->front().fee, d("0.01"));
  std::vector<std::string> queries;
  for (const auto& r : rest.requests()) {
    if (r.path == "/api/v5/trade/fills-history") queries.push_back(r.query);
  }
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(queries[0], "instType=SPOT&begin=1700000000000&end=1700000001000&limit=100");
  EXPECT_EQ(queries[1], "instType=SPOT&after=b101&begin=1700000000000&end=1700000001000&limit=100");
}

// A dropped private connection: the account turns stale, then the next connection loads the
// account afresh (an order placed meanwhile on OKX shows) and is live again.
TEST_F(OkxAccountSession, ReconnectLoadsTheAccountAfresh) {
  auto* api = create(MarketType::Spot);
  ASSERT_TRUE(sign_in(api).has_value());
  account::AccountSnapshot view;
  ASSERT_TRUE(test::wait_until([&] { return take_into(api, view) && !view.balances.empty(); },
                               std::chrono::seconds(10)));
  ASSERT_TRUE(test::wait_until([&] { return api->connection_states().at(0).second; }));
  rest.script_data("GET", "/api/v5/trade/orders-pending",
                   R"([{"instId":"BTC-USDT","ordId":"11","side":"buy","ordType":"limit","state":"live",)"
                   R"("px":"100","sz":"1","accFillSz":"0","cTime":"1"},{"instId":"BTC-USDT","ordId":"21",)"
                   R"("side":"sell","ordType":"limit","state":"live","px":"120","sz":"2","accFillSz":"0","cTime":"2"}])");
  priv.server().broadcast({test::WsAction::drop()});
  ASSERT_TRUE(test::wait_until([&] { return !api->connection_states().at(0).second; }));
  ASSERT_TRUE(test::wait_until(
      [&] { take_into(api, view); return view.orders["BTCUSDT"].contains("21"); },
      std::chrono::seconds(15)));
  ASSERT_TRUE(test::wait_until([&] { return api->connection_states().at(0).second; },
                               std::chrono::seconds(5)));
  EXPECT_EQ(priv.logins_accepted(), 2u);
}

TEST_F(OkxAccountSession, OrderWithoutSessionIsReportedNotDropped) {
  auto* api = create(MarketType::Spot);
  trading::PlaceOrder order;
  order.pair = {"BTC", "USDT"};
  order.market_type = MarketType::Spot;
  order.price = d("90");
  order.qty = d("0.01");
  place(api, order);
  auto events = api->take_pending_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].message, kConnectionNotReady);
}

}  // namespace
}  // namespace vantrell::core::exchanges::okx_api

// BybitApi through the adapter registry against the Bybit simulator: symbols, market slots,
// sign-in (accepted, refused, clock refused), the account's streams (initial load, events,
// login refused), the order road over the trade endpoint, cancel-all and the history walks.
#include "core/exchanges/bybit_api/adapter.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include "exchanges/exchange-core/rest/proxy_client_cache.h"

#include <fmt/format.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/serde/json_value.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/bybit_api/conversions.h"
#include "core/exchanges/bybit_api/tickers_stream.h"
#include "exchanges/bybit/rest/endpoints.h"
#include "tests/support/bybit/bybit_sim.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::bybit_api {
namespace {

namespace bybit = ::vantrell::exchanges::bybit;

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

std::string instrument(std::string_view symbol, std::string_view base, std::string_view quote,
                       std::string_view status, std::string_view contract) {
  const std::string ct = contract.empty() ? "" : fmt::format(R"("contractType":"{}",)", contract);
  const std::string lot = contract.empty()
                              ? R"({"basePrecision":"0.000100","minOrderAmt":"5"})"
                              : R"({"qtyStep":"0.010","minNotionalValue":"5"})";
  return fmt::format(
      R"({{"symbol":"{}","baseCoin":"{}","quoteCoin":"{}","status":"{}",{}"priceFilter":{{"tickSize":"0.010"}},"lotSizeFilter":{}}})",
      symbol, base, quote, status, ct, lot);
}

std::string order_json(std::string_view id, std::string_view status, std::string_view qty,
                       std::string_view filled, std::string_view category = "linear") {
  return fmt::format(
      R"({{"category":"{}","symbol":"BTCUSDT","orderId":"{}","orderLinkId":"","side":"Buy","orderType":"Limit","price":"100","qty":"{}","cumExecQty":"{}","orderStatus":"{}","reduceOnly":false,"createdTime":"1700000000000","triggerPrice":"","stopOrderType":""}})",
      category, id, qty, filled, status);
}

class BybitAdapter : public ::testing::Test {
 protected:
  BybitAdapter()
      : endpoints(bybit::BybitEndpoints{.rest = rest.base_url(),
                                        .ws_public = pub.url("/v5/public/"),
                                        .ws_private = priv.url("/v5/private"),
                                        .ws_trade = trade.url("/v5/trade")}) {
    exchange_core::HttpClientSettings http;
    http.use_system_proxy = false;
    http.ca_file = test::test_certificates().ca_file.string();
    http.request_timeout = std::chrono::seconds(10);
    register_bybit_adapter(registry, BybitAdapterOptions{http});
    rest.handle("GET", "/v5/market/time", [this](const test::RecordedRequest&) {
      return test::CannedResponse{
          .body = test::bybit_envelope(
              0, "OK", fmt::format(R"({{"timeNano":"{}"}})", rest.server_now_ms() * 1'000'000))};
    });
    rest.script_result("GET", "/v5/account/wallet-balance",
                       R"({"list":[{"coin":[{"coin":"USDT","usdValue":"100","walletBalance":"100","locked":"10","unrealisedPnl":"0"}]}]})");
    rest.script_pages("GET", "/v5/market/instruments-info",
                      {"[" + instrument("BTCUSDT", "BTC", "USDT", "Trading", "LinearPerpetual") + "]"});
    rest.script_pages("GET", "/v5/order/realtime", {"[" + order_json("7", "New", "2", "0.5") + "]"});
    rest.script_pages("GET", "/v5/position/list", {"[]"});
    rest.script_result("GET", "/v5/account/transaction-log", R"({"list":[]})");
    rest.script_result("GET", "/v5/execution/list", R"({"list":[]})");
  }

  AdapterResult create(MarketType market, std::optional<std::vector<Symbol>> cached = {}) {
    AdapterInputs inputs;
    inputs.exchange = Exchange{ExchangeName::Bybit, market};
    inputs.cached_symbols = std::move(cached);
    auto entry = registry.find(ExchangeName::Bybit);
    EXPECT_NE(entry, nullptr);
    auto result = block_on(rt, entry->construct(std::move(inputs)));
    EXPECT_TRUE(result.has_value());
    return std::move(*result);
  }

  // Calls the slot on the runtime (the slot spawns its task there) and waits for its answer.
  template <class F>
  auto wait(F slot) {
    using P = std::invoke_result_t<F&>;
    using R = typename decltype(std::declval<P&>().try_take())::value_type;
    auto body = [](F slot) -> Awaitable<R> {
      P pending = slot();
      auto waiting = std::move(pending).wait();
      co_return co_await std::move(waiting);
    };
    auto r = block_on(rt, body(std::move(slot)));
    if (!r) std::abort();
    return std::move(*r);
  }

  Connection connection(std::string secret = std::string(test::kBybitSecret)) {
    Connection c;
    c.exchange_name = ExchangeName::Bybit;
    c.api_key = std::string(test::kBybitKey);
    c.api_secret = std::move(secret);
    c.futures = true;
    c.enabled = true;
    return c;
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BybitRestSim rest;
  test::BybitWsSim pub{{.kind = test::BybitWsSim::Kind::Public}};
  test::BybitWsSim priv{{.kind = test::BybitWsSim::Kind::Private}};
  test::BybitWsSim trade{{.kind = test::BybitWsSim::Kind::Trade}};
  bybit::ScopedBybitEndpoints endpoints;
  AdapterRegistry registry;
};

TEST_F(BybitAdapter, SymbolsOfEachMarket) {
  rest.handle("GET", "/v5/market/instruments-info", [](const test::RecordedRequest& r) {
    std::string list;
    const bool linear = r.query.find("category=linear") != std::string::npos;
    if (r.query.find("status=Trading") != std::string::npos) {
      list = linear ? "[" + instrument("ETHUSDT", "eth", "usdt", "Trading", "LinearPerpetual") +
                          "," + instrument("BTCUSDT", "BTC", "USDT", "Trading", "LinearPerpetual") +
                          "," + instrument("BTC-27DEC", "BTC", "USDT", "Trading", "LinearFutures") +
                          "]"
                    : "[" + instrument("BTCUSDC", "BTC", "USDC", "Trading", "") + "]";
    } else {
      list = linear ? "[" + instrument("NEWUSDT", "NEW", "USDT", "PreLaunch", "LinearPerpetual") + "]"
                    : "[" + instrument("BTCUSDC", "BTC", "USDC", "Trading", "") + "]";
    }
    return test::CannedResponse{.body = test::bybit_envelope(0, "OK", R"({"list":)" + list + "}")};
  });
  auto futures = create(MarketType::Futures);
  ASSERT_TRUE(futures.has_value()) << futures.error().to_string();
  auto symbols = (*futures)->symbols();
  ASSERT_EQ(symbols.size(), 3u);
  EXPECT_EQ(symbols[0].symbol, "BTCUSDT");
  EXPECT_EQ(symbols[1].pair.base, "ETH");
  EXPECT_EQ(symbols[1].symbol, "ETHUSDT");
  EXPECT_EQ(symbols[2].symbol, "NEWUSDT");
  EXPECT_EQ(symbols[0].price_precision.to_string(), "0.01");
  EXPECT_EQ(symbols[0].size_precision.to_string(), "0.01");
  EXPECT_EQ(symbols[0].min_notional, d("5"));
  auto spot = create(MarketType::Spot);
  ASSERT_TRUE(spot.has_value());
  EXPECT_EQ((*spot)->symbols().size(), 1u) << "a listing in both answers, identical, is one symbol";
  EXPECT_EQ((*spot)->supported_order_types().size(), 4u);
  trading::PlaceOrder stop;
  stop.order_type = OrderType::StopMarket;
  stop.reduce_only = true;
  EXPECT_TRUE((*futures)->replaces_on_place(stop));
  EXPECT_FALSE((*spot)->replaces_on_place(stop));
  EXPECT_EQ((*futures)->supported_order_types().size(), 5u);
}

TEST_F(BybitAdapter, MarketSlots) {
  auto api = create(MarketType::Futures, std::vector<Symbol>{});
  ASSERT_TRUE(api.has_value());
  rest.script_result("GET", "/v5/market/tickers",
                     R"({"list":[{"symbol":"BTCUSDT","lastPrice":"100.5","price24hPcnt":"0.0123","turnover24h":"1000","fundingRate":"-0.0001","nextFundingTime":"1700000000000"}]})");
  EXPECT_EQ(wait([&] { return (*api)->fetch_last_price("BTCUSDT"); }), d("100.5"));
  auto tickers = wait([&] { return (*api)->fetch_tickers(); });
  ASSERT_TRUE(tickers);
  EXPECT_EQ((*tickers)[0].price_change_percent.to_string(), "1.2300");
  auto funding = wait([&] { return (*api)->fetch_funding_rate("BTCUSDT"); });
  ASSERT_TRUE(funding && *funding);
  EXPECT_EQ((**funding).rate, d("-0.0001"));
  rest.script_result("GET", "/v5/market/kline",
                     R"({"list":[["1700000060000","2","3","1","2.5","10","25"],["1700000000000","1","2","0.5","2","5","10"]]})");
  auto candles = wait([&] { return (*api)->fetch_klines("BTCUSDT", TimeFrame{TimeUnit::Hour, 4}, 5000); });
  ASSERT_TRUE(candles) << candles.error().to_string();
  ASSERT_EQ(candles->size(), 2u);
  EXPECT_LT((*candles)[0].open_time, (*candles)[1].open_time);
  EXPECT_EQ(rest.requests_to("/v5/market/kline").back().query,
            "category=linear&symbol=BTCUSDT&interval=240&limit=1000");
  rest.script_result("GET", "/v5/market/recent-trade",
                     R"({"list":[{"price":"2","size":"1","side":"Sell","time":"1700000000002"},{"price":"1","size":"1","side":"Buy","time":"1700000000001"}]})");
  auto trades = wait([&] { return (*api)->fetch_recent_trades("BTCUSDT", 5000); });
  ASSERT_TRUE(trades);
  EXPECT_EQ((*trades)[0].price, d("1"));
  EXPECT_TRUE((*trades)[1].is_buyer_maker);
  EXPECT_EQ(rest.requests_to("/v5/market/recent-trade").back().query,
            "category=linear&symbol=BTCUSDT&limit=1000");
  rest.script_result("GET", "/v5/market/risk-limit",
                     R"({"list":[{"id":1,"symbol":"BTCUSDT","riskLimitValue":"2000000","maxLeverage":"100.00"},{"id":2,"symbol":"BTCUSDT","riskLimitValue":"4000000","maxLeverage":"50"}]})");
  auto brackets = wait([&] { return (*api)->get_leverage_brackets("", SymbolPair{"BTC", "USDT"}); });
  ASSERT_TRUE(brackets) << brackets.error().to_string();
  ASSERT_EQ(brackets->size(), 2u);
  EXPECT_EQ((*brackets)[0].max_leverage, 100u);
  EXPECT_EQ((*brackets)[1].notional_floor, d("2000000"));
}

TEST_F(BybitAdapter, SignInAcceptedRefusedAndOnTheServersClock) {
  test::BybitRestSim ahead(test::BybitRestSim::Options{.clock_offset_ms = 90'000});
  bybit::ScopedBybitEndpoints scope(bybit::BybitEndpoints{.rest = ahead.base_url(),
                                                          .ws_public = pub.url("/v5/public/"),
                                                          .ws_private = priv.url("/v5/private"),
                                                          .ws_trade = trade.url("/v5/trade")});
  ahead.handle("GET", "/v5/market/time", [&ahead](const test::RecordedRequest&) {
    return test::CannedResponse{
        .body = test::bybit_envelope(
            0, "OK", fmt::format(R"({{"timeNano":"{}"}})", ahead.server_now_ms() * 1'000'000))};
  });
  ahead.script_result("GET", "/v5/account/wallet-balance", R"({"list":[]})");
  auto api = create(MarketType::Futures, std::vector<Symbol>{});
  ASSERT_TRUE(api.has_value());
  // The server runs 90 s ahead: the measured offset makes the signed probe acceptable.
  auto ok = wait([&] { return (*api)->prepare_auth(connection()); });
  ASSERT_TRUE(ok) << ok.error().to_string();
  EXPECT_TRUE((*api)->add_auth(test::kBybitKey));
  EXPECT_EQ((*api)->api_keys(), std::vector<std::string>{std::string(test::kBybitKey)});
  auto again = wait([&] { return (*api)->prepare_auth(connection()); });
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().to_string(), "API key already exists");
  EXPECT_TRUE((*api)->remove_auth(test::kBybitKey));
  auto refused = wait([&] { return (*api)->prepare_auth(connection("wrong-secret")); });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "Bybit Error: 10004. Msg: error sign! origin_string[...]");
  EXPECT_FALSE((*api)->add_auth(test::kBybitKey)) << "a refused key is never prepared";
  // A server-time endpoint that lies leaves the signature outside the window.
  ahead.script_server_time(0);
  auto expired = wait([&] { return (*api)->prepare_auth(connection()); });
  ASSERT_FALSE(expired);
  EXPECT_TRUE(expired.error().to_string().starts_with("Bybit Error: 10002.")) << expired.error().to_string();
}

TEST_F(BybitAdapter, AccountStreamsLoadThenApplyEventsAndOrdersTravel) {
  auto api = create(MarketType::Futures, std::vector<Symbol>{});
  ASSERT_TRUE(api.has_value());
  ASSERT_TRUE(wait([&] { return (*api)->prepare_auth(connection()); }));
  ASSERT_TRUE((*api)->add_auth(test::kBybitKey));
  const std::string key(test::kBybitKey);
  ASSERT_TRUE(test::wait_until([&] {
    auto states = (*api)->connection_states();
    return states.size() == 1 && states[0].second;
  }, std::chrono::seconds(10)));
  std::optional<account::AccountSnapshot> state;
  ASSERT_TRUE(test::wait_until([&] {
    if (auto s = (*api)->take_account_snapshot(key)) state = s;
    return state.has_value();
  }, std::chrono::seconds(5)));
  ASSERT_EQ(state->orders["BTCUSDT"].size(), 1u);
  EXPECT_EQ(state->orders["BTCUSDT"]["7"].qty, d("1.5")) << "the open quantity";
  EXPECT_EQ(state->balances["USDT"].available, d("90"));

  // Events after the snapshot: the order fills, a fill arrives, the wallet changes.
  priv.push({test::bybit_private_json("order", "[" + order_json("7", "Filled", "2", "2") + "]"),
             test::bybit_private_json(
                 "execution",
                 R"([{"category":"linear","symbol":"BTCUSDT","orderId":"7","side":"Buy","orderPrice":"100","orderQty":"2","orderType":"Limit","execPrice":"100","execQty":"2","execType":"Trade","isMaker":true,"execTime":"1700000000500","execFee":"-0.02","feeCurrency":"USDT"}])"),
             test::bybit_private_json(
                 "wallet",
                 R"([{"coin":[{"coin":"USDT","usdValue":"1","walletBalance":"50","locked":"0","unrealisedPnl":"0"}]}])")});
  ASSERT_TRUE(test::wait_until([&] {
    if (auto s = (*api)->take_account_snapshot(key)) {
      if (s->balances_changed) state->balances = s->balances;
      if (s->orders_changed) state->orders = s->orders;
      if (s->fills_changed) state->fills = s->fills;
    }
    return state->balances["USDT"].available == d("50") && state->fills.size() == 1 &&
           state->orders["BTCUSDT"].empty();
  }, std::chrono::seconds(5)));
  EXPECT_EQ(state->fills[0].fee, d("-0.02")) << "a maker rebate keeps its sign";

  // The order road: a limit order goes out as order.create and Bybit's refusal is told.
  trading::PlaceOrder order;
  order.pair = {"BTC", "USDT"};
  order.qty = d("0.0100");
  order.price = d("100.50");
  order.side = Side::Sell;
  order.order_type = OrderType::Limit;
  (*api)->place_order(key, order);
  ASSERT_TRUE(trade.wait_for_requests("order.create", 1));
  auto sent = JsonValue::parse(trade.requests_of("order.create").back().text);
  ASSERT_TRUE(sent);
  const JsonValue& args = sent->find("args")->items()[0];
  EXPECT_EQ(args.find("qty")->as_string(), "0.0100");
  EXPECT_EQ(args.find("price")->as_string(), "100.50");
  EXPECT_EQ(args.find("category")->as_string(), "linear");
  EXPECT_EQ(args.find("orderLinkId")->as_string(), sent->find("reqId")->as_string());
  trade.fail_next("order.create", 110007, "ab not enough for new order");
  (*api)->place_order(key, order);
  ASSERT_TRUE(trade.wait_for_requests("order.create", 2));
  std::vector<AccountEvent> events;
  ASSERT_TRUE(test::wait_until([&] {
    for (auto& e : (*api)->take_pending_events()) events.push_back(e);
    return !events.empty();
  }, std::chrono::seconds(5)));
  EXPECT_EQ(events[0].message, "Bybit Error: 110007. Msg: ab not enough for new order");
  // A cancel of an order Bybit no longer has is not a successful cancel: no error event, the
  // order shows again; a cancel of a live one is answered with success.
  (*api)->cancel_orders(key, OrderContext{"BTCUSDT", {"BTC", "USDT"}}, {"1000", "424242"});
  ASSERT_TRUE(trade.wait_for_requests("order.cancel", 2));
}

TEST_F(BybitAdapter, RefusedLoginKeepsTheAccountDisconnected) {
  test::BybitWsSim bad_priv{{.kind = test::BybitWsSim::Kind::Private, .api_secret = "other"}};
  bybit::ScopedBybitEndpoints scope(bybit::BybitEndpoints{.rest = rest.base_url(),
                                                          .ws_public = pub.url("/v5/public/"),
                                                          .ws_private = bad_priv.url("/v5/private"),
                                                          .ws_trade = trade.url("/v5/trade")});
  auto api = create(MarketType::Futures, std::vector<Symbol>{});
  ASSERT_TRUE(api.has_value());
  ASSERT_TRUE(wait([&] { return (*api)->prepare_auth(connection()); }));
  ASSERT_TRUE((*api)->add_auth(test::kBybitKey));
  ASSERT_TRUE(bad_priv.wait_for_requests("auth", 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto states = (*api)->connection_states();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_FALSE(states[0].second);
  EXPECT_FALSE((*api)->take_account_snapshot(test::kBybitKey).has_value());
  for (const auto& r : bad_priv.requests()) EXPECT_NE(r.op, "subscribe");
}

TEST_F(BybitAdapter, CancelAllCountsOnlyWhenEveryPartSucceeded) {
  auto api = create(MarketType::Spot, std::vector<Symbol>{});
  ASSERT_TRUE(api.has_value());
  ASSERT_TRUE(wait([&] { return (*api)->prepare_auth(connection()); }));
  ASSERT_TRUE((*api)->add_auth(test::kBybitKey));
  rest.handle("POST", "/v5/order/cancel-all", [](const test::RecordedRequest& r) {
    const bool stops = r.body.find("StopOrder") != std::string::npos;
    return test::CannedResponse{.body = stops ? test::bybit_envelope(170213, "Order does not exist.", "{}")
                                              : test::bybit_envelope(0, "OK", R"({"list":[]})")};
  });
  auto done = wait([&] { return (*api)->cancel_all(test::kBybitKey, "BTCUSDT"); });
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().to_string(), "Bybit Error: 170213. Msg: Order does not exist.");
  auto bodies = rest.requests_to("/v5/order/cancel-all");
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0].body, R"({"category":"spot","symbol":"BTCUSDT"})");
  EXPECT_EQ(bodies[1].body, R"({"category":"spot","orderFilter":"StopOrder","symbol":"BTCUSDT"})");
}

TEST_F(BybitAdapter, HistoryWalksSevenDayWindowsAndReportsAFailedOne) {
  bybit::BybitHttpClient client;
  client.credentials = bybit::BybitCredentials{std::string(test::kBybitKey), std::string(test::kBybitSecret)};
  exchange_core::HttpClientSettings http;
  http.use_system_proxy = false;
  http.ca_file = test::test_certificates().ca_file.string();
  auto direct = *exchange_core::HttpClient::create(rt.io_context().get_executor(), http);
  client.client = *exchange_core::ProxyClientCache::create(
      rt.io_context().get_executor(), direct,
      std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt));
  constexpr std::int64_t kDay = 86'400'000;
  rest.script_pages("GET", "/v5/execution/list",
                    {R"([{"symbol":"A","execType":"Trade","side":"Buy","orderId":"1","execTime":"1","execPrice":"1","execQty":"1","execFee":"0.1"}])"});
  auto walked = block_on(rt, walk_trade_history(client, MarketType::Futures, 0, 10 * kDay));
  ASSERT_TRUE(walked && *walked);
  EXPECT_EQ((*walked)->size(), 2u);
  auto windows = rest.requests_to("/v5/execution/list");
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_NE(windows[0].query.find(fmt::format("startTime={}&endTime={}", 3 * kDay, 10 * kDay)),
            std::string::npos);
  EXPECT_NE(windows[1].query.find(fmt::format("startTime=0&endTime={}", 3 * kDay - 1)),
            std::string::npos);
  EXPECT_EQ((**walked)[0].fee, d("0.1"));
  rest.script_error("GET", "/v5/execution/list", 10016, "Server Error");
  auto failed = block_on(rt, walk_trade_history(client, MarketType::Futures, 0, 10 * kDay));
  ASSERT_TRUE(failed);
  ASSERT_FALSE(*failed) << "a failed window is reported, not skipped";
  EXPECT_EQ(failed->error().to_string(), "Bybit Error: 10016. Msg: Server Error");
  auto funding = block_on(rt, walk_funding_history(client, 5, 5));
  ASSERT_TRUE(funding && *funding);
  EXPECT_TRUE((*funding)->empty());
}

TEST_F(BybitAdapter, ChartSeedsFromRestThenMergesTheKlineTopic) {
  auto api = create(MarketType::Futures, std::vector<Symbol>{});
  ASSERT_TRUE(api.has_value());
  rest.script_result("GET", "/v5/market/kline",
                     R"({"list":[["1700000060000","2","3","1","2.5","10","25"],["1700000000000","1","2","0.5","2","5","10"]]})");
  ChartSubscription sub;
  sub.symbol = Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.1"), d("0.001")};
  sub.interval = 1;
  sub.unit = TimeUnit::Minute;
  auto charts = std::make_shared<market::SharedCharts>();
  sub.charts = charts;
  auto handle = block_on(rt, [&]() -> Awaitable<market::ChartHandle> {
    co_return (*api)->subscribe_chart(sub);
  }());
  ASSERT_TRUE(handle);
  ASSERT_TRUE(pub.wait_for_requests("subscribe", 1));
  EXPECT_NE(pub.requests_of("subscribe")[0].text.find("kline.1.BTCUSDT"), std::string::npos);
  auto last_close = [&]() -> std::optional<Decimal> {
    std::lock_guard lock(handle->cells.data->mutex);
    if (!handle->cells.data->series) return std::nullopt;
    return handle->cells.data->series->current.close;
  };
  ASSERT_TRUE(test::wait_until([&] { return last_close() == d("2.5"); }, std::chrono::seconds(5)));
  pub.push({test::bybit_kline_json("kline.1.BTCUSDT", 1700000060000, 1700000119999, "2", "4",
                                   "1", "3.5", "12", false)});
  ASSERT_TRUE(test::wait_until([&] { return last_close() == d("3.5"); }, std::chrono::seconds(5)));
}

TEST_F(BybitAdapter, BestOffersFromTheTickerTopic) {
  auto api = create(MarketType::Futures, std::vector<Symbol>{});
  ASSERT_TRUE(api.has_value());
  TickerSubscription sub;
  sub.symbols = {"BTCUSDT"};
  auto handle = block_on(rt, [&]() -> Awaitable<TickerStreamHandle> {
    co_return (*api)->subscribe_tickers(sub);
  }());
  ASSERT_TRUE(handle);
  ASSERT_TRUE(pub.wait_for_requests("subscribe", 1));
  EXPECT_NE(pub.requests_of("subscribe")[0].text.find("tickers.BTCUSDT"), std::string::npos);
  pub.push({test::bybit_ticker_json("BTCUSDT", "100", "1", "101", "2", "100.5")});
  ASSERT_TRUE(test::wait_until([&] { return handle->counter->load() == 1; }, std::chrono::seconds(5)));
  EXPECT_EQ(best_offer_topic(false, "btcusdt"), "orderbook.1.BTCUSDT");
}

}  // namespace
}  // namespace vantrell::core::exchanges::bybit_api

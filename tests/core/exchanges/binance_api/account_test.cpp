// The account side of BinanceApi: the REST account reads and their records, the history walks,
// and the "User data" stream of a signed-in account against the simulator (initial load with
// the back-fill, events, the account's books emptied when the connection goes, a fresh load
// after the reconnect).
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include <algorithm>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/log/capture.h"
#include "base/serde/serde.h"
#include "core/account/traded_symbols.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/binance_api/account_rest.h"
#include "core/exchanges/binance_api/adapter.h"
#include "core/exchanges/binance_api/user_data_stream.h"
#include "core/stream/connection_errors.h"
#include "exchanges/binance/rest/endpoints.h"
#include "exchanges/binance/rest/http_client.h"
#include "exchanges/exchange-core/rest/proxy_client_cache.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/binance/binance_sim_account.h"
#include "tests/support/books.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

namespace binance = ::vantrell::exchanges::binance;
namespace records = ::vantrell::exchanges::binance::records;

Decimal d(std::string_view t) {
  return Decimal::parse_or_panic(t);
}

template <class T>
T read_json(std::string_view text) {
  auto r = from_json<T>(text);
  EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().to_string());
  return std::move(*r);
}

// ---- records and conversions ----------------------------------------------------------------

TEST(BinanceAccountRecords, SpotBalancesDropEmptyAssetsAndNormalise) {
  auto info = read_json<::vantrell::exchanges::binance::records::SpotAccountInformation>(
      R"({"makerCommission":10,"balances":[{"asset":"BTC","free":"0.00000000","locked":"0.00000000"},)"
      R"({"asset":"ETH","free":"0.00100000","locked":"0.00000000"},)"
      R"({"a":"BNB","f":"0","l":"5.50"}]})");
  auto pair = spot_account_pair(info);
  EXPECT_TRUE(pair.positions.empty());
  ASSERT_EQ(pair.balances.size(), 2u);
  EXPECT_FALSE(pair.balances.contains("BTC"));
  EXPECT_EQ(pair.balances.at("ETH").available.to_string(), "0.001");
  EXPECT_EQ(pair.balances.at("ETH").locked.to_string(), "0");
  EXPECT_EQ(pair.balances.at("BNB").locked.to_string(), "5.5");
}

TEST(BinanceAccountRecords, FuturesAccountKeepsWalletBalancesAndOpenPositions) {
  auto info = read_json<records::AccountInformation>(
      R"({"assets":[{"asset":"USDT","walletBalance":"12.50000000","availableBalance":"1"},)"
      R"({"asset":"BNB","walletBalance":"0","availableBalance":"0"}],)"
      R"("positions":[{"symbol":"BTCUSDT","positionAmt":"0.000","entryPrice":"0.0"},)"
      R"({"symbol":"ETHUSDT","positionAmt":"-0.0100","entryPrice":"2000.50"},)"
      R"({"symbol":"ETHUSDT","positionAmt":"0.0200","entryPrice":"2001.00"}]})");
  auto pair = futures_account_pair(info);
  ASSERT_EQ(pair.balances.size(), 1u);
  EXPECT_EQ(pair.balances.at("USDT").available.to_string(), "12.5");
  EXPECT_TRUE(pair.balances.at("USDT").locked.is_zero());
  ASSERT_EQ(pair.positions.size(), 1u);  // the zero one left out, the later ETHUSDT wins
  EXPECT_EQ(pair.positions.at("ETHUSDT").size.to_string(), "0.02");
  EXPECT_EQ(pair.positions.at("ETHUSDT").entry_price.to_string(), "2001.00");  // as sent

  // Hedge mode: the long and the short of one symbol are two positions.
  auto hedge = futures_account_pair(read_json<records::AccountInformation>(
      R"({"assets":[],"positions":[)"
      R"({"symbol":"ETHUSDT","positionAmt":"0.02","entryPrice":"2001","positionSide":"LONG"},)"
      R"({"symbol":"ETHUSDT","positionAmt":"-0.01","entryPrice":"2100","positionSide":"SHORT"},)"
      R"({"symbol":"ETHUSDT","positionAmt":"0","entryPrice":"0","positionSide":"BOTH"}]})"));
  ASSERT_EQ(hedge.positions.size(), 2u);
  const account::PositionKey long_key{"ETHUSDT", account::PositionSide::Long};
  const account::PositionKey short_key{"ETHUSDT", account::PositionSide::Short};
  EXPECT_EQ(hedge.positions.at(long_key).size, d("0.02"));
  EXPECT_EQ(hedge.positions.at(short_key).size, d("-0.01"));
  EXPECT_EQ(hedge.positions.at(short_key).entry_price, d("2100"));
}

TEST(BinanceAccountRecords, FillsTakeDollarFeesAndTheirSide) {
  auto trades = read_json<std::vector<::vantrell::exchanges::binance::records::SpotAccountTrade>>(
      "[" +
      test::spot_my_trade_json("BTCUSDT", 0, "100", "0.5", false, 1'700'000'000'123, "0.05",
                               "USDT") +
      "," + test::spot_my_trade_json("BTCUSDT", 7, "100", "0.5", true, 1, "0.001", "BNB") + "]");
  auto sell = spot_fill(trades[0]);
  EXPECT_EQ(sell.order_id, "0");
  EXPECT_EQ(sell.side, account::Side::Sell);
  EXPECT_EQ(sell.fee, d("0.05"));
  EXPECT_TRUE(sell.pnl.is_zero());
  EXPECT_EQ(sell.time.timestamp_millis(), 1'700'000'000'123);
  EXPECT_TRUE(sell.fee_asset.empty());
  // A fee in a third coin has no price here: it stays in its own coin, never a silent 0.
  EXPECT_EQ(spot_fill(trades[1]).fee, d("0.001"));
  EXPECT_EQ(spot_fill(trades[1]).fee_asset, "BNB");
  EXPECT_EQ(spot_fill(trades[1]).side, account::Side::Buy);
}

TEST(BinanceAccountRecords, OpenOrdersAndAlgoOrdersBecomeAccountOrders) {
  auto open = read_json<records::AccountOrder>(
      R"({"symbol":"BTCUSDT","orderId":41,"clientOrderId":"x","price":"99","origQty":"1.000",)"
      R"("executedQty":"0.250","status":"PARTIALLY_FILLED","side":"SELL","type":"STOP_LOSS_LIMIT",)"
      R"("stopPrice":"98","time":1700000000000})");
  auto order = open_order_to_account_order(open);
  EXPECT_EQ(order.order_id, "41");
  EXPECT_EQ(order.qty.to_string(), "0.75");
  EXPECT_EQ(order.order_type, account::OrderType::StopLimit);
  EXPECT_EQ(order.trigger_price, d("98"));
  EXPECT_FALSE(order.reduce_only);

  struct Case {
    std::string type;
    std::string side;
    std::optional<std::string> client;
    std::string want_client;
    account::OrderType want_type;
  };
  const Case cases[] = {
      {"STOP_MARKET", "SELL", std::nullopt, "sl-9", account::OrderType::StopMarket},
      {"TAKE_PROFIT_MARKET", "SELL", std::string("abc"), "tp-9", account::OrderType::StopMarket},
      {"TAKE_PROFIT", "BUY", std::nullopt, "lb-9", account::OrderType::StopLimit},
      {"STOP", "SELL", std::nullopt, "ls-9", account::OrderType::StopLimit},
      {"TRAILING_STOP_MARKET", "SELL", std::string("tp-own"), "tp-own",
       account::OrderType::TrailingStop},
  };
  for (const auto& c : cases) {
    AlgoOrderResponse algo;
    algo.algoId = 9;
    algo.clientAlgoId = c.client;
    algo.symbol = "BTCUSDT";
    algo.side = c.side;
    algo.orderType = c.type;
    algo.algoStatus = "NEW";
    algo.quantity = d("0.500");
    algo.triggerPrice = d("95");
    algo.closePosition = true;
    auto converted = algo_order_to_account_order(algo, DateTime());
    EXPECT_EQ(converted.client_id, c.want_client) << c.type;
    EXPECT_EQ(converted.order_type, c.want_type) << c.type;
    EXPECT_EQ(converted.qty.to_string(), "0.5");
    EXPECT_TRUE(converted.price.is_zero());
    EXPECT_TRUE(converted.reduce_only);
  }

  // An algo order with an application client id pushes out a stale copy under another id.
  std::map<std::string, account::AccountOrder> symbol_orders;
  symbol_orders["1"] = account::AccountOrder{.client_id = "tp-own", .order_id = "1"};
  symbol_orders["2"] = account::AccountOrder{.client_id = "other", .order_id = "2"};
  prune_duplicate_client_ids(symbol_orders,
                             account::AccountOrder{.client_id = "tp-own", .order_id = "9"});
  EXPECT_EQ(symbol_orders.size(), 1u);
  EXPECT_TRUE(symbol_orders.contains("2"));

  AlgoOrderResponse triggered;
  triggered.algoStatus = "TRIGGERED";
  EXPECT_FALSE(algo_order_is_open(triggered));
  triggered.algoStatus = "TRIGGERING";
  EXPECT_TRUE(algo_order_is_open(triggered));
}

TEST(BinanceHistoryWindows, WalkBackwardsWithoutOverlap) {
  const std::int64_t end = 1'700'000'000'000;
  const std::int64_t day = kTradeHistoryWindowMs;
  EXPECT_TRUE(history_windows(end, end, day).empty());
  EXPECT_TRUE(history_windows(end + 1, end, day).empty());
  using W = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_EQ(history_windows(end - day, end, day), (W{{end - day, end}}));
  const std::int64_t start = end - day - 3'600'000;  // 25 hours
  EXPECT_EQ(history_windows(start, end, day), (W{{end - day, end}, {start, end - day - 1}}));
}

// ---- against the simulator ------------------------------------------------------------------

class BinanceAccountSession : public ::testing::Test {
 protected:
  BinanceAccountSession()
      : endpoints(
            binance::BinanceEndpoints{.spot_rest = sim.base_url(),
                                      .futures_rest = sim.base_url(),
                                      .futures_stream = stream_sim.base_url(),
                                      .spot_ws_api = api_sim.base_url(),
                                      .futures_ws_api = api_sim.base_url(),
                                      .ws_ca_file = test::test_certificates().ca_file.string()}) {
    exchange_core::HttpClientSettings http;
    http.use_system_proxy = false;
    http.ca_file = test::test_certificates().ca_file.string();
    http.request_timeout = std::chrono::seconds(10);
    register_binance_adapter(registry, BinanceAdapterOptions{http});
  }

  void script_time(std::chrono::milliseconds delay = {}) {
    const std::string body =
        "{\"serverTime\":" + std::to_string(utc_now().timestamp_millis()) + "}";
    sim.script("GET", "/api/v3/time", test::CannedResponse{.body = body, .delay = delay});
    sim.script("GET", "/fapi/v1/time", test::CannedResponse{.body = body, .delay = delay});
  }

  BinanceApi* create(MarketType market, std::vector<Connection> connections = {}) {
    AdapterInputs inputs;
    inputs.exchange = Exchange{ExchangeName::Binance, market};
    inputs.connections = std::move(connections);
    inputs.cached_symbols =
        std::vector<Symbol>{Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.01"), d("0.001")}};
    auto entry = registry.find(ExchangeName::Binance);
    auto result = block_on(rt, entry->construct(std::move(inputs)));
    EXPECT_TRUE(result && result->has_value());
    adapter = std::move(**result);
    return static_cast<BinanceApi*>(adapter.get());
  }

  static Awaitable<ApiResult<void>> sign_in_body(BinanceApi* api, Connection connection) {
    auto prepared = api->prepare_auth(std::move(connection));
    auto waiting = std::move(prepared).wait();
    auto checked = co_await std::move(waiting);
    if (!checked) co_return checked;
    co_return api->add_auth(std::string(test::kSimApiKey));
  }

  static Connection sim_connection() {
    Connection connection;
    connection.api_key = std::string(test::kSimApiKey);
    connection.api_secret = std::string(test::kSimApiSecret);
    return connection;
  }

  ApiResult<void> prepare(BinanceApi* api) {
    auto result = block_on(rt, [](BinanceApi* api, Connection c) -> Awaitable<ApiResult<void>> {
      auto prepared = api->prepare_auth(std::move(c));
      auto waiting = std::move(prepared).wait();
      co_return co_await std::move(waiting);
    }(api, sim_connection()));
    EXPECT_TRUE(result.has_value());
    return std::move(*result);
  }

  ApiResult<void> sign_in(BinanceApi* api) {
    auto result = block_on(rt, sign_in_body(api, sim_connection()));
    EXPECT_TRUE(result.has_value());
    return std::move(*result);
  }

  // A book of the account, so that the merge of its orders can be watched.
  account::BookControl add_book(BinanceApi* api) {
    return test::place_book(*api->registry().registry, "BTCUSDT", std::string(test::kSimApiKey));
  }

  std::size_t book_orders(const account::BookControl& book) {
    return book.slot->lock().value()->orders.size();
  }

  // The account's record as the GUI sees it, merged from every change copy taken.
  bool take_into(BinanceApi* api, account::AccountSnapshot& view) {
    // Taken where a runtime answers, as the GUI takes it: a take may start the clean-up of a
    // closed position's orders.
    auto taken =
        block_on(rt, [](BinanceApi* api) -> Awaitable<std::optional<account::AccountSnapshot>> {
          co_return api->take_account_snapshot(test::kSimApiKey);
        }(api));
    if (!taken || !*taken) return false;
    auto& update = *taken;
    if (update->fills_changed) view.fills = update->fills;
    if (update->orders_changed) view.orders = update->orders;
    if (update->positions_changed) view.positions = update->positions;
    if (update->balances_changed) view.balances = update->balances;
    return true;
  }

  std::vector<test::RecordedRequest> requests_to(std::string_view path) {
    std::vector<test::RecordedRequest> out;
    for (auto& r : sim.requests()) {
      if (r.path == path) out.push_back(r);
    }
    return out;
  }

  // The WebSocket API connection that carries the user-data subscription (the newest one).
  std::optional<std::size_t> user_data_connection() {
    std::optional<std::size_t> found;
    for (const auto& r : api_sim.server().received()) {
      if (r.data.find("userDataStream.subscribe.signature") != std::string::npos) {
        found = r.connection;
      }
    }
    return found;
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BinanceRestSim sim;
  test::BinanceWsApiSim api_sim;
  test::BinanceStreamSim stream_sim;
  binance::ScopedBinanceEndpoints endpoints;
  AdapterRegistry registry;
  AdapterBox adapter;
};

TEST_F(BinanceAccountSession, SpotInitialLoadEventsAndClearOnDisconnect) {
  script_time();
  sim.script_open_orders(
      R"([{"symbol":"BTCUSDT","orderId":41,"clientOrderId":"x","price":"99","origQty":"1.00",)"
      R"("executedQty":"0.25","status":"NEW","side":"BUY","type":"LIMIT","time":1700000000000}])");
  sim.script_account({{"USDT", "100.00"}, {"ETH", "2.00000000"}, {"BNB", "1"}});
  // The back-fill keeps the coin's fills of the last 30 days.
  const std::int64_t now_ms = utc_now().timestamp_millis();
  sim.script(
      "GET", "/api/v3/myTrades",
      test::CannedResponse{
          .body = "[" +
                  test::spot_my_trade_json("ETHUSDT", 4, "1900", "1", true,
                                           now_ms - 31 * kTradeHistoryWindowMs) +
                  "," + test::spot_my_trade_json("ETHUSDT", 5, "2000", "2", true, now_ms - 1000) +
                  "]"});
  auto* api = create(MarketType::Spot);
  auto book = add_book(api);
  ASSERT_TRUE(sign_in(api).has_value());

  account::AccountSnapshot view;
  ASSERT_TRUE(test::wait_until([&] { return take_into(api, view) && !view.balances.empty(); },
                               std::chrono::seconds(10)));
  ASSERT_EQ(view.orders["BTCUSDT"].size(), 1u);
  EXPECT_EQ(view.orders["BTCUSDT"]["41"].qty.to_string(), "0.75");
  EXPECT_EQ(view.balances.size(), 3u);
  ASSERT_EQ(view.fills.size(), 1u);  // the back-fill of ETH; USDT and BNB are skipped
  EXPECT_EQ(view.fills[0].symbol, "ETHUSDT");
  auto backfill = requests_to("/api/v3/myTrades");
  ASSERT_EQ(backfill.size(), 1u);
  EXPECT_EQ(test::query_value(backfill[0].query, "symbol"), "ETHUSDT");
  EXPECT_EQ(test::query_value(backfill[0].query, "limit"), "1000");
  // Binance takes at most a day per spot window: the most recent fills are asked for instead.
  EXPECT_FALSE(test::query_value(backfill[0].query, "startTime").has_value());
  EXPECT_EQ(view.fills[0].order_id, "5");
  EXPECT_EQ(sim.check(backfill[0]), test::SignatureCheck::Valid);
  EXPECT_EQ(sim.check(requests_to("/api/v3/account").at(0)), test::SignatureCheck::Valid);
  EXPECT_EQ(book_orders(book), 1u);
  EXPECT_FALSE(api->take_account_snapshot(test::kSimApiKey).has_value());  // nothing new

  auto connection = user_data_connection();
  ASSERT_TRUE(connection.has_value());
  test::ExecutionReport placed{.order_id = 42, .status = "NEW", .qty = "2", .price = "98"};
  api_sim.server().send(
      *connection,
      {test::WsAction::text(test::spot_user_event(test::execution_report_json(placed)))});
  ASSERT_TRUE(
      test::wait_until([&] { return take_into(api, view) && view.orders["BTCUSDT"].size() == 2; },
                       std::chrono::seconds(5)));
  EXPECT_EQ(book_orders(book), 2u);
  auto filled = placed;
  filled.status = "FILLED";
  filled.filled = "2";
  filled.last_qty = "2";
  filled.last_price = "97.5";
  filled.commission = "0.2";
  api_sim.server().send(
      *connection,
      {test::WsAction::text(test::spot_user_event(test::execution_report_json(filled))),
       test::WsAction::text(
           test::spot_user_event(test::outbound_account_position_json({{"BTC", {"2", "0"}}})))});
  ASSERT_TRUE(test::wait_until(
      [&] {
        take_into(api, view);
        return view.fills.size() == 2 && view.balances.contains("BTC");
      },
      std::chrono::seconds(5)));
  EXPECT_EQ(view.orders["BTCUSDT"].size(), 1u);
  EXPECT_EQ(view.fills.back().price, d("97.5"));
  EXPECT_EQ(view.fills.back().fee, d("0.2"));

  // The connection goes: the books drop the account's orders at once; the next connection
  // loads the account afresh.
  const auto account_reads = requests_to("/api/v3/account").size();
  api_sim.server().send(*connection, {test::WsAction::close()});
  ASSERT_TRUE(test::wait_until([&] { return book_orders(book) == 0; }, std::chrono::seconds(5)));
  ASSERT_TRUE(test::wait_until(
      [&] {
        return requests_to("/api/v3/account").size() > account_reads && book_orders(book) == 1;
      },
      std::chrono::seconds(10)));
  ASSERT_TRUE(test::wait_until([&] { return take_into(api, view) && view.fills.size() == 1; },
                               std::chrono::seconds(5)));
}

TEST_F(BinanceAccountSession, FuturesLoadsPositionsOverAListenKeyStream) {
  script_time();
  sim.script_open_orders("[]");
  sim.script_listen_key("sim-listen-key");
  test::script_futures_account(sim, {{"USDT", "50.0"}, {"ETH", "1"}},
                               {{"BTCUSDT", "0.010", "30000.5"}});
  sim.script(
      "GET", "/fapi/v1/openAlgoOrders",
      test::CannedResponse{
          .body = R"([{"algoId":77,"clientAlgoId":"x","algoType":"CONDITIONAL",)"
                  R"("orderType":"STOP_MARKET","symbol":"BTCUSDT","side":"SELL",)"
                  R"("quantity":"0.010","algoStatus":"NEW","triggerPrice":"29000",)"
                  R"("reduceOnly":true,"closePosition":false},)"
                  R"({"algoId":78,"algoType":"CONDITIONAL","orderType":"STOP_MARKET",)"
                  R"("symbol":"BTCUSDT","side":"SELL","quantity":"1","algoStatus":"TRIGGERED",)"
                  R"("triggerPrice":"1","reduceOnly":true,"closePosition":false},)"
                  R"({"algoId":79,"algoType":"CONDITIONAL","orderType":"TRAILING_STOP_MARKET",)"
                  R"("symbol":"BTCUSDT","side":"SELL","quantity":"0.010","algoStatus":"NEW",)"
                  R"("triggerPrice":"99","callbackRate":"1","reduceOnly":true,)"
                  R"("closePosition":false}])"});
  sim.script(
      "GET", "/fapi/v1/userTrades",
      test::CannedResponse{
          .body = R"([{"symbol":"BTCUSDT","id":1,"orderId":3,"side":"BUY","price":"30000",)"
                  R"("qty":"0.010","realizedPnl":"0","quoteQty":"300","commission":"-0.01",)"
                  R"("commissionAsset":"USDT","time":1700000000000,"buyer":true,"maker":true}])"});
  // A symbol the account traded before, known from the stored trade log.
  const account::TradedSymbol traded[] = {
      {Exchange{ExchangeName::Binance, MarketType::Futures}, std::string(test::kSimApiKey),
       "ETHUSDT"},
      {Exchange{ExchangeName::Binance, MarketType::Spot}, std::string(test::kSimApiKey),
       "SPOTONLY"}};
  account::remember_traded_symbols(traded);
  log::LogCapture logs("vantrell_core=info", log::LogCapture::Scope::Process);
  auto* api = create(MarketType::Futures);
  auto book = add_book(api);
  ASSERT_TRUE(sign_in(api).has_value());

  account::AccountSnapshot view;
  ASSERT_TRUE(test::wait_until([&] { return take_into(api, view) && !view.balances.empty(); },
                               std::chrono::seconds(10)));
  account::forget_traded_symbols();
  ASSERT_EQ(view.positions.size(), 1u);
  EXPECT_EQ(view.positions["BTCUSDT"].size.to_string(), "0.01");
  ASSERT_EQ(view.orders["BTCUSDT"].size(), 2u);  // the triggered algo order is not shown
  EXPECT_EQ(view.orders["BTCUSDT"]["77"].client_id, "sl-77");
  EXPECT_EQ(view.orders["BTCUSDT"]["79"].client_id, "tr-79");
  // The trailing order trails in the book from the price its trigger came from: 99 / 0.99.
  auto trailing = [&]() -> std::optional<order_book::TrailingStop> {
    auto slot = book.slot->lock();
    const auto& stops = slot.value()->trailing_stops;
    auto it = stops.find("79");
    if (it == stops.end()) return std::nullopt;
    return it->second;
  };
  ASSERT_TRUE(trailing().has_value());
  EXPECT_EQ(trailing()->extreme, d("100"));
  EXPECT_EQ(trailing()->offset_percent, d("1"));
  ASSERT_EQ(view.fills.size(), 2u);  // the script answers each symbol with its one fill
  EXPECT_EQ(view.fills[0].fee, d("-0.01"));  // a rebate stays a rebate
  EXPECT_TRUE(api->order_channel(test::kSimApiKey) != nullptr);
  // Binance answers fills per symbol only: the position's and open orders' symbol and the one
  // from the trade log are asked for, each once, and the log says so. (An account with a
  // position is not back-filled, so these are all.)
  std::vector<std::string> asked;
  for (const auto& r : requests_to("/fapi/v1/userTrades")) {
    EXPECT_EQ(sim.check(r), test::SignatureCheck::Valid);
    asked.push_back(test::query_value(r.query, "symbol").value_or("(none)"));
  }
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"BTCUSDT", "ETHUSDT"}));
  EXPECT_TRUE(logs.find("Binance futures fills asked per symbol: open positions, open orders and "
                        "the trade log")
                  .has_value());
  // The private stream is addressed by the listen key.
  auto private_stream = [&] {
    for (const auto& h : stream_sim.server().handshakes()) {
      if (h.target.starts_with("/private/ws/")) return h.target;
    }
    return std::string();
  };
  ASSERT_TRUE(test::wait_until([&] { return !private_stream().empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(private_stream(), "/private/ws/sim-listen-key");

  // An ended algo order leaves the record and every trace in the account's books.
  stream_sim.push({R"({"e":"ALGO_UPDATE","E":1,"T":1,"o":{"aid":79,"s":"BTCUSDT","S":"SELL",)"
                   R"("o":"TRAILING_STOP_MARKET","X":"CANCELED"}})"});
  ASSERT_TRUE(test::wait_until(
      [&] {
        take_into(api, view);
        return !view.orders["BTCUSDT"].contains("79") && !trailing().has_value();
      },
      std::chrono::seconds(5)));
  EXPECT_TRUE(view.orders["BTCUSDT"].contains("77"));

  stream_sim.push(
      {test::futures_account_update_json({{"USDT", "49.5000"}}, {{"BTCUSDT", "0.000", "0"}})});
  ASSERT_TRUE(test::wait_until([&] { return take_into(api, view) && view.positions.empty(); },
                               std::chrono::seconds(5)));
  EXPECT_EQ(view.balances["USDT"].available.to_string(), "49.5");
}

// Hedge mode: the long and the short of one symbol are two positions from the load on, an
// event for one side leaves the other alone, and the book shows the symbol's position until
// every side of it is closed.
TEST_F(BinanceAccountSession, HedgeModeKeepsLongAndShortApart) {
  script_time();
  sim.script_open_orders("[]");
  sim.script_listen_key("sim-listen-key");
  sim.script("GET", "/fapi/v1/openAlgoOrders", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/fapi/v1/userTrades", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/fapi/v1/positionSide/dual",
             test::CannedResponse{.body = R"({"dualSidePosition":true})"});
  test::script_futures_account(sim, {{"USDT", "50"}},
                               {{"BTCUSDT", "0.020", "30000", "LONG"},
                                {"BTCUSDT", "-0.010", "31000", "SHORT"}});
  auto* api = create(MarketType::Futures);
  auto book = add_book(api);
  ASSERT_TRUE(sign_in(api).has_value());

  const account::PositionKey long_key{"BTCUSDT", account::PositionSide::Long};
  const account::PositionKey short_key{"BTCUSDT", account::PositionSide::Short};
  account::AccountSnapshot view;
  ASSERT_TRUE(test::wait_until([&] { return take_into(api, view) && !view.balances.empty(); },
                               std::chrono::seconds(10)));
  ASSERT_EQ(view.positions.size(), 2u);
  EXPECT_EQ(view.positions[long_key].size, d("0.02"));
  EXPECT_EQ(view.positions[short_key].size, d("-0.01"));
  EXPECT_EQ(view.positions[short_key].side, account::PositionSide::Short);
  auto book_size = [&]() -> std::optional<Decimal> {
    auto slot = book.slot->lock();
    if (!slot.value()->position) return std::nullopt;
    return slot.value()->position->size;
  };
  ASSERT_TRUE(test::wait_until([&] { return book_size() == d("0.02"); }, std::chrono::seconds(5)));
  // The account's orders will name their position side.
  EXPECT_TRUE(api->order_channel(test::kSimApiKey)->hedge_mode());

  // The short grows: the long is untouched.
  stream_sim.push({test::futures_account_update_json(
      {{"USDT", "50"}}, {{"BTCUSDT", "-0.030", "30500", "SHORT"}})});
  ASSERT_TRUE(test::wait_until(
      [&] { return take_into(api, view) && view.positions[short_key].size == d("-0.03"); },
      std::chrono::seconds(5)));
  EXPECT_EQ(view.positions[long_key].size, d("0.02"));
  ASSERT_TRUE(test::wait_until([&] { return book_size() == d("-0.03"); }, std::chrono::seconds(5)));

  // The long closes: only the short is left, in the table and in the book.
  stream_sim.push({test::futures_account_update_json({{"USDT", "50"}},
                                                     {{"BTCUSDT", "0", "0", "LONG"}})});
  ASSERT_TRUE(test::wait_until(
      [&] { return take_into(api, view) && !view.positions.contains(long_key); },
      std::chrono::seconds(5)));
  ASSERT_EQ(view.positions.size(), 1u);
  EXPECT_EQ(view.positions[short_key].size, d("-0.03"));
  EXPECT_EQ(book_size(), d("-0.03"));
}

// A connection that stays silent past its idle limit is taken as lost: the account's orders
// leave its books and the runner reconnects.
TEST_F(BinanceAccountSession, SilentUserDataConnectionEndsAtItsIdleLimit) {
  sim.script_open_orders(
      R"([{"symbol":"BTCUSDT","orderId":41,"clientOrderId":"x","price":"99","origQty":"1",)"
      R"("executedQty":"0","status":"NEW","side":"BUY","type":"LIMIT","time":1700000000000}])");
  sim.script_account({{"USDT", "10"}});
  exchange_core::HttpClientSettings http;
  http.use_system_proxy = false;
  http.ca_file = test::test_certificates().ca_file.string();
  const auto executor = rt.io_context().get_executor();
  auto provider = std::make_shared<exchange_core::FixedProxyProvider>(std::nullopt);
  auto direct = exchange_core::HttpClient::create(executor, http);
  ASSERT_TRUE(direct.has_value());
  auto cache = exchange_core::ProxyClientCache::create(executor, *direct, provider);
  ASSERT_TRUE(cache.has_value());
  binance::BinanceAuth auth;
  auth.api_key = std::string(test::kSimApiKey);
  auth.api_secret = std::string(test::kSimApiSecret);
  auth.client = *cache;
  auth.proxy = provider;

  UserDataContext context;
  context.market = MarketType::Spot;
  context.auth = std::make_shared<const binance::BinanceAuth>(std::move(auth));
  context.idle_limit = std::chrono::milliseconds(300);
  const auto book =
      test::place_book(*context.registry.registry, "BTCUSDT", std::string(test::kSimApiKey));
  auto control = stream::new_stream_control<std::optional<common::AccountSnapshot>>();

  log::LogCapture logs("vantrell_core=warn", log::LogCapture::Scope::Process);
  auto result = block_on(rt, run_user_data_connection(control, context));
  ASSERT_TRUE(result.has_value());
  ASSERT_FALSE(result->has_value());
  EXPECT_TRUE(result->error().is<stream::IdleTimeout>()) << result->error().to_string();
  EXPECT_TRUE(logs.find("Binance user data idle — no frames, reconnecting").has_value());
  auto published = common::take_account_update(control);  // the load was published...
  EXPECT_EQ(control.status(), stream::StreamStatus::Stale);
  EXPECT_FALSE(published.has_value());  // ...and is stale now
  EXPECT_EQ(book_orders(book), 0u);     // nothing of the lost connection is shown as live
  EXPECT_EQ(requests_to("/api/v3/openOrders").size(), 1u);
}

TEST_F(BinanceAccountSession, FuturesHistoryWalksDaysAndReportsAFailedWindow) {
  script_time();
  sim.script_open_orders("[]");
  sim.script_listen_key("k");
  test::script_futures_account(sim, {{"ETH", "1"}}, {});
  sim.script("GET", "/fapi/v1/openAlgoOrders", test::CannedResponse{.body = "[]"});
  sim.script("GET", "/fapi/v1/income",
             test::CannedResponse{
                 .body = R"([{"symbol":"BTCUSDT","incomeType":"FUNDING_FEE","income":"-0.5",)"
                         R"("asset":"USDT","time":1700000000000},)"
                         R"({"incomeType":"FUNDING_FEE","income":"0.1","time":1700000000001},)"
                         R"({"symbol":"BTCUSDT","incomeType":"COMMISSION","income":"-1",)"
                         R"("asset":"USDT","time":1700000000002}])"});
  sim.script_error("GET", "/fapi/v1/userTrades", 400, -1121, "Invalid symbol.");
  auto* api = create(MarketType::Futures);
  ASSERT_TRUE(sign_in(api).has_value());
  ASSERT_TRUE(
      test::wait_until([&] { return api->take_account_snapshot(test::kSimApiKey).has_value(); },
                       std::chrono::seconds(10)));
  api->take_pending_events();
  // Without a position the held coin is back-filled in windows Binance takes (7 days at most),
  // newest first; the refused first window ends the coin's back-fill.
  std::vector<test::RecordedRequest> backfill;
  for (auto& r : requests_to("/fapi/v1/userTrades")) {
    if (test::query_value(r.query, "symbol") == "ETHUSDT") backfill.push_back(r);
  }
  ASSERT_EQ(backfill.size(), 1u);
  EXPECT_EQ(std::stoll(*test::query_value(backfill[0].query, "endTime")) -
                std::stoll(*test::query_value(backfill[0].query, "startTime")),
            kFuturesTradesMaxWindowMs);

  const DateTime end = utc_now();
  const DateTime start =
      *DateTime::from_timestamp_millis(end.timestamp_millis() - kTradeHistoryWindowMs - 3'600'000);
  auto before = requests_to("/fapi/v1/userTrades").size();
  auto got =
      block_on(rt,
               [](BinanceApi* api,
                  TimeWindow window) -> Awaitable<ApiResult<std::vector<account::AccountFill>>> {
                 auto pending = api->fetch_trade_history(test::kSimApiKey, window, {"NOPEUSDT"});
                 auto waiting = std::move(pending).wait();
                 co_return co_await std::move(waiting);
               }(api, TimeWindow{start, end}));
  ASSERT_TRUE(got && got->has_value());
  EXPECT_TRUE((*got)->empty());
  auto walked = requests_to("/fapi/v1/userTrades");
  ASSERT_EQ(walked.size() - before, 2u);  // 25 hours: two windows, newest first
  EXPECT_EQ(test::query_value(walked[before].query, "endTime"),
            std::to_string(end.timestamp_millis()));
  EXPECT_EQ(test::query_value(walked[before + 1].query, "startTime"),
            std::to_string(start.timestamp_millis()));
  auto events = api->take_pending_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].message.find("2 window(s) failed"), std::string::npos);

  auto payments = block_on(
      rt,
      [](BinanceApi* api, TimeWindow window) -> Awaitable<ApiResult<std::vector<FundingPayment>>> {
        auto pending = api->fetch_funding_history(test::kSimApiKey, window, {});
        auto waiting = std::move(pending).wait();
        co_return co_await std::move(waiting);
      }(api, TimeWindow{start, end}));
  ASSERT_TRUE(payments && payments->has_value());
  ASSERT_EQ((*payments)->size(), 2u);  // the commission entry is dropped
  EXPECT_EQ((*payments)->at(0).amount, d("-0.5"));
  EXPECT_EQ((*payments)->at(1).symbol, "");
  auto income = requests_to("/fapi/v1/income");
  ASSERT_EQ(income.size(), 1u);  // 25 hours fit one seven-day window
  EXPECT_EQ(test::query_keys(income[0].query),
            (std::vector<std::string>{"incomeType", "startTime", "endTime", "limit", "timestamp",
                                      "signature"}));

  // No session, no request.
  auto none = api->fetch_trade_history("nobody", TimeWindow{start, end}, {"BTCUSDT"});
  auto empty = none.try_take();
  ASSERT_TRUE(empty && empty->has_value());
  EXPECT_TRUE((*empty)->empty());
}

TEST_F(BinanceAccountSession, SpotHistoryPagesAFullWindowFromItsNewestFill) {
  script_time();
  sim.script_open_orders("[]");
  sim.script_account({{"USDT", "1"}});
  const std::int64_t end = utc_now().timestamp_millis();
  const std::int64_t start = end - 3'600'000;
  // A full page: 1000 fills, the last two in one millisecond; the next page repeats that
  // millisecond's fills and adds one.
  // The first two fills are alike (one order, one price, one millisecond): both are kept.
  std::string full = "[";
  for (int i = 0; i < 1000; ++i) {
    if (i) full += ",";
    full += test::spot_my_trade_json("BTCUSDT", 1000 + std::max(i, 1), "100", "1", true,
                                     start + std::max(std::min(i, 998), 1) + 1);
  }
  full += "]";
  const std::string rest =
      "[" + test::spot_my_trade_json("BTCUSDT", 1998, "100", "1", true, start + 999) + "," +
      test::spot_my_trade_json("BTCUSDT", 1999, "100", "1", true, start + 999) + "," +
      test::spot_my_trade_json("BTCUSDT", 2000, "100", "1", true, start + 1500) + "]";
  sim.server().add_route(
      test::HttpRoute{"GET",
                      "/api/v3/myTrades",
                      std::nullopt,
                      {test::CannedResponse{.body = full}, test::CannedResponse{.body = rest}}});
  auto* api = create(MarketType::Spot);
  ASSERT_TRUE(sign_in(api).has_value());

  auto got =
      block_on(rt,
               [](BinanceApi* api,
                  TimeWindow window) -> Awaitable<ApiResult<std::vector<account::AccountFill>>> {
                 auto pending = api->fetch_trade_history(test::kSimApiKey, window, {"BTCUSDT"});
                 auto waiting = std::move(pending).wait();
                 co_return co_await std::move(waiting);
               }(api, TimeWindow{*DateTime::from_timestamp_millis(start),
                                 *DateTime::from_timestamp_millis(end)}));
  ASSERT_TRUE(got && got->has_value());
  EXPECT_EQ((*got)->size(), 1001u);
  EXPECT_EQ((*got)->back().order_id, "2000");
  auto pages = requests_to("/api/v3/myTrades");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(test::query_value(pages[0].query, "startTime"), std::to_string(start));
  EXPECT_EQ(test::query_value(pages[1].query, "startTime"), std::to_string(start + 999));
  EXPECT_EQ(test::query_value(pages[1].query, "endTime"), std::to_string(end));
  EXPECT_TRUE(api->take_pending_events().empty());
}

TEST_F(BinanceAccountSession, SpotHistoryTellsOfAMillisecondTooFullToPage) {
  script_time();
  sim.script_open_orders("[]");
  sim.script_account({{"USDT", "1"}});
  const std::int64_t end = utc_now().timestamp_millis();
  const std::int64_t start = end - 3'600'000;
  std::string full = "[";
  for (int i = 0; i < 1000; ++i) {
    if (i) full += ",";
    full += test::spot_my_trade_json("BTCUSDT", 1000 + i, "100", "1", true, start + 1);
  }
  full += "]";
  sim.script("GET", "/api/v3/myTrades", test::CannedResponse{.body = full});
  auto* api = create(MarketType::Spot);
  ASSERT_TRUE(sign_in(api).has_value());
  api->take_pending_events();

  auto got =
      block_on(rt,
               [](BinanceApi* api,
                  TimeWindow window) -> Awaitable<ApiResult<std::vector<account::AccountFill>>> {
                 auto pending = api->fetch_trade_history(test::kSimApiKey, window, {"BTCUSDT"});
                 auto waiting = std::move(pending).wait();
                 co_return co_await std::move(waiting);
               }(api, TimeWindow{*DateTime::from_timestamp_millis(start),
                                 *DateTime::from_timestamp_millis(end)}));
  ASSERT_TRUE(got && got->has_value());
  EXPECT_EQ((*got)->size(), 1000u);  // the second page only repeats the first
  EXPECT_EQ(requests_to("/api/v3/myTrades").size(), 2u);
  auto events = api->take_pending_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].message.find("more than 1000 fills in one millisecond"), std::string::npos);
}

// ---- sign-in and its races ------------------------------------------------------------------

class BinanceSignIn : public BinanceAccountSession {
 protected:
  BinanceSignIn() {
    sim.script_open_orders("[]");
    sim.script_account({{"USDT", "10"}});
  }
  std::size_t time_requests() { return requests_to("/api/v3/time").size(); }
};

TEST_F(BinanceSignIn, PromotionRefusalsAndRemoval) {
  script_time();
  auto* api = create(MarketType::Spot);
  EXPECT_EQ(api->add_auth(test::kSimApiKey).error().to_string(), "No prepared auth to promote");

  ASSERT_TRUE(prepare(api).has_value());
  EXPECT_TRUE(api->api_keys().empty());  // prepared, not yet active
  auto mismatch = api->add_auth("other");
  ASSERT_FALSE(mismatch.has_value());
  EXPECT_EQ(mismatch.error().to_string(),
            "Prepared auth key mismatch: expected sim-\u2026, got othe\u2026");
  // The refused session went with the refusal.
  EXPECT_EQ(api->add_auth(test::kSimApiKey).error().to_string(), "No prepared auth to promote");

  ASSERT_TRUE(sign_in(api).has_value());
  EXPECT_TRUE(api->take_auth_changes());
  EXPECT_EQ(api->api_keys(), std::vector<std::string>{std::string(test::kSimApiKey)});
  auto handles = api->account_session(test::kSimApiKey);
  ASSERT_TRUE(handles.has_value());
  EXPECT_TRUE(handles->user_data.slot != nullptr);
  EXPECT_FALSE(api->account_session("other").has_value());
  ASSERT_TRUE(test::wait_until([&] { return api->connection_states().at(0).second; },
                               std::chrono::seconds(10)));

  // A signed-in key is refused before any request.
  const auto before = time_requests();
  auto again = prepare(api);
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().to_string(), "API key already exists");
  EXPECT_EQ(time_requests(), before);

  EXPECT_TRUE(api->remove_auth(test::kSimApiKey).has_value());
  EXPECT_TRUE(api->api_keys().empty());
  EXPECT_TRUE(api->take_auth_changes());
  EXPECT_EQ(handles->user_data.status(), stream::StreamStatus::Stale);
  EXPECT_FALSE(api->take_account_snapshot(test::kSimApiKey).has_value());
  auto worker = api->start_trade_worker(test::kSimApiKey, TradeWorkerInputs{});
  ASSERT_FALSE(worker.has_value());
  EXPECT_EQ(worker.error().to_string(), "No active connection for API key sim-...");
  // Both account connections close with the session.
  EXPECT_TRUE(test::wait_until([&] { return api_sim.server().open_connections() == 0; },
                               std::chrono::seconds(5)));
}

TEST_F(BinanceSignIn, ASecondPreparationStopsTheFirstOnesStreams) {
  script_time();
  auto* api = create(MarketType::Spot);
  ASSERT_TRUE(prepare(api).has_value());
  ASSERT_TRUE(prepare(api).has_value());
  // Only the second prepared session keeps its two connections.
  ASSERT_TRUE(test::wait_until([&] { return api_sim.server().open_connections() == 2; },
                               std::chrono::seconds(5)));
  ASSERT_TRUE(api->add_auth(test::kSimApiKey).has_value());
  EXPECT_TRUE(api->take_auth_changes());
  auto first = api->account_session(test::kSimApiKey);
  ASSERT_TRUE(first.has_value());

  // Signed out and in again: a fresh session with fresh streams.
  ASSERT_TRUE(api->remove_auth(test::kSimApiKey).has_value());
  ASSERT_TRUE(sign_in(api).has_value());
  EXPECT_EQ(api->api_keys().size(), 1u);
  auto second = api->account_session(test::kSimApiKey);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(first->user_data.slot, second->user_data.slot);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(first->user_data.status(), stream::StreamStatus::Live);  // ended, or never published
  EXPECT_TRUE(test::wait_until([&] { return api_sim.server().open_connections() == 2; },
                               std::chrono::seconds(5)));
}

TEST_F(BinanceSignIn, StartUpSignsInEachKeyOnceAndRespectsARemovalMeanwhile) {
  script_time(std::chrono::milliseconds(300));
  auto other = sim_connection();
  other.name = "duplicate";
  auto* api = create(MarketType::Spot, {sim_connection(), other});
  EXPECT_TRUE(api->api_keys().empty());  // creation does not wait for the sign-in
  ASSERT_TRUE(
      test::wait_until([&] { return api->api_keys().size() == 1; }, std::chrono::seconds(10)));
  EXPECT_EQ(time_requests(), 5u);  // one account measured its clock: five samples
  EXPECT_TRUE(api->take_auth_changes());

  // A key removed while its start-up sign-in runs stays out.
  auto* removed = create(MarketType::Spot, {sim_connection()});
  ASSERT_TRUE(removed->remove_auth(test::kSimApiKey).has_value());
  ASSERT_TRUE(test::wait_until([&] { return time_requests() >= 10u; }, std::chrono::seconds(10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(removed->api_keys().empty());
}

TEST(BinanceSessionList, StartUpMergeKeepsTheUsersState) {
  BinanceSessionList list;
  BinanceSession user;
  user.api_key = "added";
  install_session(list, user);
  remove_sessions(list, "gone");
  BinanceSession a, b, c;
  a.api_key = "added";
  b.api_key = "gone";
  c.api_key = "new";
  list.auth_changed = false;
  EXPECT_EQ(merge_startup_sessions(list, {a, b, c}), 1u);
  EXPECT_TRUE(list.auth_changed.load());
  ASSERT_EQ(list.sessions.size(), 2u);
  EXPECT_EQ(list.sessions[0].user_data.slot, user.user_data.slot);  // the user's session stands
  EXPECT_EQ(list.sessions[1].api_key, "new");
  // add_auth of a removed key clears the mark.
  install_session(list, b);
  EXPECT_FALSE(list.removed.contains("gone"));

  // add_auth of a key that has a session replaces it: the old one is stopped, once.
  common::publish_account_state(user.user_data, common::AccountSnapshot{});
  list.auth_changed = false;
  BinanceSession again;
  again.api_key = "added";
  install_session(list, again);
  EXPECT_TRUE(list.auth_changed.load());
  EXPECT_EQ(user.user_data.status(), stream::StreamStatus::Stale);
  EXPECT_TRUE(user.stopped->load());
  std::size_t with_key = 0;
  for (const auto& session : list.sessions) with_key += session.api_key == "added";
  EXPECT_EQ(with_key, 1u);
  EXPECT_EQ(find_session(list, "added")->user_data.slot, again.user_data.slot);
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api

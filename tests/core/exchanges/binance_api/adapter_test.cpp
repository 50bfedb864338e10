// BinanceApi through the adapter registry against the Binance simulator: symbols loaded from
// exchange information, the market's order kinds and time frames, and the order operations'
// answers without a session or a connected order channel.
#include "core/exchanges/binance_api/adapter.h"

#include <gtest/gtest.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "core/exchanges/api/pending_async.h"
#include "exchanges/binance/rest/endpoints.h"
#include "tests/support/binance/binance_sim.h"
#include "tests/support/books.h"
#include "tests/support/test_certificates.h"
#include "tests/support/wait.h"

namespace vantrell::core::exchanges::binance_api {
namespace {

namespace binance = ::vantrell::exchanges::binance;

Decimal d(std::string_view t) { return Decimal::parse_or_panic(t); }

class BinanceAdapter : public ::testing::Test {
 protected:
  BinanceAdapter()
      : endpoints(binance::BinanceEndpoints{
            .spot_rest = sim.base_url(),
            .futures_rest = sim.base_url(),
            .spot_ws_api = api_sim.base_url(),
            .futures_ws_api = api_sim.base_url(),
            .ws_ca_file = test::test_certificates().ca_file.string()}) {
    exchange_core::HttpClientSettings http;
    http.use_system_proxy = false;
    http.ca_file = test::test_certificates().ca_file.string();
    http.request_timeout = std::chrono::seconds(10);
    register_binance_adapter(registry, BinanceAdapterOptions{http});
  }

  AdapterResult create(MarketType market, std::optional<std::vector<Symbol>> cached = {}) {
    AdapterInputs inputs;
    inputs.exchange = Exchange{ExchangeName::Binance, market};
    inputs.cached_symbols = std::move(cached);
    auto entry = registry.find(ExchangeName::Binance);
    EXPECT_NE(entry, nullptr);
    auto result = block_on(rt, entry->construct(std::move(inputs)));
    EXPECT_TRUE(result.has_value());
    return std::move(*result);
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  test::BinanceRestSim sim;
  test::BinanceWsApiSim api_sim;
  binance::ScopedBinanceEndpoints endpoints;
  AdapterRegistry registry;
};

TEST_F(BinanceAdapter, LoadsSortedSymbolsFromExchangeInformation) {
  sim.script_exchange_info({{"ETHUSDT", "USDT"}, {"BTCUSDT", "USDT"}}, "0.0100", "0.00100");
  auto adapter = create(MarketType::Spot);
  ASSERT_TRUE(adapter.has_value()) << adapter.error().to_string();
  auto symbols = (*adapter)->symbols();
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0].symbol, "BTCUSDT");
  EXPECT_EQ(symbols[0].price_precision.to_string(), "0.01");
  EXPECT_EQ(symbols[0].size_precision.to_string(), "0.001");
  EXPECT_EQ((*adapter)->supported_order_types().size(), 4u);
  EXPECT_EQ((*adapter)->supported_timeframes().size(), 16u);
  EXPECT_TRUE((*adapter)->supports_stop_orders());
  const auto requests = sim.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/api/v3/exchangeInfo");
}

TEST_F(BinanceAdapter, FuturesFromCacheWithoutARequest) {
  std::vector<Symbol> cached{Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.1"), d("0.001")}};
  auto adapter = create(MarketType::Futures, cached);
  ASSERT_TRUE(adapter.has_value());
  EXPECT_EQ((*adapter)->symbols().size(), 1u);
  EXPECT_EQ((*adapter)->supported_order_types().size(), 5u);
  EXPECT_EQ((*adapter)->supported_timeframes().size(), 15u);
  EXPECT_TRUE(sim.requests().empty());
}

template <class T>
std::string refusal(Pending<T> pending) {
  auto ready = pending.try_take();
  if (!ready || ready->has_value()) return "(not refused at once)";
  return ready->error().to_string();
}

// The slots that keep the interface's answers, one table per market.
TEST_F(BinanceAdapter, InterfaceTableConstantsAndDefaults) {
  std::vector<Symbol> cached{Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.1"), d("0.001")}};
  for (MarketType market : {MarketType::Spot, MarketType::Futures}) {
    SCOPED_TRACE(market == MarketType::Spot ? "spot" : "futures");
    auto created = create(market, cached);
    ASSERT_TRUE(created.has_value());
    ExchangeApi& api = **created;
    const auto frames = api.supported_timeframes();
    EXPECT_EQ(frames.front(), (market == MarketType::Spot ? TimeFrame{TimeUnit::Second, 1}
                                                          : TimeFrame{TimeUnit::Minute, 1}));
    EXPECT_EQ(frames.back(), (TimeFrame{TimeUnit::Month, 1}));
    EXPECT_TRUE(api.is_ready());
    EXPECT_FALSE(api.export_metadata().has_value());
    EXPECT_FALSE(api.replaces_on_place(trading::PlaceOrder{}));
    EXPECT_FALSE(api.supports_transfer());
    EXPECT_FALSE(api.supports_withdraw());
    EXPECT_TRUE(api.withdraw_chains().empty());
    EXPECT_FALSE(api.account_session("nobody").has_value());
    EXPECT_FALSE(api.take_account_snapshot("nobody").has_value());
    EXPECT_EQ(refusal(api.transfer(TransferRequest{})), "Transfer не поддерживается этой биржей");
    EXPECT_EQ(refusal(api.withdraw(WithdrawRequest{})), "Withdraw не поддерживается этой биржей");
    EXPECT_EQ(refusal(api.estimate_withdraw_fee(1, "USDT")),
              "Estimate fee не поддерживается этой биржей");
    EXPECT_EQ(refusal(api.get_max_position_reference("k", {"BTC", "USDT"})),
              "get_max_position_reference not implemented for this exchange");
    EXPECT_EQ(refusal(api.query_max_position("k", {"BTC", "USDT"}, 5)),
              "query_max_position not implemented for this exchange");
    EXPECT_EQ(refusal(api.fetch_leverage("nobody", {"BTC", "USDT"})), "API key not found");
  }
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(BinanceAdapter, RefusedExchangeInformationFailsCreation) {
  sim.script_error("GET", "/api/v3/exchangeInfo", 418, -1003, "Way too many requests");
  AdapterInputs inputs;
  inputs.exchange = Exchange{ExchangeName::Binance, MarketType::Spot};
  auto entry = registry.find(ExchangeName::Binance);
  auto result = block_on(rt, entry->construct(std::move(inputs)));
  ASSERT_TRUE(result.has_value());
  ASSERT_FALSE(result->has_value());
  EXPECT_NE(result->error().to_string().find("418"), std::string::npos);
}

TEST_F(BinanceAdapter, OrderOperationsAnswerThroughEvents) {
  std::vector<Symbol> cached{Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.1"), d("0.001")}};
  auto created = create(MarketType::Futures, cached);
  ASSERT_TRUE(created.has_value());
  auto* api = static_cast<BinanceApi*>(created->get());

  trading::PlaceOrder order;
  order.pair = {"BTC", "USDT"};
  order.price = d("100");
  order.qty = d("1");
  api->place_order("nobody", order);
  auto events = api->take_pending_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].message, "API key not found");

  BinanceSession session;
  session.api_key = "key";
  api->install_session(std::move(session));
  EXPECT_TRUE(api->take_auth_changes());
  EXPECT_EQ(api->api_keys(), std::vector<std::string>{"key"});
  EXPECT_FALSE(api->connection_states().at(0).second);

  api->place_order("key", order);  // the order channel is not connected
  events = api->take_pending_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].message, "Binance: order channel is not connected, the order was not sent");

  std::vector<WsApiRequest> sent;
  api->order_channel("key")->set_sender([&](WsApiRequest r) {
    sent.push_back(std::move(r));
    return true;
  });
  auto bad = order;
  bad.qty = Decimal();
  api->place_order("key", bad);
  EXPECT_EQ(api->take_pending_events().at(0).message, "Quantity must be positive");
  api->place_order("key", order);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, WsApiMethod::OrderPlace);

  EXPECT_TRUE(api->remove_auth("key").has_value());
  EXPECT_TRUE(api->api_keys().empty());
  auto pending = api->cancel_all("key", "BTCUSDT");
  auto fail = pending.try_take();
  ASSERT_TRUE(fail.has_value());
  EXPECT_FALSE(fail->has_value());
  EXPECT_EQ(fail->error().to_string(), "API key not found");
}

Awaitable<ApiResult<void>> sign_in(BinanceApi* api, Connection connection) {
  auto prepared = api->prepare_auth(std::move(connection));
  auto waiting = std::move(prepared).wait();
  auto checked = co_await std::move(waiting);
  if (!checked) co_return checked;
  co_return api->add_auth(std::string(test::kSimApiKey));
}

Awaitable<ApiResult<std::optional<FundingRate>>> funding(BinanceApi* api, std::string symbol) {
  auto pending = api->fetch_funding_rate(symbol);
  auto waiting = std::move(pending).wait();
  co_return co_await std::move(waiting);
}

TEST_F(BinanceAdapter, FundingRateFromThePremiumIndex) {
  std::vector<Symbol> cached{Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.1"), d("0.001")}};
  auto created = create(MarketType::Futures, cached);
  ASSERT_TRUE(created.has_value());
  auto* api = static_cast<BinanceApi*>(created->get());
  sim.script("GET", "/fapi/v1/premiumIndex",
             test::CannedResponse{.body = R"({"symbol":"BTCUSDT","markPrice":100.5,"indexPrice":"100",)"
                                          R"("lastFundingRate":"0.00010000","nextFundingTime":1700000000000,"time":1})"});
  auto first = block_on(rt, funding(api, "BTCUSDT"));
  ASSERT_TRUE(first && first->has_value());
  ASSERT_TRUE(first->value().has_value());
  EXPECT_EQ(first->value()->rate.to_string(), "0.00010000");
  EXPECT_EQ(first->value()->next_funding_time->timestamp_millis(), 1700000000000);
  EXPECT_EQ(test::query_value(sim.requests().back().query, "symbol"), "BTCUSDT");
}

// Sign-in checks the key over REST and the WebSocket API, then the account's order-command
// stream connects and carries a placement to its confirmation.
TEST_F(BinanceAdapter, SignInStartsTheOrderChannel) {
  sim.script_server_time(1'700'000'000'000);
  sim.script_open_orders("[]");
  std::vector<Symbol> cached{Symbol{"BTCUSDT", {"BTC", "USDT"}, d("0.01"), d("0.001")}};
  auto created = create(MarketType::Spot, cached);
  ASSERT_TRUE(created.has_value());
  auto* api = static_cast<BinanceApi*>(created->get());

  Connection connection;
  connection.api_key = std::string(test::kSimApiKey);
  connection.api_secret = std::string(test::kSimApiSecret);
  auto signed_in = block_on(rt, sign_in(api, connection));
  ASSERT_TRUE(signed_in.has_value());
  ASSERT_TRUE(signed_in->has_value()) << signed_in->error().to_string();
  EXPECT_EQ(api->api_keys(), std::vector<std::string>{std::string(test::kSimApiKey)});
  auto channel = api->order_channel(test::kSimApiKey);
  ASSERT_NE(channel, nullptr);
  ASSERT_TRUE(test::wait_until([&] { return channel->connected(); }, std::chrono::seconds(5)));

  const auto book =
      test::place_book(*api->registry().registry, "BTCUSDT", std::string(test::kSimApiKey));
  trading::PlaceOrder order;
  order.pair = {"BTC", "USDT"};
  order.price = d("100");
  order.qty = d("1");
  order.market_type = MarketType::Spot;
  api->place_order(test::kSimApiKey, order);
  ASSERT_TRUE(test::wait_until(
      [&] {
        auto slot = book.slot->lock();
        const auto& u = slot.value()->unconfirmed;
        return u.size() == 1 && u[0].order.order_id.find('-') == std::string::npos;
      },
      std::chrono::seconds(5)));
  EXPECT_TRUE(api->take_pending_events().empty());

  EXPECT_TRUE(api->remove_auth(test::kSimApiKey).has_value());
  EXPECT_FALSE(channel->connected());
}

}  // namespace
}  // namespace vantrell::core::exchanges::binance_api

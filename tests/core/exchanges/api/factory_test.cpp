#include "core/exchanges/api/factory.h"

#include <gtest/gtest.h>

#include "base/async/runtime.h"
#include "fixture.h"

namespace vantrell::core::exchanges {
namespace {

using test::fake_of;
using test::RecordingRoutes;
using N = ExchangeName;
using M = MarketType;

Connection conn(N exchange, std::string key, bool spot, bool futures, bool enabled = true) {
  Connection c;
  c.name = key;
  c.exchange_name = exchange;
  c.api_key = std::move(key);
  c.spot = spot;
  c.futures = futures;
  c.forex = true;
  c.moex = true;
  c.enabled = enabled;
  return c;
}

std::vector<std::string> keys_of(const std::vector<Connection>& cs) {
  std::vector<std::string> out;
  for (const auto& c : cs) out.push_back(c.api_key);
  return out;
}

class AdapterFactory : public ::testing::Test {
 protected:
  ExchangeLoads load(N exchange, std::vector<Connection> connections = {}) {
    auto r =
        block_on(rt, create_exchange_api(exchange, std::move(connections), true, routes, registry));
    EXPECT_TRUE(r.has_value());
    return r ? std::move(*r) : ExchangeLoads{};
  }
  static std::string error_text(const ExchangeLoads& loads, M market) {
    auto it = loads.find(market);
    if (it == loads.end()) return "<missing>";
    return it->second ? "<adapter>" : it->second.error().to_string();
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  AdapterRegistry registry;
  std::shared_ptr<RecordingRoutes> routes = std::make_shared<RecordingRoutes>();
};

TEST_F(AdapterFactory, UnservedExchangesAnswerTheirRefusalsPerMarket) {
  test::register_fakes(registry);
  struct Case {
    N exchange;
    std::vector<M> markets;
    std::string text;
  };
  const std::vector<Case> cases = {
      {N::Bitmart,
       {M::Spot, M::Futures},
       "Bitmart support was removed — the exchange has shut down"},
      {N::Polymarket, {M::Spot}, "Polymarket support is disabled in this build"},
      {N::Reya, {M::Futures}, "Reya support is disabled in this build"},
  };
  for (const auto& c : cases) {
    const ExchangeLoads loads = load(c.exchange, {conn(c.exchange, "K", true, true)});
    EXPECT_EQ(loads.size(), c.markets.size()) << market::to_string(c.exchange);
    for (M m : c.markets) EXPECT_EQ(error_text(loads, m), c.text);
  }
  EXPECT_TRUE(routes->providers.empty());
}

TEST_F(AdapterFactory, ExchangeWithoutRegisteredAdapterIsRefusedPerMarket) {
  test::register_fakes(registry, {}, {N::Okx, N::Alor});
  const ExchangeLoads okx = load(N::Okx);
  EXPECT_EQ(error_text(okx, M::Spot), "Okx Spot has no adapter in this build");
  EXPECT_EQ(error_text(okx, M::Futures), "Okx Futures has no adapter in this build");
  const ExchangeLoads alor = load(N::Alor);
  EXPECT_EQ(alor.size(), 1u);
  EXPECT_EQ(error_text(alor, M::Moex), "Alor Moex has no adapter in this build");
}

TEST_F(AdapterFactory, OneMarketFailingLeavesTheOther) {
  test::register_fakes(registry, {Exchange{N::Okx, M::Spot}});
  const ExchangeLoads loads = load(N::Okx, {conn(N::Okx, "A", true, true)});
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(error_text(loads, M::Spot), "init failed: Okx Spot");
  ASSERT_TRUE(loads.at(M::Futures));
  const auto& futures = fake_of(loads.at(M::Futures));
  EXPECT_EQ(futures.inputs.exchange, (Exchange{N::Okx, M::Futures}));
  EXPECT_FALSE(futures.inputs.cached_symbols);  // never cached data on this road
  EXPECT_FALSE(futures.inputs.metadata);
  EXPECT_EQ(futures.inputs.provider, routes->shared_provider);
  EXPECT_TRUE(futures.inputs.app_flag);
}

TEST_F(AdapterFactory, ConnectionsAreFilteredPerMarketAndCredentialsCleaned) {
  test::register_fakes(registry);
  Connection dirty = conn(N::Bybit, " K\tE Y\xD0\x96\n", true, false);
  dirty.api_secret =
      "s e\x01"
      "cret";
  const ExchangeLoads loads =
      load(N::Bybit, {dirty, conn(N::Bybit, "F", false, true), conn(N::Okx, "X", true, true),
                      conn(N::Bybit, "OFF", true, true, false)});
  const auto& spot = fake_of(loads.at(M::Spot));
  const auto& futures = fake_of(loads.at(M::Futures));
  EXPECT_EQ(keys_of(spot.inputs.connections), (std::vector<std::string>{"KEY"}));
  EXPECT_EQ(spot.inputs.connections[0].api_secret, "secret");
  EXPECT_EQ(keys_of(futures.inputs.connections), (std::vector<std::string>{"F"}));
}

TEST_F(AdapterFactory, SingleMarketArms) {
  test::register_fakes(registry);
  const ExchangeLoads edgex = load(N::EdgeX, {conn(N::EdgeX, "E", true, true)});
  ASSERT_EQ(edgex.size(), 1u);
  EXPECT_TRUE(fake_of(edgex.at(M::Futures)).inputs.connections.empty());

  const ExchangeLoads blofin = load(N::Blofin, {conn(N::Blofin, "B", true, true)});
  ASSERT_EQ(blofin.size(), 1u);
  EXPECT_EQ(keys_of(fake_of(blofin.at(M::Futures)).inputs.connections),
            (std::vector<std::string>{"B"}));

  const ExchangeLoads xpbee = load(N::Xpbee, {conn(N::Xpbee, "X", false, false)});
  ASSERT_EQ(xpbee.size(), 1u);
  const auto& x = fake_of(xpbee.at(M::Forex));
  EXPECT_EQ(x.inputs.picked_proxy, routes->picked);
  EXPECT_EQ(x.inputs.provider, nullptr);
  EXPECT_EQ(keys_of(x.inputs.connections), (std::vector<std::string>{"X"}));
  EXPECT_EQ(routes->picks, (std::vector<N>{N::Xpbee}));
}

TEST_F(AdapterFactory, TaskIsInertUntilAwaited) {
  std::atomic<int> started{0};
  AdapterEntry entry;
  entry.exchange = N::Gate;
  entry.construct = [&started](AdapterInputs in) -> Awaitable<AdapterResult> {
    started.fetch_add(1);
    return test::construct_fake(std::move(in), {});
  };
  registry.add(std::move(entry));
  ExchangeLoadTask task = create_exchange_api(N::Gate, {}, false, routes, registry);
  EXPECT_EQ(started.load(), 0);
  auto loads = block_on(rt, std::move(task));
  ASSERT_TRUE(loads);
  EXPECT_EQ(started.load(), 2);
  EXPECT_EQ(loads->size(), 2u);
}

TEST(AdapterFactoryTexts, DisplayAndPrintableAscii) {
  EXPECT_EQ(exchange_display(Exchange{N::Xpbee, M::Forex}), "Xpbee Forex");
  EXPECT_EQ(exchange_display(Exchange{N::Okx, M::Futures}), "Okx Futures");
  EXPECT_EQ(printable_ascii_only(" a b\tc\x7f~!\xC3\xA9"), "abc~!");
  EXPECT_EQ(printable_ascii_only(""), "");
}

}  // namespace
}  // namespace vantrell::core::exchanges

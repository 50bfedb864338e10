#include "core/exchanges/api/load_dispatch.h"

#include <gtest/gtest.h>

#include "base/async/runtime.h"
#include "base/time/clock.h"
#include "fixture.h"

namespace vantrell::core::exchanges {
namespace {

using test::fake_of;
using test::FakeMetadata;
using test::RecordingRoutes;
using N = ExchangeName;
using M = MarketType;

Symbol sym(std::string s) {
  Symbol out;
  out.symbol = std::move(s);
  return out;
}

class LoadDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    test::register_fakes(registry);
    context.router = routes;
    context.app_flag = true;
  }

  // Puts a cached symbol list and a fresh metadata entry under the pair.
  void cache(Exchange e, std::string blob = "meta") {
    context.cached_symbols[e] = {sym("CACHED")};
    context.metadata_cache[e] = {utc_now(), std::move(blob)};
  }

  LoadOutcome run(Exchange e, std::vector<Connection> connections = {}) {
    LoadTask task = load_exchange_future(context, e, std::move(connections), registry);
    auto r = block_on(rt, std::move(task));
    EXPECT_TRUE(r.has_value());
    return r ? std::move(*r) : LoadOutcome{e, std::unexpected(ErrorBox::from_text("join"))};
  }

  Runtime rt{RuntimeOptions{.worker_threads = 2}};
  AdapterRegistry registry;
  std::shared_ptr<RecordingRoutes> routes = std::make_shared<RecordingRoutes>();
  LoadContext context;
};

Connection one_connection(N exchange) {
  Connection c;
  c.api_key = "K";
  c.exchange_name = exchange;
  return c;
}

TEST_F(LoadDispatch, CachedSymbolsOrMetadataByExchange) {
  struct Case {
    Exchange pair;
    bool symbols;   // the constructor receives the cached list
    bool metadata;  // ... or the decoded metadata
  };
  const std::vector<Case> cases = {
      {{N::Binance, M::Spot}, true, false},     {{N::Bybit, M::Futures}, true, false},
      {{N::Aster, M::Forex}, true, false},      {{N::Bitunix, M::Futures}, true, false},
      {{N::Okx, M::Futures}, false, true},      {{N::Gate, M::Spot}, false, true},
      {{N::Hyperliquid, M::Moex}, false, true}, {{N::Blofin, M::Futures}, false, true},
      {{N::EdgeX, M::Futures}, false, true},    {{N::Alor, M::Moex}, false, false},
      {{N::Xpbee, M::Forex}, false, false},
  };
  for (const auto& c : cases) {
    const std::string label = exchange_display(c.pair);
    cache(c.pair);
    LoadOutcome out = run(c.pair, {one_connection(c.pair.name)});
    EXPECT_EQ(out.exchange, c.pair) << label;
    ASSERT_TRUE(out.result) << label << ": " << out.result.error().to_string();
    const auto& in = fake_of(out.result).inputs;
    EXPECT_EQ(in.exchange, c.pair) << label;
    EXPECT_EQ(in.cached_symbols.has_value(), c.symbols) << label;
    EXPECT_EQ(in.metadata.has_value(), c.metadata) << label;
    if (c.metadata) {
      const auto* m = in.metadata->get<FakeMetadata>();
      ASSERT_NE(m, nullptr) << label;
      EXPECT_EQ(m->blob, "meta");
    }
    EXPECT_FALSE(context.cached_symbols.contains(c.pair)) << label << ": list left behind";
    EXPECT_TRUE(in.app_flag);
    const bool fixed = c.pair.name == N::Alor || c.pair.name == N::Xpbee;
    EXPECT_EQ(in.provider == nullptr, fixed) << label;
    EXPECT_EQ(in.picked_proxy.has_value(), fixed) << label;
    EXPECT_EQ(in.connections.size(), c.pair.name == N::EdgeX ? 0u : 1u) << label;
  }
}

TEST_F(LoadDispatch, SecondCallForAPairFindsNoCachedList) {
  const Exchange pair{N::Bitget, M::Spot};
  cache(pair);
  EXPECT_TRUE(fake_of(run(pair).result).inputs.cached_symbols);
  EXPECT_FALSE(fake_of(run(pair).result).inputs.cached_symbols);
}

TEST_F(LoadDispatch, StaleOrUndecodableMetadataGivesNone) {
  const Exchange okx{N::Okx, M::Spot};
  {
    const DateTime now = *DateTime::from_ymd_hms(2025, 3, 1, 12, 0, 0);
    ManualClock clock(now, MonotonicInstant());
    ScopedManualClock installed(clock);
    context.metadata_cache[okx] = {now - TimeDelta::milliseconds(86'399'900), "meta"};
    EXPECT_TRUE(fake_of(run(okx).result).inputs.metadata);
    context.metadata_cache[okx] = {now - TimeDelta::seconds(86'400), "meta"};
    EXPECT_FALSE(fake_of(run(okx).result).inputs.metadata);
    context.metadata_cache[okx] = {now + TimeDelta::seconds(600), "meta"};  // in the future
    EXPECT_TRUE(fake_of(run(okx).result).inputs.metadata);
  }
  context.metadata_cache[okx] = {utc_now() - TimeDelta::seconds(86'400), "meta"};
  EXPECT_FALSE(fake_of(run(okx).result).inputs.metadata);
  cache(okx, "bad");
  EXPECT_FALSE(fake_of(run(okx).result).inputs.metadata);
}

TEST_F(LoadDispatch, MetadataIsHandedOverAsDecodedWhateverTheMarket) {
  // The Futures pair receives the entry stored under it even when its content is spot's.
  const Exchange futures{N::Bitrue, M::Futures};
  cache(futures, "spot-variant");
  const LoadOutcome out = run(futures);  // the adapter, and the metadata in it, live in here
  const auto* m = fake_of(out.result).inputs.metadata->get<FakeMetadata>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->blob, "spot-variant");
  EXPECT_EQ(m->market, M::Futures);
}

TEST_F(LoadDispatch, RefusedPairsCompleteWithTheirTexts) {
  struct Case {
    Exchange pair;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{N::Bitunix, M::Spot}, "Bitunix Spot is not supported in this version"},
      {{N::Blofin, M::Spot}, "Blofin: API supports Futures only"},
      {{N::Blofin, M::Forex}, "Blofin: API supports Futures only"},
      {{N::EdgeX, M::Spot}, "EdgeX has no Spot market"},
      {{N::Xpbee, M::Spot}, "XPBee supports Forex only"},
      {{N::Alor, M::Futures}, "Alor supports Moex only"},
      {{N::Bitmart, M::Spot}, "Bitmart support was removed — the exchange has shut down"},
      {{N::Bitmart, M::Futures}, "Bitmart support was removed — the exchange has shut down"},
      {{N::Reya, M::Spot}, "Reya support is disabled in this build"},
      {{N::Polymarket, M::Futures}, "Polymarket support is disabled in this build"},
  };
  for (const auto& c : cases) {
    cache(c.pair);
    LoadOutcome out = run(c.pair, {one_connection(c.pair.name)});
    EXPECT_EQ(out.exchange, c.pair);
    ASSERT_FALSE(out.result) << exchange_display(c.pair);
    EXPECT_EQ(out.result.error().to_string(), c.text);
    EXPECT_FALSE(context.cached_symbols.contains(c.pair)) << "cached list not discarded";
  }
}

TEST_F(LoadDispatch, FixedProxyIsPickedBeforeTheMarketCheck) {
  run({N::Alor, M::Spot});
  run({N::Xpbee, M::Forex});
  EXPECT_EQ(routes->picks, (std::vector<N>{N::Alor, N::Xpbee}));
}

TEST_F(LoadDispatch, UnregisteredAdapterIsRefused) {
  AdapterRegistry empty;
  LoadTask task = load_exchange_future(context, {N::Okx, M::Futures}, {}, empty);
  auto out = block_on(rt, std::move(task));
  ASSERT_TRUE(out && !out->result);
  EXPECT_EQ(out->result.error().to_string(), "Okx Futures has no adapter in this build");
}

using LoadDispatchDeathTest = LoadDispatch;

TEST_F(LoadDispatchDeathTest, ForexOrMoexOfACryptoExchangeIsABrokenInvariant) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH((void)load_exchange_future(context, {N::Okx, M::Forex}, {}, registry),
               "internal error: entered unreachable code: Okx does not support Forex");
  EXPECT_DEATH((void)load_exchange_future(context, {N::Coinex, M::Moex}, {}, registry),
               "internal error: entered unreachable code: CoinEx does not support Moex");
  EXPECT_DEATH((void)load_exchange_future(context, {N::Kucoin, M::Moex}, {}, registry),
               "internal error: entered unreachable code: Alor-only market type");
}

}  // namespace
}  // namespace vantrell::core::exchanges

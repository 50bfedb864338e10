#include <gtest/gtest.h>

#include <limits>

#include "base/serde/serde.h"
#include "core/storage/ui_state/exchanges_state.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
using namespace vantrell::core::storage::ui_state;
using exchanges_state::Exchanges;
using vantrell::Format;
using vantrell::core::market::Exchange;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;

TEST(SupportedExchangeMarkets, ThirtyNineInListOrder) {
  const auto markets = supported_exchange_markets();
  ASSERT_EQ(markets.size(), 39u);
  EXPECT_EQ(markets.front(), (Exchange{ExchangeName::Alor, MarketType::Moex}));
  EXPECT_EQ(markets.back(), (Exchange{ExchangeName::Xt, MarketType::Futures}));
  for (const Exchange& e : markets) {
    if (e.market_type == MarketType::Forex) {
      EXPECT_EQ(e.name, ExchangeName::Xpbee);
    }
    if (e.market_type == MarketType::Moex) {
      EXPECT_EQ(e.name, ExchangeName::Alor);
    }
    for (ExchangeName only_futures :
         {ExchangeName::Bitunix, ExchangeName::Blofin, ExchangeName::EdgeX}) {
      if (e.name == only_futures) {
        EXPECT_EQ(e.market_type, MarketType::Futures);
      }
    }
    EXPECT_NE(e.name, ExchangeName::Bitmart);
    EXPECT_NE(e.name, ExchangeName::Polymarket);
    EXPECT_NE(e.name, ExchangeName::Reya);
  }
  auto sorted = markets;
  sort_exchanges(sorted);
  EXPECT_EQ(sorted, markets);
  EXPECT_FALSE(is_supported_market(ExchangeName::Reya, MarketType::Futures));
}

TEST(SupportedExchangeMarkets, SortByExchangeThenMarket) {
  std::vector<Exchange> v = {{ExchangeName::Xt, MarketType::Spot},
                             {ExchangeName::Alor, MarketType::Moex},
                             {ExchangeName::Binance, MarketType::Futures},
                             {ExchangeName::Binance, MarketType::Spot}};
  sort_exchanges(v);
  EXPECT_EQ(v, (std::vector<Exchange>{{ExchangeName::Alor, MarketType::Moex},
                                      {ExchangeName::Binance, MarketType::Spot},
                                      {ExchangeName::Binance, MarketType::Futures},
                                      {ExchangeName::Xt, MarketType::Spot}}));
}

TEST(ExchangesState, DefaultRoundTripsInEveryFormat) {
  const Exchanges d = default_exchanges_state();
  EXPECT_EQ(d.exchanges.size(), 39u);
  EXPECT_FALSE(d.default_exchange);
  EXPECT_FALSE(d.exchanges.contains(Exchange{ExchangeName::Alor, MarketType::Spot}));
  EXPECT_FALSE(d.exchanges.contains(Exchange{ExchangeName::Xpbee, MarketType::Futures}));
  EXPECT_FALSE(d.exchanges.contains(Exchange{ExchangeName::Blofin, MarketType::Spot}));
  Exchanges full = d;
  full.default_exchange = Exchange{ExchangeName::Okx, MarketType::Futures};
  full.hide_quote_assets = true;
  auto& okx = full.exchanges[Exchange{ExchangeName::Okx, MarketType::Futures}];
  okx.default_connection = "main";
  okx.quote_asset_filter = "USDT";
  okx.symbols["BTC-USDT-SWAP"].scale = std::numeric_limits<std::uint64_t>::max();
  for (const Exchanges& value : {d, full}) {
    for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
      if (vantrell::serde::format_engine(f) == nullptr) continue;
      auto bytes = vantrell::to_bytes(f, value);
      ASSERT_TRUE(bytes);
      auto back = vantrell::from_bytes<Exchanges>(f, *bytes);
      ASSERT_TRUE(back) << back.error().to_string() << "\n" << *bytes;
      EXPECT_EQ(*back, value);
    }
  }
  const std::string ron = vantrell::to_bytes(Format::Ron, full).value();
  EXPECT_TRUE(ron.starts_with("(\n    default: Some((\n        name: Okx,\n")) << ron;
  EXPECT_NE(ron.find("\"BTC-USDT-SWAP\": (\n                    scale: 18446744073709551615,"),
            std::string::npos)
      << ron;
  EXPECT_NE(ron.find("default_connection: None,"), std::string::npos);  // absent: None
}

TEST(ExchangesState, ReadingRules) {
  if (vantrell::serde::format_engine(Format::Ron) == nullptr) GTEST_SKIP();
  const std::string entry = "(name: Okx, market_type: Spot): ";
  struct Case {
    std::string text;
    bool loads;
  } cases[] = {
      {"(hide_quote_assets: false, exchanges: {" + entry + "(symbols: {})})", true},
      {"(exchanges: {})", false},                                          // no hide_quote_assets
      {"(hide_quote_assets: true)", false},                                // no exchanges
      {"(hide_quote_assets: true, exchanges: {" + entry + "()})", false},  // entry without symbols
      {"(hide_quote_assets: true, exchanges: {(name: Okex, market_type: Spot): (symbols: {})})",
       false},
      {"(hide_quote_assets: true, exchanges: {" + entry + "(symbols: {\"A\": (scale: -1)})})",
       false},
      {"(hide_quote_assets: true, exchanges: {" + entry + "(symbols: {\"A\": (scale: 1.5)})})",
       false},
      {"(hide_quote_assets: true, hide_quote_assets: true, exchanges: {})", false},
      {"Exchanges(default: None, hide_quote_assets: true, exchanges: {}, later: [1, 2])", true},
  };
  for (const auto& c : cases) {
    auto r = vantrell::from_bytes<Exchanges>(Format::Ron, c.text);
    EXPECT_EQ(r.has_value(), c.loads) << c.text << "\n" << (r ? "" : r.error().to_string());
  }
}

TEST(ExchangesState, MsgPackArrayFormNeedsEveryValue) {
  // [nil, false, {}] reads; [nil, false] fails naming the record.
  EXPECT_TRUE(vantrell::from_msgpack<Exchanges>(std::string("\x93\xc0\xc2\x80", 4)));
  auto short_form = vantrell::from_msgpack<Exchanges>(std::string("\x92\xc0\xc2", 3));
  ASSERT_FALSE(short_form);
  EXPECT_NE(short_form.error().to_string().find("struct Exchanges with 3 elements"),
            std::string::npos)
      << short_form.error().to_string();
  auto market = vantrell::from_msgpack<exchanges_state::Market>(std::string("\x90", 1));
  ASSERT_FALSE(market);
  EXPECT_NE(market.error().to_string().find("struct Market with 1 element"), std::string::npos)
      << market.error().to_string();
}

}  // namespace

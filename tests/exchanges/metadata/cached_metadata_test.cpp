// Decoding of the exchange-metadata cache: freshness of the entry, then the exchange's JSON
// form through the registry's decoder.
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "base/time/time.h"
#include "core/exchanges/api/metadata.h"
#include "core/storage/caches/exchange_metadata_cache.h"
#include "exchanges/blofin/records/instrument.h"
#include "exchanges/edgex/records/metadata.h"
#include "exchanges/hyperliquid/records/info.h"
#include "exchanges/kucoin/records/metadata.h"
#include "exchanges/mexc/records/futures_symbol.h"
#include "exchanges/okx/records/instruments.h"

namespace vantrell::exchanges {
namespace {

using core::exchanges::CachedMetadata;
using core::exchanges::decode_metadata_json;
using core::exchanges::export_metadata_json;
using core::exchanges::json_metadata_decoder;
using core::market::Exchange;
using core::market::ExchangeName;
using core::market::MarketType;

template <class T>
bool decodes(std::string_view blob) {
  return decode_metadata_json<T>(blob).has_value();
}

TEST(CachedMetadataFreshness, OneDayWindow) {
  const DateTime now = *DateTime::from_timestamp(1'800'000'000);
  const Exchange kucoin{ExchangeName::Kucoin, MarketType::Spot};
  core::storage::caches::ExchangeMetadataCache cache;
  struct Case {
    TimeDelta age;
    bool fresh;
  };
  const Case cases[] = {
      {TimeDelta::milliseconds(86'399'900), true},
      {TimeDelta::seconds(86'400), false},
      {TimeDelta::seconds(90'000), false},
      {TimeDelta::seconds(-3'600), true},
  };
  for (const auto& c : cases) {
    cache[kucoin] = {now - c.age, R"({"Spot":[]})"};
    EXPECT_EQ(core::storage::caches::fresh_metadata_blob(cache, kucoin, now).has_value(), c.fresh)
        << c.age.num_milliseconds();
  }
  EXPECT_FALSE(core::storage::caches::fresh_metadata_blob(
      cache, {ExchangeName::Kucoin, MarketType::Futures}, now));
}

TEST(CachedMetadataDecode, VariantObjects) {
  using kucoin::records::KucoinCachedMetadata;
  auto spot = decode_metadata_json<KucoinCachedMetadata>(" \t\r\n{\"Spot\":[]} \n");
  ASSERT_TRUE(spot);
  ASSERT_TRUE(std::holds_alternative<kucoin::records::SpotMetadata>(*spot));
  EXPECT_TRUE(std::get<kucoin::records::SpotMetadata>(*spot).symbols.empty());
  // The stored variant need not match the market: it is handed on as decoded.
  auto decoder = json_metadata_decoder<KucoinCachedMetadata>();
  auto held = decoder(R"({"Futures":[]})", MarketType::Spot);
  ASSERT_TRUE(held);
  ASSERT_NE(held->get<KucoinCachedMetadata>(), nullptr);
  EXPECT_TRUE(
      std::holds_alternative<kucoin::records::FuturesMetadata>(*held->get<KucoinCachedMetadata>()));

  for (const char* bad :
       {"", "not json", R"("Spot")", R"({"spot":[]})", R"({"Spot":[],"Futures":[]})",
        R"({"Spot":[]} x)", R"({"Spot":[{}]})", "{}"}) {
    EXPECT_FALSE(decodes<KucoinCachedMetadata>(bad)) << bad;
    EXPECT_FALSE(decoder(bad, MarketType::Spot)) << bad;
  }
}

TEST(CachedMetadataDecode, RecordTypes) {
  EXPECT_TRUE(
      decodes<blofin::records::BlofinCachedMetadata>(R"({"instruments":[],"other":{"x":1}})"));
  EXPECT_FALSE(decodes<blofin::records::BlofinCachedMetadata>("{}"));
  EXPECT_TRUE(decodes<edgex::records::EdgeXCachedMetadata>(R"({"contracts":[],"coins":[]})"));
  EXPECT_TRUE(
      decodes<edgex::records::EdgeXCachedMetadata>(R"({"global":null,"contracts":[],"coins":[]})"));
  EXPECT_TRUE(
      decodes<hyperliquid::records::HyperliquidCachedMetadata>(R"({"Perp":{"universe":[]}})"));
  EXPECT_FALSE(
      decodes<hyperliquid::records::HyperliquidCachedMetadata>(R"({"Spot":{"universe":[]}})"));
  EXPECT_FALSE(decodes<okx::records::OkxCachedMetadata>(R"({"Futures":[]})"));

  // One contract without apiAllowed fails the whole MEXC list.
  const char* mexc =
      R"({"Futures":[{"symbol":"A","baseCoin":"A","quoteCoin":"B","contractSize":1,"priceScale":1,)"
      R"("priceUnit":1,"volScale":1,"amountScale":1,"state":0,"type":1}]})";
  EXPECT_FALSE(decodes<mexc::records::MexcCachedMetadata>(mexc));
}

TEST(CachedMetadataDecode, ExportReadsBack) {
  okx::records::OkxCachedMetadata okx{
      okx::records::SpotMetadata{{{"BTC-USDT", "BTC", "USDT", Decimal::parse_or_panic("0.10"),
                                   Decimal::parse_or_panic("1E-8"), Decimal::zero(), 1, "live"}}}};
  std::string text = export_metadata_json(okx);
  EXPECT_EQ(text,
            R"({"Spot":[{"instId":"BTC-USDT","baseCcy":"BTC","quoteCcy":"USDT","tickSz":"0.10",)"
            R"("lotSz":"0.00000001","minSz":"0","instIdCode":1,"state":"live"}]})");
  auto back = decode_metadata_json<okx::records::OkxCachedMetadata>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, okx);
}

}  // namespace
}  // namespace vantrell::exchanges

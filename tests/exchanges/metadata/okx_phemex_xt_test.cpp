#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/okx/records/instruments.h"
#include "exchanges/phemex/records/symbols.h"
#include "exchanges/xt/records/symbols.h"
#include "tests/exchanges/metadata/helpers.h"

namespace vantrell::exchanges {
namespace {

using test_metadata::dec;
using test_metadata::error_of;

TEST(OkxCachedInstruments, Variants) {
  auto swap = okx::records::deserialize_okx_cached_instruments(R"({"Swap":[]})");
  ASSERT_TRUE(swap) << swap.error().to_string();
  ASSERT_TRUE(std::holds_alternative<okx::records::SwapMetadata>(*swap));
  EXPECT_TRUE(std::get<okx::records::SwapMetadata>(*swap).instruments.empty());
  EXPECT_EQ(error_of(okx::records::deserialize_okx_cached_instruments(R"({"Futures":[]})")),
            "unknown variant `Futures`, expected `Spot` or `Swap`");
  EXPECT_NE(error_of(okx::records::deserialize_okx_cached_instruments("{}")), "ok");
  EXPECT_NE(error_of(okx::records::deserialize_okx_cached_instruments(R"({"Spot":[],"Swap":[]})")),
            "ok");
  EXPECT_NE(error_of(okx::records::deserialize_okx_cached_instruments(R"("Spot")")), "ok");
}

TEST(OkxInstruments, SpotDefaultsAndForms) {
  auto list = okx::records::deserialize_okx_spot_instruments(
      R"([{"instId":"BTC-USDT","baseCcy":"BTC","quoteCcy":"USDT","tickSz":"0.1","lotSz":"0.00000001"}])");
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_EQ((*list)[0].min_sz, Decimal::zero());
  EXPECT_EQ((*list)[0].inst_id_code, 0);
  EXPECT_EQ((*list)[0].state, "");

  struct Case {
    const char* json;
    const char* error;  // null: any error
  };
  const Case cases[] = {
      {R"([{"instId":"A","baseCcy":"A","quoteCcy":"B","tickSz":"0.1"}])", "missing field `lotSz`"},
      {R"([{"instId":"A","baseCcy":"A","quoteCcy":"B","tickSz":"","lotSz":"1"}])", "ok"},
      {R"([{"instId":"A","baseCcy":"A","quoteCcy":"B","tickSz":0.1,"lotSz":"1"}])", nullptr},
      {R"([{"instId":"A","baseCcy":"A","quoteCcy":"B","tickSz":"1","lotSz":"1","instIdCode":4294967296}])",
       "ok"},
      {R"([{"instId":"A","baseCcy":"A","quoteCcy":"B","tickSz":"1","lotSz":"1","instIdCode":"5"}])",
       nullptr},
      {R"([{"instId":"A","baseCcy":"A","quoteCcy":"B","tickSz":"1","lotSz":"1","instIdCode":null}])",
       nullptr},
      {R"([["A","A","B","0.1","1"]])", "ok"},
      {R"([["A","A","B","0.1"]])", "invalid length 4, expected struct Instrument with 8 elements"},
  };
  for (const auto& c : cases) {
    auto r = okx::records::deserialize_okx_spot_instruments(c.json);
    if (c.error) {
      EXPECT_EQ(error_of(r), c.error) << c.json;
    } else {
      EXPECT_NE(error_of(r), "ok") << c.json;
    }
  }
  auto sci = okx::records::deserialize_okx_spot_instruments(
      R"([{"instId":"A","baseCcy":"A","quoteCcy":"B","tickSz":"1e-5","lotSz":"1"}])");
  ASSERT_TRUE(sci);
  EXPECT_EQ((*sci)[0].tick_sz, dec("0.00001"));
}

TEST(OkxInstruments, SwapLast) {
  const std::string base = R"({"instId":"BTC-USDT-SWAP","tickSz":"0.1","lotSz":"1")";
  for (const char* tail : {"}", R"(,"last":null})", R"(,"last":""})"}) {
    auto r = okx::records::deserialize_okx_swap_instruments("[" + base + tail + "]");
    ASSERT_TRUE(r) << tail << ": " << r.error().to_string();
    EXPECT_EQ((*r)[0].last, std::nullopt) << tail;
  }
  EXPECT_NE(
      error_of(okx::records::deserialize_okx_swap_instruments("[" + base + R"(,"last":5})" + "]")),
      "ok");
  EXPECT_EQ(error_of(okx::records::deserialize_okx_swap_instruments(R"([["A"]])")),
            "invalid length 5, expected struct Instrument with 11 elements");

  okx::records::OkxCachedMetadata cached{okx::records::SwapMetadata{
      {{"BTC-USDT-SWAP", "BTC-USDT", "BTC", "USDT", dec("0.01"), dec("0.1"), dec("1"), dec("1"),
        dec("65000.5"), 10459, "live"}}}};
  auto back = okx::records::deserialize_okx_cached_instruments(to_json(cached));
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, cached);
}

const char* kPhemexBase =
    R"({"symbol":"BTCUSD","type":"Perpetual","quoteCurrency":"USD","pricePrecision":1,"priceScale":4)";

std::expected<std::vector<phemex::records::Symbol>, SerdeError> phemex_with(std::string_view tail) {
  return phemex::records::deserialize_phemex_symbols(std::string("[") + kPhemexBase +
                                                     std::string(tail) + "]");
}

TEST(PhemexSymbols, EnumsAliasesAndDefaults) {
  auto a = phemex_with(R"(,"status":"Listed","baseQtyPrecision":4,"maxLeverage":100})");
  ASSERT_TRUE(a) << a.error().to_string();
  EXPECT_EQ((*a)[0].qty_precision, 4u);
  EXPECT_EQ((*a)[0].base_currency, "");
  EXPECT_EQ((*a)[0].type, phemex::records::ProductType::Perpetual);
  auto b = phemex_with(R"(,"status":"Listed","maxLeverage":"100"})");
  ASSERT_TRUE(b);
  EXPECT_EQ((*a)[0].max_leverage, (*b)[0].max_leverage);
  auto c = phemex_with(R"(,"status":"Suspended","maxLeverage":null,"type":"x"})");
  EXPECT_EQ(error_of(c), "duplicate field `type`");

  auto unknown = phemex::records::deserialize_phemex_symbols(
      R"([{"symbol":"X","type":"PerpetualV2","quoteCurrency":"USD","pricePrecision":1,"priceScale":4,"status":"Suspended","maxLeverage":null}])");
  ASSERT_TRUE(unknown) << unknown.error().to_string();
  EXPECT_EQ((*unknown)[0].type, phemex::records::ProductType::Unknown);
  EXPECT_EQ((*unknown)[0].status, phemex::records::ProductStatus::Unknown);
  EXPECT_EQ((*unknown)[0].max_leverage, std::nullopt);

  // An enumeration also reads from a one-member object whose value is null.
  auto map_form = phemex_with(R"(,"status":{"Delisted":null}})");
  ASSERT_TRUE(map_form) << map_form.error().to_string();
  EXPECT_EQ((*map_form)[0].status, phemex::records::ProductStatus::Delisted);
  EXPECT_NE(error_of(phemex_with(R"(,"status":{"Delisted":1}})")), "ok");
  EXPECT_NE(error_of(phemex_with(R"(,"status":5})")), "ok");

  EXPECT_EQ(error_of(phemex_with("}")), "missing field `status`");
  EXPECT_EQ(error_of(phemex_with(R"(,"status":"Listed","qtyPrecision":1,"baseQtyPrecision":4})")),
            "duplicate field `qtyPrecision`");
  EXPECT_EQ(error_of(phemex_with(R"(,"status":"Listed","baseQtyPrecision":1,"qtyPrecision":4})")),
            "duplicate field `qtyPrecision`");
  EXPECT_EQ(
      error_of(phemex::records::deserialize_phemex_symbols(
          R"([{"symbol":"X","type":"Spot","pricePrecision":1,"priceScale":4,"status":"Listed"}])")),
      "missing field `quoteCurrency`");

  // The export writes the wire texts, Unknown as "Unknown".
  std::string text =
      to_json(phemex::records::PhemexCachedMetadata{phemex::records::SpotMetadata{*unknown}});
  EXPECT_NE(text.find(R"("type":"Unknown")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("qtyPrecision":0)"), std::string::npos) << text;
  auto back = from_json<phemex::records::PhemexCachedMetadata>(text);
  ASSERT_TRUE(back) << back.error().to_string();
}

TEST(XtSymbols, SpotAndFutures) {
  EXPECT_EQ(
      error_of(xt::records::deserialize_xt_spot_symbols(
          R"([{"symbol":"btc_usdt","baseCurrency":"btc","quoteCurrency":"usdt","pricePrecision":2,"quantityPrecision":4}])")),
      "missing field `tradingEnabled`");
  EXPECT_NE(
      error_of(xt::records::deserialize_xt_spot_symbols(
          R"([{"symbol":"btc_usdt","tradingEnabled":"true","baseCurrency":"btc","quoteCurrency":"usdt","pricePrecision":2,"quantityPrecision":4}])")),
      "ok");
  EXPECT_EQ(error_of(xt::records::deserialize_xt_spot_symbols(R"([["a",true,"b","c",1]])")),
            "invalid length 5, expected struct Symbol with 6 elements");

  struct Case {
    const char* text;
    xt::records::ContractType type;
  };
  const Case cases[] = {
      {"DELIVERY", xt::records::ContractType::Delivery},
      {"PERPETUAL", xt::records::ContractType::Perpetual},
      {"perpetual", xt::records::ContractType::Other},
      {"SWAP", xt::records::ContractType::Other},
  };
  for (const auto& c : cases) {
    auto r = xt::records::deserialize_xt_futures_symbols(
        std::string(
            R"([{"symbol":"btc_usdt","baseCoin":"btc","quoteCoin":"usdt","contractType":")") +
        c.text +
        R"(","contractSize":"0.0001","pricePrecision":1,"quantityPrecision":0,"baseCoinPrecision":8,"quoteCoinPrecision":8}])");
    ASSERT_TRUE(r) << c.text << ": " << r.error().to_string();
    EXPECT_EQ((*r)[0].contract_type, c.type) << c.text;
    if (c.type == xt::records::ContractType::Other) {
      EXPECT_NE(to_json(*r).find(R"("contractType":"OTHER")"), std::string::npos);
    }
  }
  EXPECT_EQ(error_of(xt::records::deserialize_xt_futures_symbols(
                R"([["a","b","c","PERPETUAL","1",1,1,1]])")),
            "invalid length 8, expected struct Symbol with 9 elements");
}

}  // namespace
}  // namespace vantrell::exchanges

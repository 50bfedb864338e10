#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "exchanges/blofin/records/instrument.h"
#include "tests/exchanges/metadata/helpers.h"

namespace vantrell::exchanges::blofin::records {
namespace {

using test_metadata::dec;
using test_metadata::error_of;

std::string instrument_with(std::string_view extra) {
  return std::string(R"([{"instId":"BTC-USDT","tickSize":"0.1","lotSize":"1")") +
         std::string(extra) + "}]";
}

TEST(BlofinInstruments, FieldKinds) {
  auto list =
      deserialize_blofin_instruments(instrument_with(R"(,"contractValue":"","maxLeverage":"")"));
  ASSERT_TRUE(list) << list.error().to_string();
  EXPECT_EQ((*list)[0].contract_value, Decimal::zero());
  EXPECT_EQ((*list)[0].max_leverage, std::nullopt);
  EXPECT_EQ((*list)[0].tick_size, dec("0.1"));
  EXPECT_EQ((*list)[0].base_currency, "");

  struct Case {
    const char* extra;
    bool ok;
  };
  const Case cases[] = {
      {R"(,"maxLeverage":null)", true},        {R"(,"maxLeverage":"100")", true},
      {R"(,"maxLeverage":100)", false},        {R"(,"expireTime":null)", false},
      {R"(,"minSize":"1e-3")", true},          {R"(,"minSize":"abc")", false},
      {R"(,"unknown":{"deep":[[{}]]})", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(deserialize_blofin_instruments(instrument_with(c.extra))) == "ok", c.ok)
        << c.extra;
  }
  EXPECT_NE(
      error_of(deserialize_blofin_instruments(R"([{"instId":"A","tickSize":0.1,"lotSize":"1"}])")),
      "ok");
  EXPECT_EQ(error_of(deserialize_blofin_instruments(R"([{"instId":"A","tickSize":"0.1"}])")),
            "missing field `lotSize`");
  EXPECT_EQ(error_of(deserialize_blofin_instruments(R"([["A"]])")),
            "invalid length 6, expected struct Instrument with 14 elements");
}

TEST(BlofinMetadataExport, ExactText) {
  EXPECT_EQ(export_blofin_metadata({}), R"({"instruments":[]})");

  Instrument a;
  a.inst_id = "BTC-USDT";
  a.base_currency = "BTC";
  a.quote_currency = "USDT";
  a.settle_currency = "USDT";
  a.contract_value = dec("0.0010");
  a.contract_type = "linear";
  a.tick_size = dec("0.1");
  a.lot_size = dec("1");
  a.min_size = dec("1");
  a.inst_type = "SWAP";
  a.state = "live";
  a.list_time = "1700000000000";
  a.expire_time = "";
  Instrument b = a;
  b.inst_id = R"(E"T\H)";
  b.max_leverage = dec("100");

  const std::string expected =
      R"({"instruments":[)"
      R"({"instId":"BTC-USDT","baseCurrency":"BTC","quoteCurrency":"USDT","settleCurrency":"USDT",)"
      R"("contractValue":"0.0010","contractType":"linear","tickSize":"0.1","lotSize":"1",)"
      R"("minSize":"1","maxLeverage":null,"instType":"SWAP","state":"live",)"
      R"("listTime":"1700000000000","expireTime":""},)"
      R"({"instId":"E\"T\\H","baseCurrency":"BTC","quoteCurrency":"USDT","settleCurrency":"USDT",)"
      R"("contractValue":"0.0010","contractType":"linear","tickSize":"0.1","lotSize":"1",)"
      R"("minSize":"1","maxLeverage":"100","instType":"SWAP","state":"live",)"
      R"("listTime":"1700000000000","expireTime":""}]})";
  std::string text = export_blofin_metadata({a, b});
  EXPECT_EQ(text, expected);

  // What the export writes reads back as the same list, and writes again the same text.
  auto back = from_json<BlofinCachedMetadata>(text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(back->instruments, (std::vector<Instrument>{a, b}));
  EXPECT_EQ(back->instruments[0].contract_value.to_string(), "0.0010");
  EXPECT_EQ(export_blofin_metadata(back->instruments), text);
}

}  // namespace
}  // namespace vantrell::exchanges::blofin::records

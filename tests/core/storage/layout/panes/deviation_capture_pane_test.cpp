// The deviation-capture pane record: nine required keys, the one default, texts kept as typed.
#include <gtest/gtest.h>

#include "core/storage/layout/panes/deviation_capture.h"
#include "tests/core/storage/layout/panes/support.h"
#include "tests/core/records/msgpack_builder.h"

namespace {

using namespace layout_panes_test;
using namespace vantrell::core::storage::layout::panes;
using records_test::Mp;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;

DeviationCapturePane sample() {
  DeviationCapturePane p;
  p.pair = {"BTC", "USDT"};
  p.exchange = {ExchangeName::Binance, MarketType::Futures};
  p.api_key = "";
  p.distance = Single{"abc"};
  p.threshold = "0.5";
  p.sync_period_sec = Range{"10", "20"};
  p.volume = Single{""};
  p.buy_side = true;
  p.currency_type = CurrencyType::Lots;
  return p;
}

// The ten values in stored order, the first `n` of them.
std::string array_of(std::size_t n, std::size_t header) {
  Mp m;
  m.arr(header);
  const std::size_t k = std::min<std::size_t>(n, 10);
  if (k > 0) m.map(2).str("base").str("BTC").str("quote").str("USDT");
  if (k > 1) m.map(2).str("name").str("Binance").str("market_type").str("Spot");
  if (k > 2) m.str("key");
  if (k > 3) m.map(1).str("Single").str("1");
  if (k > 4) m.str("2");
  if (k > 5) m.map(1).str("Single").str("3");
  if (k > 6) m.map(1).str("Single").str("4");
  if (k > 7) m.boolean(true);
  if (k > 8) m.boolean(false);
  if (k > 9) m.str("Base");
  for (std::size_t i = 10; i < n; ++i) m.nil();
  return std::string(m.bytes());
}

TEST(DeviationCapturePaneRecord, EveryFormKeepsTheFields) {
  const DeviationCapturePane p = sample();
  for (Format f : {Format::Ron, Format::Yaml, Format::MessagePack}) {
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(round_trip(f, p), p);
  }
  EXPECT_EQ(static_cast<unsigned char>(write(Format::MessagePack, p)[0]), 0x8a);
  const std::string ron = write(Format::Ron, p);
  EXPECT_NE(ron.find("    sync_period_sec: Range(\"10\", \"20\"),\n"), std::string::npos) << ron;
  EXPECT_NE(ron.find("    threshold: \"0.5\",\n"), std::string::npos) << ron;
  EXPECT_NE(write(Format::Yaml, p).find("distance: !Single abc\n"), std::string::npos);
}

TEST(DeviationCapturePaneRecord, MissingSyncPeriodIsAnEmptySingle) {
  auto p = read_ok<DeviationCapturePane>(
      Format::Ron,
      "DeviationCapturePane(pair: (base: \"A\", quote: \"B\"), exchange: (name: Okx, "
      "market_type: Spot), api_key: \"k\", distance: Single(\"1\"), threshold: \"\", volume: "
      "Range(\"1\", \"2\"), buy_side: false, sell_side: true, currency_type: Quote, note: 5)");
  EXPECT_EQ(p.sync_period_sec, ValueOrRange(Single{""}));
  EXPECT_NE(write(Format::Ron, p).find("sync_period_sec: Single(\"\")"), std::string::npos);
}

TEST(DeviationCapturePaneRecord, ReadFailures) {
  const std::string yaml_all =
      "pair: {base: A, quote: B}\nexchange: {name: Okx, market_type: Spot}\napi_key: k\n"
      "distance: !Single '1'\nvolume: !Single '1'\nbuy_side: true\nsell_side: true\n";
  EXPECT_EQ(read_error<DeviationCapturePane>(Format::Yaml, yaml_all + "currency_type: Base\n"),
            "missing field `threshold`");
  EXPECT_EQ(read_error<DeviationCapturePane>(
                Format::Yaml, "exchange: {name: Okx, market_type: Spot}\napi_key: k\n"),
            "missing field `pair`");
  EXPECT_EQ(read_error<DeviationCapturePane>(
                Format::Yaml, yaml_all + "threshold: '1'\ncurrency_type: quote\n"),
            "currency_type: unknown variant `quote`, expected one of `Base`, `Quote`, `Lots` at "
            "line 9 column 16");
  EXPECT_EQ(read_error<DeviationCapturePane>(
                Format::Ron,
                "(pair: (base: \"A\", quote: \"B\"), exchange: (name: Okx, market_type: Spot), "
                "api_key: \"k\", distance: Single(\"1\"), volume: Single(\"1\"), buy_side: true, "
                "sell_side: true, currency_type: Base)"),
            "1:185: Unexpected missing field named `threshold` in `DeviationCapturePane`");
  EXPECT_EQ(read_error<DeviationCapturePane>(Format::Ron, "(currency_type: quote)"),
            "1:22: Unexpected variant named `quote` in enum `CurrencyType`, expected one of "
            "`Base`, `Quote`, or `Lots` instead");
  EXPECT_FALSE(read_error<DeviationCapturePane>(Format::Yaml, "- 1\n").empty());
}

TEST(DeviationCapturePaneRecord, PositionalForm) {
  EXPECT_EQ(read_ok<DeviationCapturePane>(Format::MessagePack, array_of(10, 10)).currency_type,
            CurrencyType::Base);
  const std::string expected = ", expected struct DeviationCapturePane with 10 elements";
  // Five values: the sync period takes its default, then the volume is wanting (at 6).
  EXPECT_EQ(read_error<DeviationCapturePane>(Format::MessagePack, array_of(5, 5)),
            "invalid length 6" + expected);
  EXPECT_EQ(read_error<DeviationCapturePane>(Format::MessagePack, array_of(3, 3)),
            "invalid length 3" + expected);
  EXPECT_EQ(read_error<DeviationCapturePane>(Format::MessagePack, array_of(11, 11)),
            "array had incorrect length, expected 10");
  EXPECT_FALSE(read_error<DeviationCapturePane>(Format::MessagePack, Mp().bin("")).empty());
}

}  // namespace

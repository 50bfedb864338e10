// The chart settings: defaults, required keys of the nested records, per-exchange records and
// the bounds kept after a load, in YAML, RON and MessagePack.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/serde/serde.h"
#include "core/storage/settings/overrides/overrides.h"
#include "core/storage/settings/panes/chart.h"
#include "tests/core/records/msgpack_builder.h"
#include "tests/core/storage/settings/panes/read_cases.h"

namespace {

using namespace panes_test;
using namespace vantrell::core::storage::settings::panes;
using records_test::Mp;
using vantrell::core::market::ExchangeName;

const std::string kDefaultChartYaml =
    "default_time_frame:\n"
    "  unit: Minute\n"
    "  interval: 15\n"
    "font_size: 12.0\n"
    "show_volume: false\n"
    "indicators:\n"
    "  volume:\n"
    "    space_ratio: 0.2\n"
    "    currency_type: Quote\n"
    "    along_with_chart: false\n"
    "compact_small_prices: true\n"
    "top_padding: 0\n"
    "bottom_padding: 0\n"
    "volume_hover_tooltip: true\n"
    "show_trades: false\n"
    "show_position: false\n"
    "trades_limit: 50\n";

bool is_default(const Chart& c) {
  return c == Chart{};
}

TEST(ChartSettings, DefaultRecord) {
  Chart c;
  EXPECT_EQ(c.default_time_frame, (TimeFrame{TimeUnit::Minute, 15}));
  EXPECT_EQ(c.font_size, 12.0f);
  EXPECT_FALSE(c.show_volume);
  EXPECT_EQ(c.indicators.volume, (VolumeIndicator{0.2f, CurrencyType::Quote, false}));
  EXPECT_TRUE(c.compact_small_prices);
  EXPECT_EQ(c.top_padding, 0u);
  EXPECT_EQ(c.bottom_padding, 0u);
  EXPECT_TRUE(c.volume_hover_tooltip);
  EXPECT_FALSE(c.show_trades);
  EXPECT_FALSE(c.show_position);
  EXPECT_EQ(c.trades_limit, 50u);
  EXPECT_TRUE(c.exchange_overrides.empty());
}

TEST(ChartSettings, YamlWritesElevenKeysWithoutEmptyOverrides) {
  EXPECT_EQ(yaml_of(Chart{}), kDefaultChartYaml);
}

TEST(ChartSettings, YamlWritesOverridesAsWholeRecordsUnderExchangeNames) {
  Chart c;
  c.exchange_overrides.emplace(ExchangeName::Okx, std::make_unique<Chart>());
  c.exchange_overrides[ExchangeName::Okx]->trades_limit = 10;
  std::string indented;
  for (std::size_t start = 0; start < kDefaultChartYaml.size();) {
    auto end = kDefaultChartYaml.find('\n', start);
    indented += "    " + kDefaultChartYaml.substr(start, end - start + 1);
    start = end + 1;
  }
  auto pos = indented.find("trades_limit: 50");
  indented.replace(pos, 16, "trades_limit: 10");
  EXPECT_EQ(yaml_of(c), kDefaultChartYaml + "exchange_overrides:\n  Okx:\n" + indented);
}

TEST(ChartSettings, YamlFloatsAndLimits) {
  Chart c;
  c.font_size = 13;
  c.indicators.volume.space_ratio = std::numeric_limits<float>::quiet_NaN();
  c.trades_limit = 4294967295u;
  std::string text = yaml_of(c);
  EXPECT_NE(text.find("font_size: 13.0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("space_ratio: .nan\n"), std::string::npos) << text;
  EXPECT_NE(text.find("trades_limit: 4294967295\n"), std::string::npos) << text;
  Chart back = round_trip(Format::Yaml, c);
  EXPECT_TRUE(std::isnan(back.indicators.volume.space_ratio));
  EXPECT_EQ(back.trades_limit, 4294967295u);
  c.font_size = -std::numeric_limits<float>::infinity();
  c.indicators.volume.space_ratio = 0.75f;
  text = yaml_of(c);
  EXPECT_NE(text.find("font_size: -.inf\n"), std::string::npos) << text;
  EXPECT_NE(text.find("space_ratio: 0.75\n"), std::string::npos) << text;
}

TEST(ChartSettings, RoundTripsInEveryForm) {
  Chart c;
  c.default_time_frame = {TimeUnit::Hour, 4};
  c.font_size = 14.5f;
  c.show_volume = true;
  c.indicators.volume = {0.3f, CurrencyType::Lots, true};
  c.top_padding = 900;
  c.trades_limit = 0;
  auto okx = std::make_unique<Chart>();
  okx->show_trades = true;
  okx->exchange_overrides.emplace(ExchangeName::Bybit, std::make_unique<Chart>());
  c.exchange_overrides.emplace(ExchangeName::Okx, std::move(okx));
  c.exchange_overrides.emplace(ExchangeName::Binance, std::make_unique<Chart>());
  for (Format f : {Format::Yaml, Format::Ron, Format::MessagePack}) {
    EXPECT_EQ(round_trip(f, c), c) << format_name(f);
    EXPECT_EQ(round_trip(f, Chart{}), Chart{}) << format_name(f);
  }
}

TEST(ChartSettings, Yaml) {
  const std::string all_volume = "indicators:\n  volume:\n";
  run_cases<Chart>({
      {"empty mapping", Format::Yaml, "{}", is_default, ""},
      {"only font_size", Format::Yaml, "font_size: 14.0\n",
       [](const Chart& c) {
         Chart d;
         d.font_size = 14;
         return c == d;
       },
       ""},
      {"integer font size", Format::Yaml, "font_size: 13\n",
       [](const Chart& c) { return c.font_size == 13.0f; }, ""},
      {"unknown key skipped", Format::Yaml, "zoom: {a: [1, 2]}\ntrades_limit: 7\n",
       [](const Chart& c) { return c.trades_limit == 7; }, ""},
      {"interval 0 accepted", Format::Yaml, "default_time_frame: {unit: Hour, interval: 0}\n",
       [](const Chart& c) {
         return c.default_time_frame == TimeFrame{TimeUnit::Hour, 0};
       },
       ""},
      {"overrides as an empty mapping", Format::Yaml, "exchange_overrides: {}\n", is_default, ""},
      {"overrides with nothing after the key", Format::Yaml, "exchange_overrides:\n", is_default,
       ""},
      {"override entry with an empty mapping", Format::Yaml, "exchange_overrides:\n  Okx: {}\n",
       [](const Chart& c) {
         return c.exchange_overrides.size() == 1 &&
                *c.exchange_overrides.at(ExchangeName::Okx) == Chart{};
       },
       ""},
      {"override entry takes the table's defaults, not the common record's", Format::Yaml,
       "font_size: 20.0\nexchange_overrides:\n  Bitmart:\n    trades_limit: 10\n",
       [](const Chart& c) {
         const Chart& o = *c.exchange_overrides.at(ExchangeName::Bitmart);
         return o.trades_limit == 10 && o.font_size == 12.0f && c.font_size == 20.0f;
       },
       ""},
      {"nested override kept", Format::Yaml,
       "exchange_overrides:\n  Okx:\n    exchange_overrides:\n      Xt: {show_position: true}\n",
       [](const Chart& c) {
         return c.exchange_overrides.at(ExchangeName::Okx)
             ->exchange_overrides.at(ExchangeName::Xt)
             ->show_position;
       },
       ""},
      {"repeated override key keeps the later entry", Format::Yaml,
       "exchange_overrides:\n  Okx: {trades_limit: 1}\n  Okx: {trades_limit: 2}\n",
       [](const Chart& c) { return c.exchange_overrides.at(ExchangeName::Okx)->trades_limit == 2; },
       ""},
      {"override key in upper case", Format::Yaml, "exchange_overrides:\n  OKX: {}\n", nullptr,
       "exchange_overrides: Unknown exchange: OKX at line 2 column 3"},
      {"override key in lower case", Format::Yaml, "exchange_overrides:\n  binance: {}\n", nullptr,
       "exchange_overrides: Unknown exchange: binance at line 2 column 3"},
      {"empty indicators", Format::Yaml, "indicators: {}\n", nullptr,
       "indicators: missing field `volume` at line 1 column 13"},
      {"indicators with nothing after the key", Format::Yaml, "indicators:\n", nullptr,
       "indicators: missing field `volume` at line 1 column 12"},
      {"volume without along_with_chart", Format::Yaml,
       all_volume + "    space_ratio: 0.3\n    currency_type: Base\n", nullptr,
       "indicators.volume: missing field `along_with_chart` at line 3 column 5"},
      {"volume without currency_type", Format::Yaml,
       all_volume + "    space_ratio: 0.3\n    along_with_chart: true\n", nullptr,
       "indicators.volume: missing field `currency_type` at line 3 column 5"},
      {"volume without space_ratio and along_with_chart", Format::Yaml,
       all_volume + "    currency_type: Base\n", nullptr,
       "indicators.volume: missing field `space_ratio` at line 3 column 5"},
      {"time frame without interval", Format::Yaml, "default_time_frame:\n  unit: Hour\n", nullptr,
       "default_time_frame: missing field `interval` at line 2 column 3"},
      {"time frame without unit", Format::Yaml, "default_time_frame: {interval: 5}\n", nullptr,
       "default_time_frame: missing field `unit` at line 1 column 21"},
      {"unit in lower case", Format::Yaml, "default_time_frame: {unit: minute, interval: 5}\n",
       nullptr,
       "default_time_frame.unit: unknown variant `minute`, expected one of `Second`, `Minute`, "
       "`Hour`, `Day`, `Week`, `Month`, `Year` at line 1 column 28"},
      {"overrides as a sequence", Format::Yaml, "exchange_overrides: [1]\n", nullptr,
       "exchange_overrides: invalid type: sequence, expected a map at line 1 column 21"},
      {"negative trades limit", Format::Yaml, "trades_limit: -1\n", nullptr,
       "trades_limit: invalid value: integer `-1`, expected u32 at line 1 column 15"},
      {"trades limit above u32", Format::Yaml, "trades_limit: 4294967296\n", nullptr,
       "trades_limit: invalid value: integer `4294967296`, expected u32 at line 1 column 15"},
      {"negative padding", Format::Yaml, "top_padding: -1\n", nullptr,
       "top_padding: invalid value: integer `-1`, expected u32 at line 1 column 14"},
      {"repeated key", Format::Yaml, "show_trades: true\nshow_trades: false\n", nullptr,
       "duplicate field `show_trades`"},
      {"null chart", Format::Yaml, "~", nullptr, "invalid type: unit value, expected struct Chart"},
      {"currency type by name only", Format::Yaml,
       all_volume + "    space_ratio: 0.3\n    currency_type: quote\n    along_with_chart: true\n",
       nullptr,
       "indicators.volume.currency_type: unknown variant `quote`, expected one of `Base`, "
       "`Quote`, `Lots` at line 4 column 20"},
  });
}

TEST(ChartSettings, Ron) {
  run_cases<Chart>({
      {"with and without the record names", Format::Ron,
       "Chart(default_time_frame: TimeFrame(unit: Day, interval: 1), indicators: "
       "ChartIndicators(volume: VolumeIndicator(space_ratio: 0.5, currency_type: Base, "
       "along_with_chart: true)))",
       [](const Chart& c) {
         return c.default_time_frame == TimeFrame{TimeUnit::Day, 1} &&
                c.indicators.volume == VolumeIndicator{0.5f, CurrencyType::Base, true};
       },
       ""},
      {"empty record", Format::Ron, "()", is_default, ""},
      {"override keys are quoted texts", Format::Ron,
       "(exchange_overrides: {\"Bitmart\": (font_size: 14.0)})",
       [](const Chart& c) {
         return c.exchange_overrides.at(ExchangeName::Bitmart)->font_size == 14.0f;
       },
       ""},
      {"override key as a bare name", Format::Ron, "(exchange_overrides: {Okx: ()})", nullptr,
       "1:23: Expected string"},
      {"wrong record name", Format::Ron, "Panes(font_size: 1.0)", nullptr,
       "1:1-1:6: Expected struct `Chart` but found `Panes`"},
      {"unknown exchange", Format::Ron, "(exchange_overrides: {\"okx\": ()})", nullptr,
       "1:33: Unknown exchange: okx"},
      {"missing volume key", Format::Ron, "(indicators: ())", nullptr,
       "1:15: Unexpected missing field named `volume` in `ChartIndicators`"},
  });
}

TEST(ChartSettings, MessagePack) {
  const auto full_volume = [](Mp m) { return m.arr(3).f64(0.25).uint(2).boolean(true); };
  run_cases<Chart>({
      {"empty map", Format::MessagePack, Mp().map(0).bytes(), is_default, ""},
      {"empty array", Format::MessagePack, Mp().arr(0).bytes(), is_default, ""},
      {"empty bin", Format::MessagePack, Mp().bin("").bytes(), is_default, ""},
      {"font size by name", Format::MessagePack, Mp().map(1).str("font_size").uint(14).bytes(),
       [](const Chart& c) { return c.font_size == 14.0f; }, ""},
      {"font size by index", Format::MessagePack, Mp().map(1).uint(1).uint(14).bytes(),
       [](const Chart& c) { return c.font_size == 14.0f; }, ""},
      {"array of two", Format::MessagePack, Mp().arr(2).arr(2).uint(1).uint(5).uint(11).bytes(),
       [](const Chart& c) {
         Chart d;
         d.default_time_frame = {TimeUnit::Minute, 5};
         d.font_size = 11;
         return c == d;
       },
       ""},
      {"unknown keys skipped", Format::MessagePack,
       Mp().map(2).str("Font_size").uint(1).uint(12).map(1).str("x").arr(0).bytes(), is_default,
       ""},
      {"same field by name and by index", Format::MessagePack,
       Mp().map(2).str("show_trades").boolean(true).uint(8).boolean(false).bytes(), nullptr,
       "duplicate field `show_trades`"},
      {"array of thirteen", Format::MessagePack,
       [] {
         Mp m;
         m.arr(13).arr(2).uint(1).uint(15).f64(12).boolean(false);
         m.arr(1).arr(3).f64(0.2).str("Quote").boolean(false);
         m.boolean(true).uint(0).uint(0).boolean(true).boolean(false).boolean(false).uint(50);
         m.map(0).nil();
         return m.bytes();
       }(),
       nullptr, "array had incorrect length, expected 12"},
      {"negative padding", Format::MessagePack, Mp().map(1).str("top_padding").i8(-1).bytes(),
       nullptr, "invalid value: integer `-1`, expected u32"},
      {"trades limit above u32", Format::MessagePack,
       Mp().map(1).str("trades_limit").uint(4294967296).bytes(), nullptr,
       "invalid value: integer `4294967296`, expected u32"},
      {"float trades limit", Format::MessagePack, Mp().map(1).str("trades_limit").f64(50).bytes(),
       nullptr, "invalid type: floating point `50.0`, expected u32"},
      {"bin with a byte", Format::MessagePack, Mp().bin("\x05").bytes(), nullptr,
       "invalid type: integer `5`, expected struct TimeFrame"},
      {"time frame forms", Format::MessagePack,
       Mp().map(1).uint(0).arr(2).map(1).str("Hour").nil().uint(4).bytes(),
       [](const Chart& c) {
         return c.default_time_frame == TimeFrame{TimeUnit::Hour, 4};
       },
       ""},
      {"time frame without unit", Format::MessagePack,
       Mp().map(1).uint(0).map(1).str("interval").uint(5).bytes(), nullptr, "missing field `unit`"},
      {"time frame of one element", Format::MessagePack, Mp().map(1).uint(0).arr(1).uint(2).bytes(),
       nullptr, "invalid length 1, expected struct TimeFrame with 2 elements"},
      {"time frame of three elements", Format::MessagePack,
       Mp().map(1).uint(0).arr(3).uint(2).uint(4).uint(0).bytes(), nullptr,
       "array had incorrect length, expected 2"},
      {"unit index out of range", Format::MessagePack,
       Mp().map(1).uint(0).arr(2).uint(7).uint(4).bytes(), nullptr,
       "invalid value: integer `7`, expected variant index 0 <= i < 7"},
      {"volume indicator as arrays", Format::MessagePack,
       full_volume(Mp().map(1).str("indicators").arr(1)).bytes(),
       [](const Chart& c) {
         return c.indicators.volume == VolumeIndicator{0.25f, CurrencyType::Lots, true};
       },
       ""},
      {"volume indicator of two elements", Format::MessagePack,
       Mp().map(1).str("indicators").arr(1).arr(2).f64(0.25).uint(2).bytes(), nullptr,
       "invalid length 2, expected struct VolumeIndicator with 3 elements"},
      {"empty indicators array", Format::MessagePack, Mp().map(1).str("indicators").arr(0).bytes(),
       nullptr, "invalid length 0, expected struct ChartIndicators with 1 element"},
      {"indicators without volume", Format::MessagePack,
       Mp().map(1).str("indicators").map(0).bytes(), nullptr, "missing field `volume`"},
      {"volume without along_with_chart", Format::MessagePack,
       Mp().map(1)
           .str("indicators")
           .map(1)
           .str("volume")
           .map(2)
           .str("space_ratio")
           .f64(0.3)
           .str("currency_type")
           .str("Base")
           .bytes(),
       nullptr, "missing field `along_with_chart`"},
      {"override takes the table's defaults", Format::MessagePack,
       Mp().map(1)
           .str("exchange_overrides")
           .map(1)
           .str("Bybit")
           .map(1)
           .str("font_size")
           .uint(10)
           .bytes(),
       [](const Chart& c) {
         Chart d;
         d.font_size = 10;
         return c.exchange_overrides.size() == 1 &&
                *c.exchange_overrides.at(ExchangeName::Bybit) == d;
       },
       ""},
      {"repeated override key", Format::MessagePack,
       Mp().map(1)
           .str("exchange_overrides")
           .map(2)
           .str("Okx")
           .map(0)
           .str("Okx")
           .map(1)
           .str("show_trades")
           .boolean(true)
           .bytes(),
       [](const Chart& c) { return c.exchange_overrides.at(ExchangeName::Okx)->show_trades; }, ""},
      {"unknown exchange", Format::MessagePack,
       Mp().map(1).str("exchange_overrides").map(1).str("bybit").map(0).bytes(), nullptr,
       "Unknown exchange: bybit"},
      {"integer override key", Format::MessagePack,
       Mp().map(1).str("exchange_overrides").map(1).uint(1).map(0).bytes(), nullptr,
       "invalid type: integer `1`, expected a string"},
      {"overrides as a sequence", Format::MessagePack,
       Mp().map(1).str("exchange_overrides").arr(0).bytes(), nullptr,
       "invalid type: sequence, expected a map"},
      {"a bad value wins over a bad key", Format::MessagePack,
       Mp().map(1)
           .str("exchange_overrides")
           .map(2)
           .str("bybit")
           .map(0)
           .str("Gate")
           .map(1)
           .str("show_trades")
           .uint(1)
           .bytes(),
       nullptr, "invalid type: integer `1`, expected a boolean"},
  });
}

TEST(ChartSettingsBounds, NormaliseClampsAndCopiesTheCommonFields) {
  Chart c;
  c.top_padding = 900;
  c.bottom_padding = 501;
  c.trades_limit = 0;
  c.font_size = 16;
  c.show_volume = true;
  c.indicators.volume = {0.4f, CurrencyType::Base, true};
  auto okx = std::make_unique<Chart>();
  okx->trades_limit = 600;
  okx->top_padding = 500;
  okx->default_time_frame = {TimeUnit::Day, 1};
  okx->exchange_overrides.emplace(ExchangeName::Xt, std::make_unique<Chart>());
  okx->exchange_overrides[ExchangeName::Xt]->trades_limit = 0;
  c.exchange_overrides.emplace(ExchangeName::Okx, std::move(okx));

  normalize_chart_settings(c);
  EXPECT_EQ(c.top_padding, 500u);
  EXPECT_EQ(c.bottom_padding, 500u);
  EXPECT_EQ(c.trades_limit, 1u);
  const Chart& o = *c.exchange_overrides.at(ExchangeName::Okx);
  EXPECT_EQ(o.trades_limit, 500u);
  EXPECT_EQ(o.top_padding, 500u);
  EXPECT_EQ(o.font_size, 16.0f);
  EXPECT_TRUE(o.show_volume);
  EXPECT_EQ(o.indicators, c.indicators);
  EXPECT_EQ(o.default_time_frame, (TimeFrame{TimeUnit::Day, 1}));
  // The override's own map is neither bounded nor synchronised.
  EXPECT_EQ(o.exchange_overrides.at(ExchangeName::Xt)->trades_limit, 0u);
  EXPECT_EQ(o.exchange_overrides.at(ExchangeName::Xt)->font_size, 12.0f);
}

TEST(ChartSettingsBounds, TradesLimitEdges) {
  for (auto [in, out] :
       {std::pair{0u, 1u}, {1u, 1u}, {50u, 50u}, {500u, 500u}, {501u, 500u}, {4294967295u, 500u}}) {
    Chart c;
    c.trades_limit = in;
    normalize_chart_settings(c);
    EXPECT_EQ(c.trades_limit, out) << in;
  }
  Chart c;
  normalize_chart_settings(c);
  EXPECT_EQ(c, Chart{});
}

TEST(ChartSettingsBounds, OverrideReadWithOnlyTradesLimitIsCompletedByNormalising) {
  auto c = vantrell::from_bytes<Chart>(
      Format::Yaml,
      "font_size: 15.0\nshow_volume: true\nexchange_overrides:\n  Okx:\n    "
      "trades_limit: 10\n");
  ASSERT_TRUE(c) << c.error().to_string();
  normalize_chart_settings(*c);
  Chart expected;
  expected.trades_limit = 10;
  expected.font_size = 15;
  expected.show_volume = true;
  EXPECT_EQ(*c->exchange_overrides.at(ExchangeName::Okx), expected);
}

TEST(ChartSettingsBounds, ResetKeepsTheCommonDisplayFields) {
  Chart c;
  c.font_size = 16;
  c.show_volume = true;
  c.indicators.volume.space_ratio = 0.5f;
  c.trades_limit = 7;
  c.top_padding = 20;
  c.compact_small_prices = false;
  c.show_trades = true;
  c.default_time_frame = {TimeUnit::Hour, 1};
  c.exchange_overrides.emplace(ExchangeName::Okx, std::make_unique<Chart>());
  reset_chart_settings(c);
  Chart expected;
  expected.font_size = 16;
  expected.show_volume = true;
  expected.indicators.volume.space_ratio = 0.5f;
  EXPECT_EQ(c, expected);
}

TEST(ChartSettingsOverrides, FirstEditCopiesTheCommonRecord) {
  using vantrell::core::storage::settings::overrides::chart_exchange_override_mut;
  Chart c;
  c.trades_limit = 77;
  EXPECT_EQ(&chart_exchange_override_mut(c, std::nullopt), &c);
  Chart& okx = chart_exchange_override_mut(c, ExchangeName::Okx);
  EXPECT_EQ(okx.trades_limit, 77u);
  EXPECT_TRUE(okx.exchange_overrides.empty());
  okx.trades_limit = 3;
  EXPECT_EQ(c.trades_limit, 77u);
  EXPECT_EQ(&chart_exchange_override_mut(c, ExchangeName::Okx), &okx);
  // A copy of the common record copies its per-exchange records deeply.
  Chart copy = c;
  copy.exchange_overrides.at(ExchangeName::Okx)->trades_limit = 4;
  EXPECT_EQ(okx.trades_limit, 3u);
  EXPECT_NE(copy, c);
}

}  // namespace

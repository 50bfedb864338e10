// The whole settings document: the default `config/general.yaml` as a golden file, and one
// non-default document carried through YAML, RON and MessagePack unchanged.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/storage/settings/config/config.h"
#include "tests/core/storage/settings/config/support.h"

namespace {

using namespace settings_config_test;
using namespace vantrell::core::storage::settings::config;

std::string golden(const char* name) {
  std::ifstream in(std::string(VANTRELL_SOURCE_DIR) + "/tests/core/storage/settings/config/golden/" + name,
                   std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SettingsDocument, DefaultFileMatchesTheGoldenText) {
  const std::string expected = golden("default_general.yaml");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(write(Format::Yaml, default_config()), expected);
  EXPECT_EQ(read_ok<Config>(Format::Yaml, expected), default_config());
}

// Values away from their defaults in every section, per-exchange records included.
constexpr std::string_view kDocument = R"(general:
  timezone: '+03:00'
  language: Russian
  clock_position: [12.5, -40.0]
  tick_rate: Hz120
  alarm_time: '21:11'
  tf_alarm_interval: M15
  finres_modal_size: [920.0, 899.0909]
  local_api:
    port: 6000
    target: !Link '2'
panes:
  order_book:
    max_depth: 500
    scroll_step: 2
    auto_center_threshold: 3
    max_volume_percentile: '0.95'
    dynamic_price_rescale: false
    values_in: Base
    show_ping_duration: 30
    trades:
      visible: 100
      grouping_interval: 350
      extend_grouping: false
      min_size_filter: '1.5'
      min_size_keep_gap: '0'
      min_value_label: '10'
      values_in: Base
      print_decimals: 2
    trading:
      order_values_in: Base
      position_values_in: Lots
      hotkey_order_volume_limited: true
    instant_order_display: false
    fonts:
      order_book: {size: 14, bold: false}
      total_placed_orders: {size: 12, bold: false}
      scale: {size: 16, bold: false}
      ping: {size: 12, bold: true}
      position: {size: 14, bold: false}
      volume_presets: {size: 14, bold: false}
      trade_print: {size: 30, bold: false}
    volume_presets:
      values_in: Quote
      presets: 3
      quote:
        persist_user_values: true
        default: ['100', '250-500']
        exchanges:
          Bybit: ['50']
    exchange_overrides:
      Binance:
        max_depth: 200
        scroll_step: 4
        auto_center_threshold: 5
        max_volume_percentile: '1.0'
        dynamic_price_rescale: true
        values_in: Quote
        show_ping_duration: 60
        trades:
          visible: 50
          grouping_interval: 200
          extend_grouping: true
          min_size_filter: '0'
          min_size_keep_gap: '0'
          min_value_label: '0'
          values_in: Quote
          print_decimals: 2
        trading:
          order_values_in: Quote
          position_values_in: Quote
          hotkey_order_volume_limited: false
        instant_order_display: true
        fonts:
          order_book: {size: 14, bold: false}
          total_placed_orders: {size: 12, bold: false}
          scale: {size: 16, bold: false}
          ping: {size: 12, bold: true}
          position: {size: 14, bold: false}
          volume_presets: {size: 14, bold: false}
          trade_print: {size: 30, bold: false}
        volume_presets:
          values_in: Base
          presets: 4
          quote:
            persist_user_values: false
            default: []
            exchanges: {}
  chart:
    default_time_frame: {unit: Hour, interval: 4}
    font_size: 13.5
    show_volume: true
    trades_limit: 120
    exchange_overrides:
      Okx:
        default_time_frame: {unit: Minute, interval: 5}
        font_size: 13.5
        show_volume: true
  recurring_orders:
    currency_type: Base
  tables:
    font_size: 13
    trades:
      settings: {max_period: 30, merge_by_order: false, compact_symbols: true, grouping: Symbol}
      filter:
        exchange: Binance
        market_type: Futures
        connection: main
        symbol: {base: BTC, quote: USDT}
      visibility: {date: true, time: true, exchange: true, market_type: false, connection: true,
        symbol: true, action: true, price: true, quantity: true, pnl: true}
    positions:
      settings: {compact_symbols: false}
      filter: {hide_below: '10'}
      visibility: {exchange: true, connection: true, symbol: true, side: true, avg_price: true,
        quantity: true, quote_quantity: false, percent: true, pnl: true}
    balances:
      settings: {}
      filter: {show_other_coins: true}
      visibility: {exchange: true, market_type: true, connection: true, asset: true,
        amount: true, pnl: false}
  watchlist:
    refresh_interval_sec: 10
  links:
    count: 20
    show_linked: false
    show_linked_quote: true
visibility:
  trading_locker: false
sounds:
  enabled: false
  alarm:
    enabled: false
    file: bell.wav
  spread_jump_percent: 12.5
  large_trade_min_size_quote: '250000.00'
)";

TEST(SettingsDocument, NonDefaultDocumentSurvivesYamlRonAndMessagePack) {
  const Config from_yaml = read_ok<Config>(Format::Yaml, kDocument);
  ASSERT_NE(from_yaml, default_config());
  EXPECT_EQ(from_yaml.general.timezone.local_minus_utc(), 10800);
  EXPECT_EQ(from_yaml.general.local_api.target, LocalApiTarget{LocalApiLink{"2"}});
  EXPECT_EQ(from_yaml.panes.order_book.max_depth, 500u);
  ASSERT_EQ(from_yaml.panes.order_book.exchange_overrides.size(), 1u);
  ASSERT_EQ(from_yaml.panes.chart.exchange_overrides.size(), 1u);
  EXPECT_EQ(from_yaml.panes.links.count, 20u);
  EXPECT_FALSE(from_yaml.visibility.trading_locker);
  EXPECT_EQ(from_yaml.sounds.alarm.file, "bell.wav");

  const std::string ron = write(Format::Ron, from_yaml);
  const Config from_ron = read_ok<Config>(Format::Ron, ron);
  EXPECT_EQ(from_ron, from_yaml) << ron;

  const std::string packed = vantrell::to_msgpack(from_ron);
  auto from_msgpack = vantrell::from_msgpack<Config>(packed);
  ASSERT_TRUE(from_msgpack) << from_msgpack.error().to_string();
  EXPECT_EQ(*from_msgpack, from_yaml);

  // And back to the file's own form: the same text as the first write of the YAML read.
  EXPECT_EQ(write(Format::Yaml, *from_msgpack), write(Format::Yaml, from_yaml));
}

TEST(SettingsDocument, MessagePackRootRules) {
  using vantrell::from_msgpack;
  // [general, panes] from the default record's own bytes: the other two sections default.
  Config c;
  c.general.language = Language::Russian;
  c.panes.links.show_linked = false;
  std::string two = bytes({0x92});
  std::string packed = vantrell::to_msgpack(c);
  // The map is {general: ..., panes: ..., visibility: ..., sounds: ...}: take the two values.
  auto general = vantrell::to_msgpack(c.general);
  auto panes = vantrell::to_msgpack(c.panes);
  auto from_array = from_msgpack<Config>(two + general + panes);
  ASSERT_TRUE(from_array) << from_array.error().to_string();
  EXPECT_EQ(*from_array, c);
  // {2: [false]}: visibility by index.
  auto by_index = from_msgpack<Config>(bytes({0x81, 0x02, 0x91, 0xc2}));
  ASSERT_TRUE(by_index) << by_index.error().to_string();
  EXPECT_FALSE(by_index->visibility.header);
  EXPECT_TRUE(by_index->visibility.trading_locker);
  // Five elements where the record has four sections.
  auto five = from_msgpack<Config>(bytes({0x95}) + general + panes + bytes({0x80, 0x80, 0x80}));
  ASSERT_FALSE(five);
  EXPECT_EQ(five.error().to_string(), "array had incorrect length, expected 4");
  // The bindings are never part of the document.
  EXPECT_EQ(packed.find("hotkeys"), std::string::npos);
  EXPECT_EQ(write(Format::Yaml, c).find("hotkeys"), std::string::npos);
}

TEST(SettingsDocument, MessagePackLimitsAndTruncation) {
  using vantrell::from_msgpack;
  auto error = [](const std::string& in) {
    auto r = from_msgpack<Config>(in);
    return r ? std::string("ok") : r.error().to_string();
  };
  // Bytes after a complete document are not looked at.
  EXPECT_EQ(error(bytes({0x80, 0x01, 0x02})), "ok");
  // 1023 maps and arrays open at once read, 1024 fail, also inside a skipped value.
  auto nested = [](int arrays) {
    std::string s = bytes({0x81}) + mp("unknown");
    for (int i = 0; i < arrays; ++i) s += bytes({0x91});
    return s + bytes({0xc0});
  };
  EXPECT_EQ(error(nested(1022)), "ok");
  EXPECT_EQ(error(nested(1023)), "depth limit exceeded");
  EXPECT_EQ(error(bytes({0x81}) + mp("unknown") + bytes({0x91, 0xc1})),
            "wrong msgpack marker Reserved");
  EXPECT_EQ(
      error(bytes({0x81}) + mp("general") + bytes({0x81}) + mp("alarm_time") + bytes({0xa5, 'a'})),
      "IO error while reading data: unexpected end of file");
}

}  // namespace

// The nested records of the order-book section: display, cluster, prints, trading, fonts and
// volume presets, with their key defaults and text forms in YAML, RON and MessagePack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/storage/settings/order_book/order_book.h"
#include "tests/core/records/msgpack_builder.h"
#include "tests/core/storage/settings/order_book/forms.h"

namespace order_book_test {
namespace {

using namespace vantrell::core::storage::settings::order_book;
using records_test::Mp;
using testing::HasSubstr;
using vantrell::Decimal;
using vantrell::TimeDelta;

Decimal dec(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

// --- display --------------------------------------------------------------------------------

struct DisplayHolder {
  Display display;
};
BOOST_DESCRIBE_STRUCT(DisplayHolder, (), (display))
void serde_record(vantrell::serde::RecordBuilder<DisplayHolder>& r) {
  r.name("DisplayHolder");
  r.field(&DisplayHolder::display).defaulted();
}

void expect_display_key_defaults(const Display& d) {
  EXPECT_EQ(d.volume_column_width, 70u);
  EXPECT_EQ(d.intermediate_levels_multiplier, 0u);
  EXPECT_EQ(d.main_levels_multiplier, 0u);
  EXPECT_FALSE(d.cumulative_volume);
  EXPECT_FALSE(d.compact_volumes);
  EXPECT_EQ(d.manual_volume_fill, Decimal(100));
  EXPECT_EQ(d.large_volume_alert_max_distance, Decimal(10));
  EXPECT_EQ(d.large_print_min_size, Decimal(100000));
  EXPECT_TRUE(d.show_funding);
  EXPECT_TRUE(d.number_format.compact_small_prices);
  EXPECT_EQ(d.user_order_text_align, UserOrderTextAlign::Center);
}

TEST(OrderBookDisplay, PresentRecordTakesKeyDefaultsAbsentOneRecordDefault) {
  auto absent = yaml<DisplayHolder>("other: 1\n");
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->display, Display{});
  EXPECT_EQ(absent->display.intermediate_levels_multiplier, 10u);
  EXPECT_EQ(absent->display.main_levels_multiplier, 50u);
  EXPECT_TRUE(absent->display.cumulative_volume);
  EXPECT_TRUE(absent->display.compact_volumes);

  for (std::string_view text :
       {"display:\n", "display: {}\n", "display: {volume_column_width: 70}\n"}) {
    auto d = yaml<DisplayHolder>(text);
    ASSERT_TRUE(d) << text << d.error().to_string();
    expect_display_key_defaults(d->display);
  }
  auto empty_ron = ron<Display>("()");
  ASSERT_TRUE(empty_ron);
  expect_display_key_defaults(*empty_ron);
  auto empty_map = vantrell::from_msgpack<Display>(Mp().map(0).bytes());
  ASSERT_TRUE(empty_map);
  expect_display_key_defaults(*empty_map);
  auto empty_array = vantrell::from_msgpack<Display>(Mp().arr(0).bytes());
  ASSERT_TRUE(empty_array);
  expect_display_key_defaults(*empty_array);

  auto wide = yaml<Display>("volume_column_width: 90\n");
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->volume_column_width, 90u);
  EXPECT_EQ(wide->main_levels_multiplier, 0u);
}

TEST(OrderBookDisplay, BalanceDecimalsIsReadAsVolumeDecimals) {
  auto d = yaml<Display>("balance_decimals: 3\n");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->volume_decimals, 3u);
  std::string written = to_yaml(*d);
  EXPECT_THAT(written, HasSubstr("volume_decimals: 3\n"));
  EXPECT_THAT(written, testing::Not(HasSubstr("balance_decimals")));
  EXPECT_THAT(yaml_error<Display>("volume_decimals: 2\nbalance_decimals: 3\n"),
              HasSubstr("duplicate field `volume_decimals`"));
  EXPECT_THAT(ron_error<Display>("(balance_decimals: 3, volume_decimals: 2)"),
              HasSubstr("volume_decimals"));
  EXPECT_EQ(msgpack_error<Display>(
                Mp().map(2).str("volume_decimals").uint(2).str("balance_decimals").uint(3).bytes()),
            "duplicate field `volume_decimals`");
  auto mp = vantrell::from_msgpack<Display>(Mp().map(1).str("balance_decimals").uint(3).bytes());
  ASSERT_TRUE(mp);
  EXPECT_EQ(mp->volume_decimals, 3u);
}

TEST(OrderBookDisplay, UserOrderTextAlignLeftIsCenter) {
  auto left = yaml<Display>("user_order_text_align: Left\n");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->user_order_text_align, UserOrderTextAlign::Center);
  EXPECT_THAT(to_yaml(*left), HasSubstr("user_order_text_align: Center\n"));
  EXPECT_THAT(to_ron(*left), HasSubstr("user_order_text_align: Center"));
  auto right = ron<Display>("(user_order_text_align: Right)");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->user_order_text_align, UserOrderTextAlign::Right);
  EXPECT_THAT(yaml_error<Display>("user_order_text_align: left\n"),
              HasSubstr("unknown variant `left`, expected one of `Center`, `Left`, `Right`"));
  EXPECT_EQ(msgpack_error<Display>(Mp().map(1).str("user_order_text_align").uint(2).bytes()),
            "invalid value: integer `2`, expected variant index 0 <= i < 2");
  auto tagged = yaml<Display>("user_order_text_align: !Right\n");
  ASSERT_TRUE(tagged) << tagged.error().to_string();
  EXPECT_EQ(tagged->user_order_text_align, UserOrderTextAlign::Right);
}

TEST(OrderBookDisplay, ValueForms) {
  auto number = yaml<Display>("large_volume_1: 250\nlarge_print_min_size: '250000.5'\n");
  ASSERT_TRUE(number);
  EXPECT_EQ(number->large_volume_1, Decimal(250));
  EXPECT_EQ(number->large_print_min_size, dec("250000.5"));
  EXPECT_THAT(to_yaml(*number), HasSubstr("large_volume_1: '250'\n"));
  EXPECT_THAT(yaml_error<Display>("volume_column_width: -1\n"), HasSubstr("expected u32"));
  EXPECT_THAT(yaml_error<Display>("volume_column_width: 4294967296\n"),
              HasSubstr("invalid value: integer `4294967296`, expected u32"));
  EXPECT_THAT(yaml_error<Display>("- 1\n"), HasSubstr("struct Display"));
  EXPECT_THAT(yaml_error<DisplayHolder>("display: ~\n"),
              HasSubstr("invalid type: unit value, expected struct Display"));
  EXPECT_THAT(yaml_error<Display>("number_format: ~\n"), HasSubstr("struct NumberFormat"));
  auto format = yaml<Display>("number_format:\n");
  ASSERT_TRUE(format);
  EXPECT_TRUE(format->number_format.compact_small_prices);

  // Positional MessagePack: the first two fields, the rest at their key defaults.
  auto two = vantrell::from_msgpack<Display>(Mp().arr(2).uint(80).uint(5).bytes());
  ASSERT_TRUE(two) << two.error().to_string();
  EXPECT_EQ(two->volume_column_width, 80u);
  EXPECT_EQ(two->price_right_space_width, 5u);
  EXPECT_EQ(two->main_levels_multiplier, 0u);
  EXPECT_EQ(two->large_print_min_size, Decimal(100000));
  Mp full;
  full.arr(26).uint(70).uint(0).arr(1).boolean(true).uint(0).boolean(true).uint(10).uint(50);
  for (int i = 0; i < 5; ++i) full.boolean(true);
  full.str("Center").boolean(true).boolean(true).str("100").str("0").boolean(false).str("0");
  full.boolean(false).str("10").boolean(false).str("100000").boolean(false).boolean(true);
  std::string long_array = full.uint(1).bytes();
  EXPECT_EQ(msgpack_error<Display>(long_array), "array had incorrect length, expected 25");
  auto bytes = vantrell::from_msgpack<Display>(Mp().bin("\x50\x05").bytes());
  ASSERT_TRUE(bytes) << bytes.error().to_string();
  EXPECT_EQ(bytes->volume_column_width, 80u);
  EXPECT_EQ(bytes->price_right_space_width, 5u);
  EXPECT_EQ(msgpack_error<Display>(Mp().bin("\x50\x05\x01").bytes()),
            "invalid type: integer `1`, expected struct NumberFormat");
  auto nf = vantrell::from_msgpack<NumberFormat>(Mp().arr(1).boolean(false).bytes());
  ASSERT_TRUE(nf);
  EXPECT_FALSE(nf->compact_small_prices);
  EXPECT_EQ(msgpack_error<NumberFormat>(Mp().arr(2).boolean(false).boolean(true).bytes()),
            "array had incorrect length, expected 1");
}

// --- cluster --------------------------------------------------------------------------------

constexpr std::string_view kRequiredCluster =
    "tick_step: 10\n"
    "history_bars: 1000\n"
    "time_frame: {unit: Minute, interval: 1}\n"
    "imbalance_threshold: '3'\n"
    "imbalance_min_volume: '0'\n"
    "stacked_min_length: 3\n"
    "values_in: Quote\n";

TEST(OrderBookCluster, RequiredKeysAndDefaults) {
  auto c = yaml<Cluster>(kRequiredCluster);
  ASSERT_TRUE(c) << c.error().to_string();
  EXPECT_EQ(*c, Cluster{});
  EXPECT_EQ(c->bar_width, 44u);
  EXPECT_EQ(c->font_size, 13u);
  EXPECT_EQ(c->default_render_mode, RenderMode::BidPlusAsk);

  EXPECT_EQ(yaml_error<Cluster>(without(kRequiredCluster, {"history_bars", "values_in"})),
            "missing field `history_bars`");
  EXPECT_EQ(yaml_error<Cluster>(without(kRequiredCluster, {"values_in"})),
            "missing field `values_in`");
  EXPECT_EQ(yaml_error<Cluster>(without(kRequiredCluster, {"tick_step", "values_in"})),
            "missing field `tick_step`");
  EXPECT_THAT(yaml_error<Cluster>(""), HasSubstr("missing field `tick_step`"));
  EXPECT_THAT(yaml_error<Cluster>(std::string(kRequiredCluster) + "hide_volume_below: ~\n"),
              testing::Not("ok"));
}

TEST(OrderBookCluster, ValueForms) {
  std::string base(kRequiredCluster);
  auto delta = yaml<Cluster>(base + "default_render_mode: Delta\n");
  ASSERT_TRUE(delta);
  EXPECT_EQ(delta->default_render_mode, RenderMode::Delta);
  EXPECT_THAT(to_yaml(*delta), HasSubstr("default_render_mode: Delta\n"));
  auto tagged = yaml<Cluster>(base + "default_render_mode: !Delta\n");
  ASSERT_TRUE(tagged) << tagged.error().to_string();
  EXPECT_EQ(tagged->default_render_mode, RenderMode::Delta);
  EXPECT_THAT(yaml_error<Cluster>(base + "default_render_mode: delta\n"),
              HasSubstr("unknown variant `delta`, expected one of `BidPlusAsk`, `Delta`, "
                        "`BidAsk`, `BidMinusAsk`"));
  EXPECT_THAT(yaml_error<Cluster>(base + "bar_width: 4294967296\n"),
              HasSubstr("invalid value: integer `4294967296`, expected u32"));
  EXPECT_THAT(yaml_error<Cluster>(base + "bar_width: -1\n"), HasSubstr("expected u32"));
  EXPECT_THAT(yaml_error<Cluster>(base + "bar_width: '44'\n"), HasSubstr("invalid type"));
  auto ratio = yaml<Cluster>(without(base, {"imbalance_threshold"}) + "imbalance_threshold: 2.5\n");
  ASSERT_TRUE(ratio);
  EXPECT_EQ(ratio->imbalance_threshold, dec("2.5"));
  EXPECT_THAT(to_yaml(*ratio), HasSubstr("imbalance_threshold: '2.5'\n"));
  auto hex = yaml<Cluster>(without(base, {"history_bars"}) + "history_bars: 0x64\n");
  ASSERT_TRUE(hex) << hex.error().to_string();
  EXPECT_EQ(hex->history_bars, 100u);
  EXPECT_THAT(yaml_error<Cluster>(without(base, {"tick_step"}) + "tick_step: -1\n"),
              HasSubstr("invalid value: integer `-1`, expected usize"));
  for (auto mode :
       {RenderMode::BidPlusAsk, RenderMode::Delta, RenderMode::BidAsk, RenderMode::BidMinusAsk}) {
    Cluster c;
    c.default_render_mode = mode;
    EXPECT_EQ(ron<Cluster>(to_ron(c)).value(), c);
  }
}

TEST(OrderBookCluster, MessagePackForms) {
  auto seven = [](std::size_t n) {
    Mp m;
    m.arr(n).uint(10).uint(1000).raw(vantrell::to_msgpack(vantrell::core::market::TimeFrame{}));
    m.str("3").str("0").uint(3).str("Quote");
    for (std::size_t i = 7; i < n; ++i) m.uint(44);
    return m.bytes();
  };
  auto c = vantrell::from_msgpack<Cluster>(seven(7));
  ASSERT_TRUE(c) << c.error().to_string();
  EXPECT_EQ(*c, Cluster{});
  Mp six;
  six.arr(6).uint(10).uint(1000).raw(vantrell::to_msgpack(vantrell::core::market::TimeFrame{}));
  six.str("3").str("0").uint(3);
  EXPECT_EQ(msgpack_error<Cluster>(six.bytes()),
            "invalid length 6, expected struct Cluster with 13 elements");
  EXPECT_EQ(msgpack_error<Cluster>(Mp().map(1).str("tick_step").i8(-1).bytes()),
            "invalid value: integer `-1`, expected usize");
  EXPECT_EQ(msgpack_error<Cluster>(Mp().bin("\x0a\x64").bytes()),
            "invalid length 2, expected struct Cluster with 13 elements");
  EXPECT_EQ(msgpack_error<Cluster>(Mp().bin("\x0a\x64\x01").bytes()),
            "invalid type: integer `1`, expected struct TimeFrame");
  EXPECT_EQ(msgpack_error<Cluster>(Mp().map(1).str("default_render_mode").uint(4).bytes()),
            "invalid value: integer `4`, expected variant index 0 <= i < 4");

  auto one = vantrell::from_msgpack<ClusterFieldOverrides>(
      Mp().arr(1)
          .raw(vantrell::to_msgpack(
              vantrell::core::market::TimeFrame{vantrell::core::market::TimeUnit::Hour, 4}))
          .bytes());
  ASSERT_TRUE(one) << one.error().to_string();
  EXPECT_EQ(one->time_frame.interval, 4u);
  EXPECT_EQ(one->imbalance_threshold, Decimal(3));
  Mp seven_overrides;
  seven_overrides.arr(7).raw(vantrell::to_msgpack(vantrell::core::market::TimeFrame{}));
  seven_overrides.str("Quote").str("0").str("3").str("0").uint(3).uint(1);
  EXPECT_NE(msgpack_error<ClusterFieldOverrides>(seven_overrides.bytes()), "ok");
}

TEST(OrderBookCluster, EmptyOverridesTakeTheirDefaults) {
  for (std::string_view text : {"{}\n", ""}) {
    auto o = yaml<ClusterFieldOverrides>(text);
    ASSERT_TRUE(o) << o.error().to_string();
    EXPECT_EQ(*o, ClusterFieldOverrides{});
  }
  ClusterFieldOverrides d;
  EXPECT_EQ(d.time_frame.unit, vantrell::core::market::TimeUnit::Minute);
  EXPECT_EQ(d.time_frame.interval, 1u);
  EXPECT_EQ(d.values_in, CurrencyType::Quote);
  EXPECT_EQ(d.stacked_min_length, 3u);
  EXPECT_EQ(ron<ClusterFieldOverrides>("ClusterFieldOverrides()").value(), d);
}

// --- prints, trading, fonts -----------------------------------------------------------------

TEST(OrderBookTrades, RecordDefaultsAndKeys) {
  Trades t;
  EXPECT_EQ(t.visible, 50u);
  EXPECT_EQ(t.grouping_interval, TimeDelta::milliseconds(200));
  EXPECT_TRUE(t.extend_grouping);
  EXPECT_EQ(t.values_in, CurrencyType::Quote);
  Trading trading;
  EXPECT_EQ(trading.order_values_in, CurrencyType::Quote);
  EXPECT_EQ(trading.position_values_in, CurrencyType::Quote);

  constexpr std::string_view kTrades =
      "visible: 50\ngrouping_interval: 350\nextend_grouping: true\nmin_size_filter: 1000\n"
      "min_size_keep_gap: '0'\nmin_value_label: '0'\nvalues_in: Quote\n";
  auto read = yaml<Trades>(kTrades);
  ASSERT_TRUE(read) << read.error().to_string();
  EXPECT_EQ(read->print_decimals, 0u);
  EXPECT_EQ(read->grouping_interval, TimeDelta::milliseconds(350));
  EXPECT_EQ(read->min_size_filter, Decimal(1000));
  EXPECT_THAT(to_yaml(*read), HasSubstr("grouping_interval: 350\n"));
  EXPECT_EQ(yaml_error<Trades>(without(kTrades, {"visible", "values_in"})),
            "missing field `visible`");
  EXPECT_EQ(yaml_error<Trades>(without(kTrades, {"values_in"})), "missing field `values_in`");

  auto negative =
      yaml<Trades>(without(kTrades, {"grouping_interval"}) + "grouping_interval: -1500\n");
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->grouping_interval.floor_seconds(), -2);
  EXPECT_EQ(negative->grouping_interval.floor_nanos(), 500'000'000u);
  EXPECT_THAT(to_yaml(*negative), HasSubstr("grouping_interval: -1500\n"));
  Trades fraction;
  fraction.grouping_interval = TimeDelta::microseconds(299'900);
  EXPECT_THAT(to_yaml(fraction), HasSubstr("grouping_interval: 299\n"));
  EXPECT_THAT(yaml_error<Trades>(without(kTrades, {"min_size_filter"}) + "min_size_filter: abc\n"),
              testing::Not("ok"));
  EXPECT_THAT(yaml_error<Trading>("order_values_in: Quote\nposition_values_in: Quote\n"
                                  "hotkey_order_volume_limited: true\n"
                                  "hotkey_order_volume_limited: false\n"),
              HasSubstr("duplicate field `hotkey_order_volume_limited`"));
  EXPECT_THAT(yaml_error<Trading>(""), HasSubstr("missing field `order_values_in`"));
  EXPECT_EQ(ron<Trades>("Trades" + to_ron(Trades{})).value(), Trades{});
}

TEST(OrderBookFonts, RequiredFontsAndTrailingDefaults) {
  Fonts d;
  EXPECT_EQ(d.scale.size, 16u);
  EXPECT_EQ(d.trade_print.size, 28u);
  EXPECT_EQ(d.trade_print_max.size, 48u);
  constexpr std::string_view kSeven =
      "order_book: {size: 12, bold: false}\ntotal_placed_orders: {size: 12, bold: false}\n"
      "scale: {size: 16, bold: false}\nping: {size: 12, bold: false}\n"
      "position: {size: 14, bold: false}\nvolume_presets: {size: 14, bold: false}\n"
      "trade_print: {size: 28, bold: false}\n";
  auto f = yaml<Fonts>(kSeven);
  ASSERT_TRUE(f) << f.error().to_string();
  EXPECT_EQ(*f, Fonts{});
  EXPECT_EQ(yaml_error<Fonts>(without(kSeven, {"scale", "position"})), "missing field `scale`");
  EXPECT_EQ(yaml_error<Fonts>(without(kSeven, {"ping"})), "missing field `ping`");
  EXPECT_THAT(yaml_error<Font>("bold: true\n"), HasSubstr("missing field `size`"));
  EXPECT_THAT(yaml_error<Font>("size: 12\n"), HasSubstr("missing field `bold`"));
  EXPECT_THAT(yaml_error<Font>("size: 4294967296\nbold: false\n"), HasSubstr("expected u32"));
  auto family = yaml<Font>("size: 14\nbold: true\nfamily: mono\n");
  ASSERT_TRUE(family);
  EXPECT_EQ(*family, (Font{14, true}));
  EXPECT_EQ(vantrell::from_msgpack<Font>(Mp().arr(2).uint(14).boolean(true).bytes()).value(),
            (Font{14, true}));
  EXPECT_EQ(msgpack_error<Font>(Mp().arr(1).uint(14).bytes()),
            "invalid length 1, expected struct Font with 2 elements");
  Mp seven;
  seven.map(7);
  for (auto key : {"order_book", "total_placed_orders", "scale", "ping", "position",
                   "volume_presets", "trade_print"}) {
    seven.str(key).arr(2).uint(12).boolean(false);
  }
  auto mp = vantrell::from_msgpack<Fonts>(seven.bytes());
  ASSERT_TRUE(mp) << mp.error().to_string();
  EXPECT_EQ(mp->trade_print_max, (Font{48, false}));
}

// --- volume presets -------------------------------------------------------------------------

TEST(OrderBookPresets, TextForms) {
  struct Case {
    std::string_view text;
    std::optional<ValueOrRange> value;
    std::string_view error_or_written;
  };
  const Case cases[] = {
      {"5", ValueOrRange::single(5), "5"},
      {" 5 ", ValueOrRange::single(5), "5"},
      {"\u00a07.5\t", ValueOrRange::single(dec("7.5")), "7.5"},
      {"1e2", ValueOrRange::single(100), "100"},
      {"1.50", ValueOrRange::single(dec("1.50")), "1.50"},
      {"1 - 5", ValueOrRange::range(1, 5), "1 - 5"},
      {"1-5", ValueOrRange::range(1, 5), "1 - 5"},
      {"1.5 -  2.25", ValueOrRange::range(dec("1.5"), dec("2.25")), "1.5 - 2.25"},
      {"5 - 5", ValueOrRange::range(5, 5), "5 - 5"},
      {"1.0 - 1", ValueOrRange::range(dec("1.0"), 1), "1.0 - 1"},
      {"5 - 1", std::nullopt, "range start must be <= range end"},
      {"1--5", std::nullopt, "range start must be <= range end"},
      {"-5", std::nullopt, "invalid range start"},
      {"1e-2", std::nullopt, "invalid range start"},
      {"5 -", std::nullopt, "invalid range end"},
      {"5 - x", std::nullopt, "invalid range end"},
      {"abc", std::nullopt, "invalid decimal value"},
      {"", std::nullopt, "invalid decimal value"},
  };
  for (const auto& c : cases) {
    auto v = parse_value_or_range(c.text);
    if (c.value) {
      ASSERT_TRUE(v) << c.text << ": " << v.error();
      EXPECT_EQ(*v, *c.value) << c.text;
      EXPECT_EQ(to_string(*v), c.error_or_written) << c.text;
    } else {
      ASSERT_FALSE(v) << c.text;
      EXPECT_EQ(v.error(), c.error_or_written) << c.text;
    }
  }
}

constexpr std::string_view kVolumes =
    "values_in: Quote\n"
    "presets: 3\n"
    "quote:\n"
    "  persist_user_values: false\n"
    "  default: [1, '2.5', 10 - 50, '7', '8']\n"
    "  exchanges:\n"
    "    Okx: ['10', 20 - 30]\n";

TEST(OrderBookPresets, ListsAndExchanges) {
  auto v = yaml<Volumes>(kVolumes);
  ASSERT_TRUE(v) << v.error().to_string();
  ASSERT_EQ(v->quote.default_.size(), 5u);
  EXPECT_EQ(v->quote.default_[0], ValueOrRange::single(1));
  EXPECT_EQ(v->quote.default_[1], ValueOrRange::single(dec("2.5")));
  EXPECT_EQ(v->quote.default_[2], ValueOrRange::range(10, 50));
  ASSERT_EQ(v->quote.exchanges.size(), 1u);
  EXPECT_EQ(v->quote.exchanges.at(ExchangeName::Okx).size(), 2u);
  // A pane takes its exchange's list, else `default`, cut to `presets`.
  EXPECT_EQ(v->values_for(ExchangeName::Binance).size(), 3u);
  EXPECT_EQ(v->values_for(ExchangeName::Binance)[2], ValueOrRange::range(10, 50));
  EXPECT_EQ(v->values_for(ExchangeName::Okx).size(), 2u);
  EXPECT_EQ(v->values_for(ExchangeName::Okx)[1], ValueOrRange::range(20, 30));

  std::string written = to_yaml(*v);
  EXPECT_THAT(written, HasSubstr("- '1'\n"));
  EXPECT_THAT(written, HasSubstr("- 10 - 50\n"));
  auto back = yaml<Volumes>(written);
  ASSERT_TRUE(back) << back.error().to_string() << "\n" << written;
  EXPECT_EQ(*back, *v);
  EXPECT_EQ(ron<Volumes>(to_ron(*v)).value(), *v);
  EXPECT_EQ(vantrell::from_msgpack<Volumes>(vantrell::to_msgpack(*v)).value(), *v);

  Volumes empty;
  std::string empty_text = to_yaml(empty);
  EXPECT_THAT(empty_text, HasSubstr("default: []\n"));
  EXPECT_THAT(empty_text, HasSubstr("exchanges: {}\n"));
}

TEST(OrderBookPresets, ReadErrors) {
  std::string base(kVolumes);
  auto replace = [&](std::string_view from, std::string_view to) {
    std::string s = base;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  EXPECT_THAT(yaml_error<Volumes>(replace("Okx:", "OKX:")), HasSubstr("Unknown exchange: OKX"));
  EXPECT_THAT(yaml_error<Volumes>(replace("10 - 50", "50 - 10")),
              HasSubstr("range start must be <= range end"));
  EXPECT_THAT(yaml_error<Volumes>(replace("  exchanges:\n    Okx: ['10', 20 - 30]\n", "")),
              HasSubstr("missing field `exchanges`"));
  EXPECT_THAT(yaml_error<Volumes>(replace("presets: 3", "presets: -1")), HasSubstr("usize"));
  EXPECT_THAT(yaml_error<Volumes>(replace("presets: 3\n", "")),
              HasSubstr("missing field `presets`"));
  EXPECT_THAT(yaml_error<Volumes>("values_in: Quote\npresets: 3\n"),
              HasSubstr("missing field `quote`"));
  EXPECT_THAT(yaml_error<VolumesQuote>("default: []\nexchanges: {}\n"),
              HasSubstr("missing field `persist_user_values`"));
  EXPECT_THAT(yaml_error<Volumes>(""), HasSubstr("missing field `values_in`"));

  auto empty_map = yaml<VolumesQuote>("persist_user_values: true\ndefault:\nexchanges:\n");
  ASSERT_TRUE(empty_map) << empty_map.error().to_string();
  EXPECT_TRUE(empty_map->exchanges.empty());
  EXPECT_TRUE(empty_map->default_.empty());
  auto twice = yaml<VolumesQuote>(
      "persist_user_values: true\ndefault: []\nexchanges:\n  Okx: ['1']\n  Okx: ['2', '3']\n"
      "  Binance: []\n");
  ASSERT_TRUE(twice) << twice.error().to_string();
  EXPECT_EQ(twice->exchanges.at(ExchangeName::Okx).size(), 2u);
  EXPECT_TRUE(twice->exchanges.at(ExchangeName::Binance).empty());
  EXPECT_TRUE(
      yaml<VolumesQuote>("persist_user_values: true\ndefault: []\nexchanges:\n"
                         "  Polymarket: ['1']\n"));

  // MessagePack: texts only; the first bad text decides; values before keys.
  auto quote = [](Mp defaults, Mp exchanges) {
    Mp m;
    m.map(3).str("persist_user_values").boolean(false).str("default").raw(defaults.bytes());
    m.str("exchanges").raw(exchanges.bytes());
    return m.bytes();
  };
  EXPECT_EQ(msgpack_error<VolumesQuote>(quote(Mp().arr(3).str("1").str("x").str("-"), Mp().map(0))),
            "invalid decimal value");
  EXPECT_EQ(msgpack_error<VolumesQuote>(quote(Mp().arr(1).uint(1), Mp().map(0))),
            "invalid type: integer `1`, expected a string");
  EXPECT_EQ(msgpack_error<VolumesQuote>(quote(Mp().arr(0), Mp().map(1).str("okx").arr(1).str("1"))),
            "Unknown exchange: okx");
  EXPECT_EQ(
      msgpack_error<VolumesQuote>(quote(Mp().arr(0), Mp().map(1).str("okx").arr(1).str("abc"))),
      "invalid decimal value");
  EXPECT_EQ(msgpack_error<Volumes>(Mp().bin("").bytes()),
            "invalid length 0, expected struct Volumes with 3 elements");
}

}  // namespace
}  // namespace order_book_test

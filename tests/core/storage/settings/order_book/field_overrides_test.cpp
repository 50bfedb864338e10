// A pane's own order-book values: the stored record, the override names and how a pane's
// settings are built from them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/log/capture.h"
#include "base/serde/serde.h"
#include "core/storage/settings/order_book/field_overrides.h"
#include "tests/core/records/msgpack_builder.h"
#include "tests/core/storage/settings/order_book/forms.h"

namespace order_book_test {
namespace {

using namespace vantrell::core::storage::settings::order_book;
using records_test::Mp;
using testing::HasSubstr;
using vantrell::Decimal;
using vantrell::LogLevel;
using vantrell::TimeDelta;
using vantrell::log::LogCapture;
using F = OrderBookOverrideField;

TEST(OrderBookFieldOverrides, MissingKeysTakeTheirDefaults) {
  auto only_depth = ron<OrderBookFieldOverrides>("(max_depth: 120)");
  ASSERT_TRUE(only_depth) << only_depth.error().to_string();
  EXPECT_EQ(only_depth->max_depth, 120u);
  EXPECT_EQ(only_depth->scroll_step, 0u);
  EXPECT_EQ(only_depth->values_in, CurrencyType::Quote);
  EXPECT_FALSE(only_depth->dynamic_price_rescale);
  EXPECT_EQ(only_depth->trading, Trading{});
  EXPECT_EQ(only_depth->trades, Trades{});
  EXPECT_EQ(only_depth->display, Display{});
  EXPECT_EQ(only_depth->display.main_levels_multiplier, 50u);
  EXPECT_EQ(only_depth->cluster, ClusterFieldOverrides{});

  auto named = ron<OrderBookFieldOverrides>(
      "OrderBookFieldOverrides(cluster: ClusterFieldOverrides(time_frame: TimeFrame(unit: Hour, "
      "interval: 4), values_in: Base, hide_volume_below: \"1\", imbalance_threshold: \"5\", "
      "imbalance_min_volume: \"2\", stacked_min_length: 4), display: Display(number_format: "
      "NumberFormat(compact_small_prices: false)))");
  ASSERT_TRUE(named) << named.error().to_string();
  EXPECT_EQ(named->cluster.time_frame.interval, 4u);
  EXPECT_FALSE(named->display.number_format.compact_small_prices);
  EXPECT_EQ(named->trades, Trades{});
  EXPECT_EQ(named->display.main_levels_multiplier, 0u);  // a present display: key defaults

  EXPECT_THAT(ron_error<OrderBookFieldOverrides>("(max_depth: 1, max_depth: 2)"),
              HasSubstr("max_depth"));
  EXPECT_TRUE(ron<OrderBookFieldOverrides>("(unknown: [1, 2], max_depth: 1)"));

  OrderBookFieldOverrides o;
  o.scroll_step = 7;
  o.display.cancel_button_on_left = false;
  for (auto format : {vantrell::Format::Ron, vantrell::Format::Yaml}) {
    auto text = vantrell::to_bytes(format, o);
    ASSERT_TRUE(text);
    EXPECT_EQ(vantrell::from_bytes<OrderBookFieldOverrides>(format, *text).value(), o);
  }
  EXPECT_THAT(to_ron(o), testing::Not(HasSubstr("OrderBookFieldOverrides(")));
  EXPECT_EQ(vantrell::from_msgpack<OrderBookFieldOverrides>(vantrell::to_msgpack(o)).value(), o);
  auto short_array =
      vantrell::from_msgpack<OrderBookFieldOverrides>(Mp().arr(2).uint(5).uint(6).bytes());
  ASSERT_TRUE(short_array) << short_array.error().to_string();
  EXPECT_EQ(short_array->scroll_step, 6u);
  EXPECT_EQ(short_array->display, Display{});
}

TEST(OrderBookFieldOverrides, NamesInDeclaredOrder) {
  ASSERT_EQ(all_order_book_override_fields().size(), 41u);
  EXPECT_EQ(to_string(all_order_book_override_fields()[0]), "MaxDepth");
  EXPECT_EQ(to_string(all_order_book_override_fields()[8]), "DisplayCancelButtonOnLeft");
  EXPECT_EQ(to_string(all_order_book_override_fields()[34]), "TradesGroupingInterval");
  EXPECT_EQ(to_string(all_order_book_override_fields()[40]), "ClusterStackedMinLength");
  for (auto f : all_order_book_override_fields()) {
    EXPECT_EQ(order_book_override_field_from_str(to_string(f)), f);
  }
  EXPECT_FALSE(order_book_override_field_from_str("maxdepth"));
  EXPECT_FALSE(order_book_override_field_from_str("MaxDepth "));
}

// Settings in which every overridable field differs from a pane's values below.
OrderBookFieldOverrides pane_values() {
  OrderBookFieldOverrides o;
  o.max_depth = 120;
  o.scroll_step = 9;
  o.values_in = CurrencyType::Lots;
  o.display.cancel_button_on_left = false;
  o.display.price_right_space_width = 33;
  o.display.volume_column_width = 99;
  o.trades.grouping_interval = TimeDelta::milliseconds(750);
  o.trades.extend_grouping = false;
  o.cluster.time_frame = {vantrell::core::market::TimeUnit::Hour, 4};
  o.cluster.imbalance_threshold = Decimal(5);
  return o;
}

TEST(OrderBookFieldOverrides, AppliedOnlyForListedNames) {
  OrderBook shared;
  std::vector<std::string> names = {"MaxDepth", "DisplayCancelButtonOnLeft", "ClusterTimeFrame",
                                    "TradesGroupingInterval"};
  LogCapture logs;
  auto pane = apply_order_book_field_overrides(shared, ExchangeName::Binance, names, pane_values());
  EXPECT_EQ(pane.settings.max_depth, 120u);
  EXPECT_FALSE(pane.settings.display.cancel_button_on_left);
  EXPECT_EQ(pane.settings.display.price_right_space_width, 33u);
  EXPECT_EQ(pane.settings.cluster.time_frame.interval, 4u);
  EXPECT_EQ(pane.settings.cluster.time_frame.unit, vantrell::core::market::TimeUnit::Hour);
  EXPECT_EQ(pane.settings.trades.grouping_interval, TimeDelta::milliseconds(750));
  // Values that no listed name selects stay the shared ones.
  EXPECT_EQ(pane.settings.scroll_step, shared.scroll_step);
  EXPECT_EQ(pane.settings.display.volume_column_width, 70u);
  EXPECT_TRUE(pane.settings.trades.extend_grouping);
  EXPECT_EQ(pane.settings.cluster.imbalance_threshold, Decimal(3));
  EXPECT_EQ(pane.overridden, (OverrideSet{F::MaxDepth, F::DisplayCancelButtonOnLeft,
                                          F::ClusterTimeFrame, F::TradesGroupingInterval}));
  EXPECT_TRUE(logs.events().empty());
}

TEST(OrderBookFieldOverrides, WithoutRecordNothingIsOverridden) {
  OrderBook shared;
  LogCapture logs;
  std::vector<std::string> names = {"MaxDepth", "bogus"};
  auto pane = apply_order_book_field_overrides(shared, ExchangeName::Okx, names, std::nullopt);
  EXPECT_EQ(pane.settings, shared);
  EXPECT_TRUE(pane.overridden.empty());
  EXPECT_TRUE(logs.events().empty());

  // An empty record with a listed name gives that name the record's default.
  auto empty = apply_order_book_field_overrides(
      shared, ExchangeName::Okx, std::vector<std::string>{"ScrollStep"}, OrderBookFieldOverrides{});
  EXPECT_EQ(empty.settings.scroll_step, 0u);
}

TEST(OrderBookFieldOverrides, UnknownNamesAreLoggedAndSkipped) {
  OrderBook shared;
  LogCapture logs;
  std::vector<std::string> names = {"maxdepth", "ScrollStep", "RemovedSetting", "ScrollStep"};
  auto pane = apply_order_book_field_overrides(shared, ExchangeName::Okx, names, pane_values());
  EXPECT_EQ(pane.settings.scroll_step, 9u);
  EXPECT_EQ(pane.settings.max_depth, 300u);
  EXPECT_EQ(pane.overridden, OverrideSet{F::ScrollStep});
  auto events = logs.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].level, LogLevel::Warn);
  EXPECT_EQ(events[0].message, "Unknown order book override field, skipped");
  EXPECT_EQ(events[0].field_text("key"), "maxdepth");
  EXPECT_EQ(events[1].field_text("key"), "RemovedSetting");
}

TEST(OrderBookFieldOverrides, BaseIsTheExchangeEntry) {
  OrderBook shared;
  auto entry = std::make_unique<OrderBook>();
  entry->scroll_step = 11;
  entry->max_depth = 500;
  shared.exchange_overrides.emplace(ExchangeName::Okx, std::move(entry));
  auto pane = apply_order_book_field_overrides(shared, ExchangeName::Okx,
                                               std::vector<std::string>{"MaxDepth"}, pane_values());
  EXPECT_EQ(pane.settings.max_depth, 120u);
  EXPECT_EQ(pane.settings.scroll_step, 11u);
  auto other = apply_order_book_field_overrides(shared, ExchangeName::Bybit, {}, pane_values());
  EXPECT_EQ(other.settings.scroll_step, 4u);
}

TEST(OrderBookFieldOverrides, KeptAcrossNewSettingsAndRebuilds) {
  OrderBook shared;
  auto pane = apply_order_book_field_overrides(
      shared, ExchangeName::Okx, std::vector<std::string>{"ScrollStep"}, pane_values());
  OrderBook changed;
  changed.scroll_step = 2;
  changed.max_depth = 800;
  OrderBook merged =
      merge_shared_settings(changed, ExchangeName::Okx, pane.overridden, pane.settings);
  EXPECT_EQ(merged.scroll_step, 9u);
  EXPECT_EQ(merged.max_depth, 800u);
  auto rebuilt =
      rebuild_order_book_settings(changed, ExchangeName::Okx, pane.overridden, pane.settings);
  EXPECT_EQ(rebuilt.settings.scroll_step, 9u);
  EXPECT_EQ(rebuilt.overridden, pane.overridden);
}

TEST(OrderBookFieldOverrides, SavedSortedWithCurrentValues) {
  OrderBook current;
  current.max_depth = 150;
  auto saved = saved_overrides({F::TradesVisible, F::MaxDepth, F::ClusterValuesIn}, current);
  EXPECT_EQ(saved.overridden_fields,
            (std::vector<std::string>{"ClusterValuesIn", "MaxDepth", "TradesVisible"}));
  ASSERT_TRUE(saved.field_overrides);
  EXPECT_EQ(saved.field_overrides->max_depth, 150u);
  EXPECT_EQ(saved.field_overrides->display, current.display);

  auto none = saved_overrides({}, current);
  EXPECT_TRUE(none.overridden_fields.empty());
  EXPECT_FALSE(none.field_overrides);
}

TEST(OrderBookFieldOverrides, EveryNameCopiesWhatItSelects) {
  // Copying a name from a record that differs everywhere changes exactly the selected fields.
  OrderBook other;
  other.max_depth = 1;
  other.scroll_step = 2;
  other.auto_center_threshold = 3;
  other.values_in = CurrencyType::Lots;
  other.dynamic_price_rescale = false;
  other.trading = {CurrencyType::Base, CurrencyType::Lots, true};
  other.trades = {7,          TimeDelta::milliseconds(9), false, Decimal(1), Decimal(2),
                  Decimal(3), CurrencyType::Base,         4};
  Display& d = other.display;
  d.volume_column_width = 1;
  d.price_right_space_width = 2;
  d.number_format.compact_small_prices = false;
  d.volume_decimals = 3;
  d.cancel_button_on_left = false;
  d.intermediate_levels_multiplier = 4;
  d.main_levels_multiplier = 5;
  d.bold_main_levels = false;
  d.cumulative_volume = false;
  d.compact_volumes = false;
  d.conditional_show_volume = false;
  d.conditional_show_percent = false;
  d.user_order_text_align = UserOrderTextAlign::Right;
  d.conditional_orders_enabled = false;
  d.auto_volume_fill = false;
  d.manual_volume_fill = Decimal(6);
  d.large_volume_1 = Decimal(7);
  d.large_volume_1_alert = true;
  d.large_volume_2 = Decimal(8);
  d.large_volume_2_alert = true;
  d.large_volume_alert_max_distance = Decimal(9);
  d.large_print_alert = true;
  d.large_print_min_size = Decimal(10);
  d.show_connection_label = true;
  d.show_funding = false;
  other.cluster.time_frame = {vantrell::core::market::TimeUnit::Day, 2};
  other.cluster.values_in = CurrencyType::Base;
  other.cluster.hide_volume_below = Decimal(1);
  other.cluster.imbalance_threshold = Decimal(2);
  other.cluster.imbalance_min_volume = Decimal(3);
  other.cluster.stacked_min_length = 9;

  OrderBook all;
  for (auto f : all_order_book_override_fields()) {
    OrderBook one;
    copy_setting_field(f, other, one);
    EXPECT_NE(one, OrderBook{}) << to_string(f) << " copies nothing";
    copy_setting_field(f, other, all);
    // The same from a pane's values.
    OrderBook from_values;
    copy_override_field(f, field_overrides_of(other), from_values);
    EXPECT_EQ(from_values, one) << to_string(f);
  }
  // Together they copy everything a pane can hold, and nothing else.
  OrderBook expected = other;
  expected.trading.hotkey_order_volume_limited = false;
  expected.trades.extend_grouping = true;
  expected.display.volume_column_width = 70;
  expected.display.conditional_orders_enabled = true;
  expected.display.show_connection_label = false;
  EXPECT_EQ(all.trading, expected.trading);
  EXPECT_EQ(all.trades, expected.trades);
  EXPECT_EQ(all.display, expected.display);
  EXPECT_EQ(all.max_depth, 1u);
  EXPECT_EQ(all.cluster.time_frame, other.cluster.time_frame);
  EXPECT_EQ(all.cluster.stacked_min_length, 9u);
  EXPECT_EQ(all.cluster.tick_step, 10u);
  EXPECT_EQ(all.fonts, Fonts{});
}

}  // namespace
}  // namespace order_book_test

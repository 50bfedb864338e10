// Bounds, shared fields of the per-exchange records, resets and cluster edits.
#include <gtest/gtest.h>

#include "core/storage/settings/order_book/compact_price.h"
#include "core/storage/settings/order_book/normalize.h"
#include "core/storage/settings/overrides/overrides.h"

namespace order_book_test {
namespace {

using namespace vantrell::core::storage::settings::order_book;
using vantrell::Decimal;
using vantrell::TimeDelta;

Decimal dec(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

OrderBook& add_override(OrderBook& common, ExchangeName exchange) {
  auto [it, inserted] = common.exchange_overrides.emplace(exchange, std::make_unique<OrderBook>());
  return *it->second;
}

TEST(OrderBookBounds, ScalarRules) {
  struct Case {
    std::uint64_t max_depth;
    std::uint32_t scroll_step;
    std::uint64_t want_depth;
    std::uint32_t want_step;
  };
  for (auto c : {Case{0, 0, 10, 1}, Case{5000, 25, 1000, 20}, Case{300, 4, 300, 4},
                 Case{10, 1, 10, 1}, Case{1000, 20, 1000, 20}}) {
    OrderBook book;
    book.max_depth = c.max_depth;
    book.scroll_step = c.scroll_step;
    OrderBook& entry = add_override(book, ExchangeName::Okx);
    entry.max_depth = c.max_depth;
    entry.scroll_step = c.scroll_step;
    normalize_order_book_settings(book);
    EXPECT_EQ(book.max_depth, c.want_depth);
    EXPECT_EQ(book.scroll_step, c.want_step);
    EXPECT_EQ(entry.max_depth, c.want_depth);
    EXPECT_EQ(entry.scroll_step, c.want_step);
  }
}

TEST(OrderBookBounds, SmartLevelThresholdOfTheCommonRecordReachesEveryEntry) {
  for (auto [given, want] : {std::pair{"0", "20"},
                             {"100", "20"},
                             {"-1", "20"},
                             {"99.5", "99.5"},
                             {"99.9", "99.9"},
                             {"0.1", "0.1"}}) {
    OrderBook book;
    book.sml_threshold_pct = dec(given);
    add_override(book, ExchangeName::Okx).sml_threshold_pct = dec("55");
    normalize_order_book_settings(book);
    EXPECT_EQ(book.sml_threshold_pct, dec(want)) << given;
    EXPECT_EQ(book.exchange_overrides.get(ExchangeName::Okx)->sml_threshold_pct, dec(want));
  }
}

TEST(OrderBookBounds, NestedRecords) {
  OrderBook book;
  book.trades.visible = 5000;
  book.trades.print_decimals = 12;
  book.fonts.order_book = {25, true};
  book.fonts.trade_print = {100, true};
  book.fonts.trade_print_value = {3, true};
  book.fonts.trade_print_max = {3, true};
  book.fonts.volume_presets = {50, true};
  book.fonts.scale = {99, true};
  book.volume_presets.presets = 0;
  book.display.volume_column_width = 10;
  book.display.price_right_space_width = 300;
  book.display.volume_decimals = 9;
  book.cluster.tick_step = 0;
  book.cluster.history_bars = 5000;
  book.cluster.stacked_min_length = 1;
  book.cluster.imbalance_threshold = Decimal(-1);
  book.cluster.bar_width = 10;
  book.cluster.pane_width = 5000;
  book.cluster.font_size = 30;
  normalize_order_book_settings(book);
  EXPECT_EQ(book.trades.visible, 1000u);
  EXPECT_EQ(book.trades.print_decimals, 8u);
  EXPECT_EQ(book.fonts.order_book, (Font{20, false}));
  EXPECT_EQ(book.fonts.trade_print, (Font{64, false}));
  EXPECT_EQ(book.fonts.trade_print_value, (Font{6, true}));  // its bold stays
  EXPECT_EQ(book.fonts.trade_print_max, (Font{6, false}));
  EXPECT_EQ(book.fonts.volume_presets, (Font{50, false}));
  EXPECT_EQ(book.fonts.scale, (Font{99, true}));
  EXPECT_EQ(book.volume_presets.presets, 1u);
  EXPECT_EQ(book.display.volume_column_width, 40u);
  EXPECT_EQ(book.display.price_right_space_width, 200u);
  EXPECT_EQ(book.display.volume_decimals, 8u);
  EXPECT_EQ(book.cluster.tick_step, 1u);
  EXPECT_EQ(book.cluster.history_bars, 1000u);
  EXPECT_EQ(book.cluster.stacked_min_length, 2u);
  EXPECT_EQ(book.cluster.imbalance_threshold, Decimal(3));
  EXPECT_EQ(book.cluster.bar_width, 30u);
  EXPECT_EQ(book.cluster.pane_width, 1200u);
  EXPECT_EQ(book.cluster.font_size, 18u);

  Cluster c;
  for (auto [given, want] : {std::pair{"0", "3"}, {"0.5", "0.5"}}) {
    c.imbalance_threshold = dec(given);
    clamp_cluster(c);
    EXPECT_EQ(c.imbalance_threshold, dec(want));
  }
  for (auto [given, want] :
       {std::pair<std::uint64_t, std::uint64_t>{0, 2}, {1, 2}, {2, 2}, {3, 3}}) {
    c.stacked_min_length = given;
    clamp_cluster(c);
    EXPECT_EQ(c.stacked_min_length, want);
  }
  c.history_bars = 0;
  clamp_cluster(c);
  EXPECT_EQ(c.history_bars, 1u);
}

TEST(OrderBookBounds, PresetsBoundedInTheCommonRecordOnly) {
  OrderBook book;
  book.volume_presets.presets = 15;
  add_override(book, ExchangeName::Okx).volume_presets.presets = 0;
  normalize_order_book_settings(book);
  EXPECT_EQ(book.volume_presets.presets, 10u);
  EXPECT_EQ(book.exchange_overrides.get(ExchangeName::Okx)->volume_presets.presets, 0u);
}

TEST(OrderBookOverrideSync, SharedFieldsFollowTheCommonRecord) {
  OrderBook book;
  book.fonts.ping = {13, true};
  book.trades.print_decimals = 3;
  book.display.volume_column_width = 90;
  book.display.show_connection_label = true;
  book.display.price_right_space_width = 20;
  book.show_arbitrage = false;
  book.show_sml = false;
  book.sml_auto_sl = true;
  book.sml_order_type = SmlOrderType::Market;
  book.cluster.bar_width = 50;
  book.cluster.pane_width = 60;
  book.cluster.font_size = 9;

  OrderBook& same_side = add_override(book, ExchangeName::Okx);
  same_side.scroll_step = 7;
  same_side.display.price_right_space_width = 5;
  same_side.cluster.tick_step = 3;
  OrderBook& other_side = add_override(book, ExchangeName::Bybit);
  other_side.display.cancel_button_on_left = false;
  other_side.display.price_right_space_width = 5;

  sync_order_book_overrides(book);
  for (OrderBook* o : {&same_side, &other_side}) {
    EXPECT_EQ(o->fonts, book.fonts);
    EXPECT_EQ(o->trades.print_decimals, 3u);
    EXPECT_EQ(o->display.volume_column_width, 90u);
    EXPECT_TRUE(o->display.show_connection_label);
    EXPECT_FALSE(o->show_arbitrage);
    EXPECT_FALSE(o->show_sml);
    EXPECT_TRUE(o->sml_auto_sl);
    EXPECT_EQ(o->sml_order_type, SmlOrderType::Market);
    EXPECT_EQ(o->cluster.bar_width, 50u);
    EXPECT_EQ(o->cluster.pane_width, 60u);
    EXPECT_EQ(o->cluster.font_size, 9u);
  }
  EXPECT_EQ(same_side.display.price_right_space_width, 20u);
  EXPECT_EQ(other_side.display.price_right_space_width, 5u);
  // Fields of the entry's own stay.
  EXPECT_EQ(same_side.scroll_step, 7u);
  EXPECT_EQ(same_side.cluster.tick_step, 3u);
}

TEST(OrderBookReset, CommonRecordBackToDefaultsKeepingItsSizes) {
  OrderBook book;
  book.max_depth = 700;
  book.scroll_step = 9;
  book.values_in = CurrencyType::Lots;
  book.trades = {10,         TimeDelta::milliseconds(5), false, Decimal(1), Decimal(2),
                 Decimal(3), CurrencyType::Base,         4};
  book.trading = {CurrencyType::Base, CurrencyType::Base, true};
  book.fonts.ping = {15, false};
  book.volume_presets.presets = 7;
  book.sml_auto_sl = true;
  book.show_ping_duration = TimeDelta::seconds(5);
  book.display.volume_column_width = 90;
  book.display.main_levels_multiplier = 7;
  book.display.price_right_space_width = 30;
  book.display.conditional_orders_enabled = false;
  book.cluster.tick_step = 4;
  book.cluster.history_bars = 50;
  book.cluster.font_size = 9;
  add_override(book, ExchangeName::Okx);

  reset_order_book_settings(book);
  EXPECT_EQ(book.max_depth, 300u);
  EXPECT_EQ(book.scroll_step, 4u);
  EXPECT_EQ(book.values_in, CurrencyType::Quote);
  EXPECT_EQ(book.trades.visible, 50u);
  EXPECT_EQ(book.trades.grouping_interval, TimeDelta::milliseconds(200));
  EXPECT_FALSE(book.trades.extend_grouping);  // kept
  EXPECT_EQ(book.trades.values_in, CurrencyType::Quote);
  EXPECT_EQ(book.trading.order_values_in, CurrencyType::Quote);
  EXPECT_TRUE(book.trading.hotkey_order_volume_limited);  // kept
  EXPECT_EQ(book.fonts.ping.size, 15u);
  EXPECT_EQ(book.volume_presets.presets, 7u);
  EXPECT_TRUE(book.sml_auto_sl);
  EXPECT_EQ(book.show_ping_duration, TimeDelta::seconds(5));
  EXPECT_EQ(book.display.main_levels_multiplier, 50u);
  EXPECT_EQ(book.display.volume_column_width, 90u);
  EXPECT_FALSE(book.display.conditional_orders_enabled);
  EXPECT_EQ(book.display.price_right_space_width, 30u);  // the cancel button was on the left
  EXPECT_EQ(book.cluster.tick_step, 4u);
  EXPECT_EQ(book.cluster.history_bars, 1000u);
  EXPECT_EQ(book.cluster.font_size, 9u);
  EXPECT_TRUE(book.exchange_overrides.empty());

  book.display.cancel_button_on_left = false;
  book.display.price_right_space_width = 30;
  reset_order_book_settings(book);
  EXPECT_EQ(book.display.price_right_space_width, 0u);
  EXPECT_TRUE(book.display.cancel_button_on_left);

  add_override(book, ExchangeName::Okx);
  add_override(book, ExchangeName::Bybit);
  reset_order_book_exchange(book, ExchangeName::Okx);
  EXPECT_EQ(book.exchange_overrides.size(), 1u);
  EXPECT_NE(book.exchange_overrides.get(ExchangeName::Bybit), nullptr);
}

TEST(OrderBookClusterEdit, PerExchangeEntryMadeOnFirstEdit) {
  OrderBook book;
  book.cluster.history_bars = 5000;
  // Edited for one exchange: its new entry is a copy with the edit, the common one unchanged.
  OrderBook& entry = vantrell::core::storage::settings::overrides::order_book_exchange_override_mut(
      book, ExchangeName::Okx);
  entry.cluster.values_in = CurrencyType::Base;
  bool save = apply_cluster_settings(book, {true, ExchangeName::Okx, ClusterField::ValuesIn});
  EXPECT_TRUE(save);
  EXPECT_EQ(cluster_for(book, ExchangeName::Okx).values_in, CurrencyType::Base);
  EXPECT_EQ(cluster_for(book, ExchangeName::Okx).history_bars, 1000u);
  EXPECT_EQ(book.cluster.values_in, CurrencyType::Quote);
  EXPECT_EQ(book.cluster.history_bars, 5000u);  // not the edited record
  EXPECT_EQ(cluster_for(book, ExchangeName::Bybit).values_in, CurrencyType::Quote);

  // No entry yet: the edit creates one.
  EXPECT_TRUE(apply_cluster_settings(book, {true, ExchangeName::Gate, std::nullopt}));
  EXPECT_NE(book.exchange_overrides.get(ExchangeName::Gate), nullptr);
}

TEST(OrderBookClusterEdit, AllExchangesSpreadTheChangedField) {
  OrderBook book;
  add_override(book, ExchangeName::Okx).cluster.tick_step = 7;
  book.cluster.values_in = CurrencyType::Lots;
  book.cluster.tick_step = 20;
  EXPECT_TRUE(apply_cluster_settings(book, {true, std::nullopt, ClusterField::ValuesIn}));
  EXPECT_EQ(cluster_for(book, ExchangeName::Okx).values_in, CurrencyType::Lots);
  EXPECT_EQ(cluster_for(book, ExchangeName::Okx).tick_step, 7u);  // no kind: not spread

  EXPECT_TRUE(apply_cluster_settings(book, {true, std::nullopt, std::nullopt}));
  EXPECT_EQ(cluster_for(book, ExchangeName::Okx).tick_step, 7u);

  // Off: only the common cluster is bounded.
  book.cluster.bar_width = 10;
  book.exchange_overrides.get(ExchangeName::Okx)->cluster.bar_width = 10;
  EXPECT_FALSE(apply_cluster_settings(book, {false, ExchangeName::Okx, ClusterField::ValuesIn}));
  EXPECT_EQ(book.cluster.bar_width, 30u);
  EXPECT_EQ(book.exchange_overrides.get(ExchangeName::Okx)->cluster.bar_width, 10u);

  EXPECT_EQ(cluster_field_from_kind(0), ClusterField::TimeFrame);
  EXPECT_EQ(cluster_field_from_kind(8), ClusterField::DefaultRenderMode);
  EXPECT_FALSE(cluster_field_from_kind(9));
  EXPECT_FALSE(cluster_field_from_kind(255));
}

TEST(CompactSmallPrice, Table) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"0.00001234", "(4)1234"},
      {"-0.00001234", "-(4)1234"},
      {"0.000014", "(3)014"},
      {"0.0000140", "(4)140"},
      {"0.001", "(2)1"},
      {"0.0001", "(2)01"},
      {"0.00", "0.00"},
      {"0.0000", "(2)00"},
      {"0.000000", "(3)000"},
      {"0.05", "0.05"},
      {"0.5", "0.5"},
      {"0.0", "0.0"},
      {"1.0001", "1.0001"},
      {"10.0001", "10.0001"},
      {"00.0001", "00.0001"},
      {"+0.001", "+0.001"},
      {".001", ".001"},
      {"-.001", "-.001"},
      {"0.", "0."},
      {"12345", "12345"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_compact_small_price(true, c.in), c.out) << c.in;
    EXPECT_EQ(format_compact_small_price(false, c.in), c.in) << c.in;
  }
}

}  // namespace
}  // namespace order_book_test

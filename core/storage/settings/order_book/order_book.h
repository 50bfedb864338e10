#pragma once
// The order-book (ladder) pane settings: the `order_book` section of the settings file
// (`OrderBook`) with its nested records, and the smaller per-pane record of overridden values
// (`OrderBookFieldOverrides`) kept with each stored order-book pane.
//
// Each record's struct initialisers are its record default (a newly created record, also what
// a parent takes when the record's own key is absent); a key missing inside a present record
// takes the key default declared in its `serde_record`, or fails where the key is required.
#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/duration.h"
#include "base/serde/record.h"
#include "base/time/time_delta.h"
#include "core/market/time_frame.h"
#include "core/records/order_book_settings.h"
#include "core/storage/settings/shared/choices.h"
#include "core/storage/settings/shared/count.h"
#include "core/storage/settings/shared/duration.h"
#include "core/storage/settings/shared/exchange_map.h"

namespace vantrell::core::storage::settings::order_book {

using market::ExchangeName;
using market::TimeFrame;
using market::TimeUnit;
using records::Trades;
using records::Trading;
using shared::CurrencyType;
using shared::SmlOrderType;
using shared::UserOrderTextAlign;

// --- display --------------------------------------------------------------------------------

struct NumberFormat {
  bool compact_small_prices = true;
  friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};
BOOST_DESCRIBE_STRUCT(NumberFormat, (), (compact_small_prices))
inline void serde_record(serde::RecordBuilder<NumberFormat>& r) {
  r.name("NumberFormat");
  r.all_defaulted();
}

struct Display {
  std::uint32_t volume_column_width = 70;
  std::uint32_t price_right_space_width = 0;
  NumberFormat number_format;
  std::uint32_t volume_decimals = 0;
  bool cancel_button_on_left = true;
  std::uint32_t intermediate_levels_multiplier = 10;
  std::uint32_t main_levels_multiplier = 50;
  bool bold_main_levels = true;
  bool cumulative_volume = true;
  bool compact_volumes = true;
  bool conditional_show_volume = true;
  bool conditional_show_percent = true;
  UserOrderTextAlign user_order_text_align = UserOrderTextAlign::Center;
  bool conditional_orders_enabled = true;
  bool auto_volume_fill = true;
  Decimal manual_volume_fill = Decimal(100);
  Decimal large_volume_1;
  bool large_volume_1_alert = false;
  Decimal large_volume_2;
  bool large_volume_2_alert = false;
  Decimal large_volume_alert_max_distance = Decimal(10);
  bool large_print_alert = false;
  Decimal large_print_min_size = Decimal(100000);
  bool show_connection_label = false;
  bool show_funding = true;
  friend bool operator==(const Display&, const Display&) = default;
};
BOOST_DESCRIBE_STRUCT(Display, (),
                      (volume_column_width, price_right_space_width, number_format, volume_decimals,
                       cancel_button_on_left, intermediate_levels_multiplier,
                       main_levels_multiplier, bold_main_levels, cumulative_volume, compact_volumes,
                       conditional_show_volume, conditional_show_percent, user_order_text_align,
                       conditional_orders_enabled, auto_volume_fill, manual_volume_fill,
                       large_volume_1, large_volume_1_alert, large_volume_2, large_volume_2_alert,
                       large_volume_alert_max_distance, large_print_alert, large_print_min_size,
                       show_connection_label, show_funding))
inline void serde_record(serde::RecordBuilder<Display>& r) {
  r.name("Display");
  r.all_defaulted();
  r.field(&Display::volume_decimals).alias("balance_decimals");
  // Four keys default unlike a new record.
  r.field(&Display::intermediate_levels_multiplier).defaulted(0u);
  r.field(&Display::main_levels_multiplier).defaulted(0u);
  r.field(&Display::cumulative_volume).defaulted(false);
  r.field(&Display::compact_volumes).defaulted(false);
}

// --- cluster --------------------------------------------------------------------------------

// How a cluster cell is drawn.
enum class RenderMode : std::uint8_t { BidPlusAsk, Delta, BidAsk, BidMinusAsk };
BOOST_DESCRIBE_ENUM(RenderMode, BidPlusAsk, Delta, BidAsk, BidMinusAsk)
inline void serde_record(serde::EnumBuilder<RenderMode>& e) {
  e.name("RenderMode");
}

struct Cluster {
  std::uint64_t tick_step = 10;
  std::uint64_t history_bars = 1000;
  TimeFrame time_frame{TimeUnit::Minute, 1};
  Decimal imbalance_threshold = Decimal(3);
  Decimal imbalance_min_volume;
  std::uint64_t stacked_min_length = 3;
  CurrencyType values_in = CurrencyType::Quote;
  Decimal hide_volume_below;
  std::uint32_t bar_width = 44;
  std::uint32_t pane_width = 44;
  std::uint32_t font_size = 13;
  bool default_enabled = false;
  RenderMode default_render_mode = RenderMode::BidPlusAsk;
  friend bool operator==(const Cluster&, const Cluster&) = default;
};
BOOST_DESCRIBE_STRUCT(Cluster, (),
                      (tick_step, history_bars, time_frame, imbalance_threshold,
                       imbalance_min_volume, stacked_min_length, values_in, hide_volume_below,
                       bar_width, pane_width, font_size, default_enabled, default_render_mode))
inline void serde_record(serde::RecordBuilder<Cluster>& r) {
  r.name("Cluster");
  r.field(&Cluster::tick_step).codec<shared::Usize>();
  r.field(&Cluster::history_bars).codec<shared::Usize>();
  r.field(&Cluster::stacked_min_length).codec<shared::Usize>();
  r.field(&Cluster::hide_volume_below).defaulted();
  r.field(&Cluster::bar_width).defaulted();
  r.field(&Cluster::pane_width).defaulted();
  r.field(&Cluster::font_size).defaulted();
  r.field(&Cluster::default_enabled).defaulted();
  r.field(&Cluster::default_render_mode).defaulted();
}

// The per-pane values of six cluster settings.
struct ClusterFieldOverrides {
  TimeFrame time_frame{TimeUnit::Minute, 1};
  CurrencyType values_in = CurrencyType::Quote;
  Decimal hide_volume_below;
  Decimal imbalance_threshold = Decimal(3);
  Decimal imbalance_min_volume;
  std::uint64_t stacked_min_length = 3;
  friend bool operator==(const ClusterFieldOverrides&, const ClusterFieldOverrides&) = default;
};
BOOST_DESCRIBE_STRUCT(ClusterFieldOverrides, (),
                      (time_frame, values_in, hide_volume_below, imbalance_threshold,
                       imbalance_min_volume, stacked_min_length))
inline void serde_record(serde::RecordBuilder<ClusterFieldOverrides>& r) {
  r.name("ClusterFieldOverrides");
  r.all_defaulted();
  r.field(&ClusterFieldOverrides::stacked_min_length).codec<shared::Usize>();
}

// --- fonts ----------------------------------------------------------------------------------

struct Font {
  std::uint32_t size = 12;
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};
BOOST_DESCRIBE_STRUCT(Font, (), (size, bold))
inline void serde_record(serde::RecordBuilder<Font>& r) {
  r.name("Font");
}

struct Fonts {
  Font order_book{12, false};
  Font total_placed_orders{12, false};
  Font scale{16, false};
  Font ping{12, false};
  Font position{14, false};
  Font volume_presets{14, false};
  Font trade_print{28, false};
  Font trade_print_value{12, false};
  Font trade_print_max{48, false};
  friend bool operator==(const Fonts&, const Fonts&) = default;
};
BOOST_DESCRIBE_STRUCT(Fonts, (),
                      (order_book, total_placed_orders, scale, ping, position, volume_presets,
                       trade_print, trade_print_value, trade_print_max))
inline void serde_record(serde::RecordBuilder<Fonts>& r) {
  r.name("Fonts");
  r.field(&Fonts::trade_print_value).defaulted(Font{12, false});
  r.field(&Fonts::trade_print_max).defaulted(Font{48, false});
}

// --- volume presets -------------------------------------------------------------------------

// One preset: a single value, or a range from `start` to `end` (start <= end).
struct ValueOrRange {
  Decimal start;
  std::optional<Decimal> end;  // set for a range

  static ValueOrRange single(Decimal value) { return {value, std::nullopt}; }
  static ValueOrRange range(Decimal start, Decimal end) { return {start, end}; }
  bool is_range() const { return end.has_value(); }
  friend bool operator==(const ValueOrRange&, const ValueOrRange&) = default;
};
// The preset text: trimmed; with a hyphen, a range split at the first hyphen ("1 - 5",
// "1-5"), else one decimal. Fails with "invalid range start", "invalid range end",
// "range start must be <= range end" or "invalid decimal value".
std::expected<ValueOrRange, std::string> parse_value_or_range(std::string_view text);
// "5", or "1 - 5" for a range; each decimal with its own scale.
std::string to_string(const ValueOrRange& value);

// A list of presets, stored as a sequence of preset texts. Every item is read as text (in
// YAML a plain 25 and a quoted '25' are the same item); the first text that does not parse
// fails the read with its message. A YAML key with nothing after it is an empty list.
struct PresetList : std::vector<ValueOrRange> {
  using vector::vector;
};
const serde::Codec& serde_codec(const PresetList*);

struct VolumesQuote {
  bool persist_user_values = false;
  PresetList default_;  // stored as `default`
  std::map<ExchangeName, PresetList> exchanges;
  friend bool operator==(const VolumesQuote&, const VolumesQuote&) = default;
};
BOOST_DESCRIBE_STRUCT(VolumesQuote, (), (persist_user_values, default_, exchanges))
inline void serde_record(serde::RecordBuilder<VolumesQuote>& r) {
  r.name("VolumesQuote");
  r.field(&VolumesQuote::default_).rename("default");
  r.field(&VolumesQuote::exchanges).codec<shared::ExchangeKeyedMap<PresetList>>();
}

struct Volumes {
  CurrencyType values_in = CurrencyType::Quote;
  std::uint64_t presets = 5;
  VolumesQuote quote;
  friend bool operator==(const Volumes&, const Volumes&) = default;

  // The preset values a pane on `exchange` shows: its exchange's list, else `default`, cut
  // to `presets` values.
  std::vector<ValueOrRange> values_for(ExchangeName exchange) const;
};
BOOST_DESCRIBE_STRUCT(Volumes, (), (values_in, presets, quote))
inline void serde_record(serde::RecordBuilder<Volumes>& r) {
  r.name("Volumes");
  r.field(&Volumes::presets).codec<shared::Usize>();
}

// --- the section ----------------------------------------------------------------------------

struct OrderBook {
  std::uint64_t max_depth = 300;
  std::uint32_t scroll_step = 4;
  std::uint32_t auto_center_threshold = 5;
  Decimal max_volume_percentile = Decimal::with_scale(10, 1);  // 1.0
  bool dynamic_price_rescale = true;
  bool show_arbitrage = true;
  bool show_sml = true;
  Decimal sml_threshold_pct = Decimal(20);
  bool sml_auto_sl = false;
  SmlOrderType sml_order_type = SmlOrderType::Limit;
  CurrencyType values_in = CurrencyType::Quote;
  TimeDelta show_ping_duration = TimeDelta::seconds(60);
  Trades trades;
  Trading trading;
  bool instant_order_display = true;
  Fonts fonts;
  Volumes volume_presets;
  Display display;
  Cluster cluster;
  shared::OverrideMap<OrderBook> exchange_overrides;

  // The settings a pane on `exchange` starts from: its exchange's record, else this one.
  const OrderBook& for_exchange(ExchangeName exchange) const;

  friend bool operator==(const OrderBook&, const OrderBook&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBook, (),
                      (max_depth, scroll_step, auto_center_threshold, max_volume_percentile,
                       dynamic_price_rescale, show_arbitrage, show_sml, sml_threshold_pct,
                       sml_auto_sl, sml_order_type, values_in, show_ping_duration, trades, trading,
                       instant_order_display, fonts, volume_presets, display, cluster,
                       exchange_overrides))
inline void serde_record(serde::RecordBuilder<OrderBook>& r) {
  r.name("OrderBook");
  r.field(&OrderBook::max_depth).codec<shared::Usize>();
  r.field(&OrderBook::show_arbitrage).defaulted();
  r.field(&OrderBook::show_sml).defaulted();
  r.field(&OrderBook::sml_threshold_pct).defaulted();
  r.field(&OrderBook::sml_auto_sl).defaulted();
  r.field(&OrderBook::sml_order_type).defaulted();
  r.field(&OrderBook::show_ping_duration).codec<shared::DurationSeconds>();
  r.field(&OrderBook::display).defaulted();
  r.field(&OrderBook::cluster).defaulted();
  r.field(&OrderBook::exchange_overrides).defaulted().skip_if_empty();
}

}  // namespace vantrell::core::storage::settings::order_book

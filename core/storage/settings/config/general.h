#pragma once
// The `general` section of the settings file: application-wide switches (trading, clock and
// time zone, language, compact labels, error reports, refresh rate, scale, alarms), the
// remembered offsets and sizes of the dialogs, and the local HTTP API.
//
// Every key is optional on read: a missing key takes the value of the member initialiser
// below, which is also the value of the default settings; an empty `general:` value is the
// whole default record. Nothing is range-checked on read.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "base/serde/codec.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "core/records/stored_enums.h"

namespace vantrell::core::storage::settings::config {

// The language of the interface texts and the time-frame alarm's period are declared with
// the stored enums.
using records::Language;
using records::TfAlarmInterval;

// 30, 60 or 120 screen refreshes per second.
enum class TickRate : std::uint8_t { Hz30, Hz60, Hz120 };
BOOST_DESCRIBE_ENUM(TickRate, Hz30, Hz60, Hz120)
inline void serde_record(serde::EnumBuilder<TickRate>& e) {
  e.name("TickRate");
}

// The interval in minutes.
std::uint32_t tf_alarm_minutes(TfAlarmInterval interval);

// ---- Local API target: Ask | NewTab | Link(text) ------------------------------------------

struct LocalApiAsk {
  friend bool operator==(const LocalApiAsk&, const LocalApiAsk&) = default;
};
BOOST_DESCRIBE_STRUCT(LocalApiAsk, (), ())
inline void serde_record(serde::RecordBuilder<LocalApiAsk>& r) {
  r.name("Ask").shape(serde::Shape::Unit);
}

struct LocalApiNewTab {
  friend bool operator==(const LocalApiNewTab&, const LocalApiNewTab&) = default;
};
BOOST_DESCRIBE_STRUCT(LocalApiNewTab, (), ())
inline void serde_record(serde::RecordBuilder<LocalApiNewTab>& r) {
  r.name("NewTab").shape(serde::Shape::Unit);
}

// The panes joined by the pane link that `link` names.
struct LocalApiLink {
  std::string link;
  friend bool operator==(const LocalApiLink&, const LocalApiLink&) = default;
};
BOOST_DESCRIBE_STRUCT(LocalApiLink, (), (link))
inline void serde_record(serde::RecordBuilder<LocalApiLink>& r) {
  r.name("Link").shape(serde::Shape::Newtype);
}

// Where an instrument opened through the local API is shown. YAML: `Ask`, `NewTab`,
// `!Link <text>`; RON: `Ask`, `NewTab`, `Link("<text>")`; MessagePack: the name, or a
// one-entry map from the name to the text.
struct LocalApiTarget : std::variant<LocalApiAsk, LocalApiNewTab, LocalApiLink> {
  using variant::variant;
  const std::variant<LocalApiAsk, LocalApiNewTab, LocalApiLink>& base() const { return *this; }
  friend bool operator==(const LocalApiTarget& a, const LocalApiTarget& b) {
    return a.base() == b.base();
  }
};
inline void serde_record(serde::VariantBuilder<LocalApiTarget>& v) {
  v.name("LocalApiTarget");
}

struct LocalApiConfig {
  bool enabled = true;
  std::uint16_t port = 5055;  // the server refuses ports below 1024; the record does not
  LocalApiTarget target = LocalApiAsk{};
  friend bool operator==(const LocalApiConfig&, const LocalApiConfig&) = default;
};
BOOST_DESCRIBE_STRUCT(LocalApiConfig, (), (enabled, port, target))
inline void serde_record(serde::RecordBuilder<LocalApiConfig>& r) {
  r.name("LocalApiConfig").all_defaulted();
}

// ---- General ------------------------------------------------------------------------------

// A pair of 32-bit floats: (x, y) or (width, height); stored as a two-element sequence.
using F32Pair = std::pair<float, float>;

// `timezone`: the fixed UTC offset stored as text ("+03:00", "-05:30", "+01:01:01"), read by
// parse_fixed_offset ("+0300", "+03 00" and "−02:00" with U+2212 read too).
class TimezoneText final : public serde::TypedCodec<FixedOffset> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           FixedOffset& out) const override;
  void write_typed(serde::Serializer& s, const FixedOffset& value) const override;
};

struct General {
  bool trading_enabled = true;
  FixedOffset timezone;  // UTC
  bool show_time = true;
  bool start_maximized = true;
  Language language = Language::English;
  bool compact_account_labels = true;
  std::uint32_t account_label_max_chars = 10;
  bool compact_table_prices = true;
  bool compact_table_volumes = true;
  bool error_reporting = true;
  bool clock_detached = false;
  std::uint16_t clock_detached_size = 24;
  std::optional<F32Pair> clock_position;
  std::uint8_t millisecond_digits = 0;  // 0 none .. 3 thousandths; more counts as 3
  TickRate tick_rate = TickRate::Hz60;
  std::uint16_t scale_percent = 100;
  std::uint16_t tab_label_size = 14;
  bool alarm_enabled = false;
  std::string alarm_time = "08:00";  // "HH:MM", not checked on read
  bool tf_alarm_enabled = false;
  TfAlarmInterval tf_alarm_interval = TfAlarmInterval::H1;
  F32Pair settings_modal_offset{0.0f, 0.0f};
  F32Pair markets_modal_offset{0.0f, 0.0f};
  F32Pair order_book_settings_modal_offset{0.0f, 0.0f};
  F32Pair watchlist_filter_modal_offset{0.0f, 0.0f};
  F32Pair screener_filter_modal_offset{0.0f, 0.0f};
  std::optional<F32Pair> finres_modal_size;
  std::optional<F32Pair> journal_modal_size;
  std::optional<F32Pair> settings_modal_size;
  std::optional<F32Pair> markets_modal_size;
  std::optional<F32Pair> order_book_settings_modal_size;
  std::optional<F32Pair> watchlist_filter_modal_size;
  std::optional<F32Pair> screener_filter_modal_size;
  std::optional<F32Pair> notifications_modal_size;
  LocalApiConfig local_api;

  friend bool operator==(const General&, const General&) = default;
};
BOOST_DESCRIBE_STRUCT(
    General, (),
    (trading_enabled, timezone, show_time, start_maximized, language, compact_account_labels,
     account_label_max_chars, compact_table_prices, compact_table_volumes, error_reporting,
     clock_detached, clock_detached_size, clock_position, millisecond_digits, tick_rate,
     scale_percent, tab_label_size, alarm_enabled, alarm_time, tf_alarm_enabled, tf_alarm_interval,
     settings_modal_offset, markets_modal_offset, order_book_settings_modal_offset,
     watchlist_filter_modal_offset, screener_filter_modal_offset, finres_modal_size,
     journal_modal_size, settings_modal_size, markets_modal_size, order_book_settings_modal_size,
     watchlist_filter_modal_size, screener_filter_modal_size, notifications_modal_size, local_api))
inline void serde_record(serde::RecordBuilder<General>& r) {
  r.name("General").all_defaulted();
  r.field(&General::timezone).codec<TimezoneText>();
}

// The clock's sub-second digits as the tick uses them: at most 3.
inline std::uint8_t effective_millisecond_digits(const General& g) {
  return g.millisecond_digits > 3 ? std::uint8_t{3} : g.millisecond_digits;
}

// The daily alarm's hour and minute: `alarm_time` with blanks around it ignored, split at its
// colon, each part an unsigned 8-bit decimal number (a leading '+' allowed), hour 0..23 and
// minute 0..59; nothing when the text does not read so (the alarm then stays silent).
std::optional<std::pair<std::uint8_t, std::uint8_t>> parse_alarm_time(std::string_view text);

}  // namespace vantrell::core::storage::settings::config

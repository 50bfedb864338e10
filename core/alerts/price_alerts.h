#pragma once
// Price alerts: a level on an instrument with a direction, one-shot or standing, kept in
// `price_alerts.ron` in the data folder.
//
// The GUI owns the alerts: it loads them at start, edits them, fires them when a crossing is
// reported (fire_price_alerts) and saves them. Stream tasks test each public trade against a
// process-wide snapshot of the same map (price_alerts_crossed), which the GUI replaces whole
// with publish_price_alerts at start and each time the alerts are marked for saving; so an
// alert edited in the GUI reaches the streams at the next save.
//
// Crossing rule for a level L, a previous price P and a current price C (by value; 1.50 is
// 1.5): Above fires when P < L <= C, Below when P > L >= C.
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/storage/error.h"

namespace vantrell::core::alerts {

// The stored records of "price_alerts.ron" (PriceLevels is its root): the user's price
// alerts, grouped under a text key that the price-alert store chooses.
enum class CrossDirection { Above, Below };
BOOST_DESCRIBE_ENUM(CrossDirection, Above, Below)
inline void serde_record(serde::EnumBuilder<CrossDirection>& e) {
  e.name("CrossDirection");
}

struct PriceLevel {
  Decimal price;
  CrossDirection direction = CrossDirection::Above;
  std::optional<std::string> note;
  bool one_shot = false;
  friend bool operator==(const PriceLevel&, const PriceLevel&) = default;
};
BOOST_DESCRIBE_STRUCT(PriceLevel, (), (price, direction, note, one_shot))
inline void serde_record(serde::RecordBuilder<PriceLevel>& r) {
  r.name("PriceLevel");
}

struct PriceLevels {
  std::map<std::string, std::vector<PriceLevel>> levels;
  friend bool operator==(const PriceLevels&, const PriceLevels&) = default;
};
BOOST_DESCRIBE_STRUCT(PriceLevels, (), (levels))
inline void serde_record(serde::RecordBuilder<PriceLevels>& r) {
  r.name("PriceLevels");
}


// Symbol text (as the instrument's order book carries it) to its alerts, in list order.
using PriceAlertMap = decltype(PriceLevels::levels);

std::string_view to_string(CrossDirection d);

// Whether one alert fires for a move from `previous` to `current`.
bool alert_fires(const PriceLevel& level, const Decimal& previous, const Decimal& current);

// ---- the snapshot the streams read --------------------------------------------------------

// Replaces the snapshot whole (under its write lock); the previous map is dropped.
void publish_price_alerts(PriceAlertMap alerts);
// True when an alert of `symbol` in the snapshot fires for the move; false for a symbol
// without alerts. Takes the snapshot's read lock briefly.
bool price_alerts_crossed(std::string_view symbol, const Decimal& previous, const Decimal& current);

// ---- firing in the GUI --------------------------------------------------------------------

// Copies of the alerts of `symbol` that fire for the move, in list order; the one-shot ones
// are removed from the map (a symbol left without alerts is removed too).
std::vector<PriceLevel> fire_price_alerts(PriceAlertMap& alerts, std::string_view symbol,
                                          const Decimal& previous, const Decimal& current);

struct PriceAlertNotice {
  std::string title;  // "Price level — BTCUSDT"
  std::string text;   // "Above crossed @ 100.5"

  friend bool operator==(const PriceAlertNotice&, const PriceAlertNotice&) = default;
};
// The notice of a fired alert: the level's price without trailing zeros.
PriceAlertNotice price_alert_notice(std::string_view symbol, const PriceLevel& fired);

// The GUI's step for one reported crossing: fires the alerts, plays PriceLevelAlert once per
// fired alert (silent unless that sound is enabled) and returns their notices in order. When
// any fired, the caller marks the price alerts for saving.
std::vector<PriceAlertNotice> evaluate_price_crossing(PriceAlertMap& alerts,
                                                      std::string_view symbol,
                                                      const Decimal& previous,
                                                      const Decimal& current);

// ---- the stored file ----------------------------------------------------------------------

// price_alerts.ron under the store rules: a missing file gives the empty default (which is
// saved), a file that does not parse is backed up and replaced by the default.
PriceLevels load_price_alerts();
// The stored value or the error, for a caller that takes the steps itself.
std::expected<PriceLevels, storage::StoreError> try_load_price_alerts();
std::expected<void, storage::StoreError> save_price_alerts(const PriceLevels& value);

}  // namespace vantrell::core::alerts

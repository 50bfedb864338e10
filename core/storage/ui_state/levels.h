#pragma once
// "state/levels.ron": the price levels the chart and order-book panes show, per market and
// symbol. A standard store: a file that does not parse is set aside and the empty state
// written.
//
//   (
//       items: {
//           (
//               exchange: (
//                   name: Binance,
//                   market_type: Futures,
//               ),
//               symbol: "BTCUSDT",
//           ): (
//               items: [
//                   (
//                       price: "64250.50",
//                       kind: Smart,
//                       smart: Some((signal_id: "s1", touch_count: 2, lifetime_secs: 90,
//                                    remaining_pct: "37.5", dead: false, sound: true)),
//                   ),
//               ],
//           ),
//       },
//   )
//
// `smart` and `sml` are written only when present; a missing field or None reads as absent.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "core/market/exchange.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::ui_state {

enum class LevelKind { Mark, Signal, Smart, Sml };
BOOST_DESCRIBE_ENUM(LevelKind, Mark, Signal, Smart, Sml)
inline void serde_record(serde::EnumBuilder<LevelKind>& e) {
  e.name("LevelKind");
}

enum class SmlDirection { Up, Down };
BOOST_DESCRIBE_ENUM(SmlDirection, Up, Down)
inline void serde_record(serde::EnumBuilder<SmlDirection>& e) {
  e.name("SmlDirection");
}

struct SmartLevelData {
  std::string signal_id;
  std::uint32_t touch_count = 0;
  std::uint64_t lifetime_secs = 0;
  Decimal remaining_pct;
  bool dead = false;
  bool sound = false;  // missing in older files: false
  friend bool operator==(const SmartLevelData&, const SmartLevelData&) = default;
};
BOOST_DESCRIBE_STRUCT(SmartLevelData, (),
                      (signal_id, touch_count, lifetime_secs, remaining_pct, dead, sound))
inline void serde_record(serde::RecordBuilder<SmartLevelData>& r) {
  r.name("SmartLevelData");
  r.field(&SmartLevelData::sound).defaulted();
}

struct SmlData {
  SmlDirection direction = SmlDirection::Up;
  friend bool operator==(const SmlData&, const SmlData&) = default;
};
BOOST_DESCRIBE_STRUCT(SmlData, (), (direction))
inline void serde_record(serde::RecordBuilder<SmlData>& r) {
  r.name("SmlData");
}

struct Level {
  Decimal price;
  LevelKind kind = LevelKind::Mark;
  std::optional<SmartLevelData> smart;
  std::optional<SmlData> sml;
  friend bool operator==(const Level&, const Level&) = default;
};
BOOST_DESCRIBE_STRUCT(Level, (), (price, kind, smart, sml))
inline void serde_record(serde::RecordBuilder<Level>& r) {
  r.name("Level");
  // Both parts may also be left off the end of the sequence form.
  r.field(&Level::smart).omit_if_absent().defaulted();
  r.field(&Level::sml).omit_if_absent().defaulted();
}

struct LevelsKey {
  market::Exchange exchange;
  std::string symbol;
  friend auto operator<=>(const LevelsKey&, const LevelsKey&) = default;
  friend bool operator==(const LevelsKey&, const LevelsKey&) = default;
};
BOOST_DESCRIBE_STRUCT(LevelsKey, (), (exchange, symbol))
inline void serde_record(serde::RecordBuilder<LevelsKey>& r) {
  r.name("LevelsKey");
}

struct LevelsState {
  std::vector<Level> items;  // in the order the panes keep them
  // Raised (saturating) whenever the level alerts change a level, so that a pane keeping its
  // own copy knows to take it again. Never stored; 0 after a load; not part of equality.
  std::uint64_t changes = 0;

  void note_change() {
    if (changes != UINT64_MAX) ++changes;
  }
  friend bool operator==(const LevelsState& a, const LevelsState& b) { return a.items == b.items; }
};
BOOST_DESCRIBE_STRUCT(LevelsState, (), (items, changes))
inline void serde_record(serde::RecordBuilder<LevelsState>& r) {
  r.name("LevelsState");
  r.field(&LevelsState::changes).runtime_only();
}

using LevelsItems = std::map<LevelsKey, LevelsState>;

// The stored part of the levels state. The level records keep their runtime-only parts
// beside it; a load gives them their initial values.
struct Levels {
  LevelsItems items;  // a root without it reads as empty
  friend bool operator==(const Levels&, const Levels&) = default;
};
BOOST_DESCRIBE_STRUCT(Levels, (), (items))
inline void serde_record(serde::RecordBuilder<Levels>& r) {
  r.name("Levels");
  r.field(&Levels::items).defaulted();
}

const Storage<Levels>& levels_store();

// The stored levels, else the empty state (standard steps; never fails).
Levels load_levels_state();
std::expected<void, StoreError> save_levels_state(const Levels& levels);
// The persist job's save of a copy of `items`: the same file in the same form.
std::expected<void, StoreError> save_levels_snapshot(const LevelsItems& snapshot);

}  // namespace vantrell::core::storage::ui_state

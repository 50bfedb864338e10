#pragma once
// The drawing sets and level lists of the running program: one shared value per instrument
// that every pane of that instrument uses. A store keeps the sets as loaded (`stored`) and
// the sets panes have taken up (`live`, shared cells on the GUI thread); a save job gets a
// plain snapshot of both, taken on the GUI thread, in which the live content wins.
//
//   auto set = app.drawings.share(key);          // the chart pane's set
//   set->items.push_back(...);
//   auto snapshot = snapshot_drawings(app.drawings);   // for the save job
#include <map>
#include <memory>
#include <utility>

#include "core/storage/ui_state/drawings.h"
#include "core/storage/ui_state/levels.h"

namespace vantrell::core::storage::ui_state {

template <class Key, class State>
struct LiveTable {
  std::map<Key, State> stored;
  std::map<Key, std::shared_ptr<State>> live;

  // The shared value of `key`: the live one, else one made from the stored value (which
  // leaves the stored table), else an empty one.
  std::shared_ptr<State> share(const Key& key) {
    if (auto it = live.find(key); it != live.end()) return it->second;
    State initial{};
    if (auto it = stored.find(key); it != stored.end()) {
      initial = std::move(it->second);
      stored.erase(it);
    }
    auto cell = std::make_shared<State>(std::move(initial));
    live.emplace(key, cell);
    return cell;
  }

  // Sets the value of `key`: in place in its live cell when there is one, else in the
  // stored table.
  void set(const Key& key, State state) {
    if (auto it = live.find(key); it != live.end()) {
      *it->second = std::move(state);
    } else {
      stored[key] = std::move(state);
    }
  }

  // A deep copy of both tables in one; for a key in both, the live content.
  std::map<Key, State> snapshot() const {
    std::map<Key, State> out = stored;
    for (const auto& [key, cell] : live) {
      if (cell) out[key] = *cell;
    }
    return out;
  }

  friend bool operator==(const LiveTable& a, const LiveTable& b) {
    return a.snapshot() == b.snapshot();
  }
};

using DrawingsStore = LiveTable<storage::ui_state::DrawingsKey, storage::ui_state::DrawingsState>;
using LevelsStore = LiveTable<storage::ui_state::LevelsKey, storage::ui_state::LevelsState>;

inline DrawingsStore drawings_store_from(storage::ui_state::Drawings loaded) {
  return DrawingsStore{std::move(loaded.items), {}};
}
inline LevelsStore levels_store_from(storage::ui_state::Levels loaded) {
  return LevelsStore{std::move(loaded.items), {}};
}

inline storage::ui_state::DrawingsSnapshot snapshot_drawings(const DrawingsStore& store) {
  return storage::ui_state::DrawingsSnapshot{store.snapshot()};
}
inline storage::ui_state::LevelsItems snapshot_levels(const LevelsStore& store) {
  return store.snapshot();
}

}  // namespace vantrell::core::storage::ui_state

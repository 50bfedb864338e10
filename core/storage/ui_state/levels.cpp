#include "core/storage/ui_state/levels.h"

#include "core/storage/store_table.h"

namespace vantrell::core::storage::ui_state {

const Storage<Levels>& levels_store() {
  static const Storage<Levels> store(store_spec("state/levels.ron"));
  return store;
}

Levels load_levels_state() {
  return levels_store().load();
}

std::expected<void, StoreError> save_levels_state(const Levels& levels) {
  return levels_store().save(levels);
}

std::expected<void, StoreError> save_levels_snapshot(const LevelsItems& snapshot) {
  // The snapshot is already the job's own copy; the one more copy keeps a single stored
  // type for the file.
  return levels_store().save(Levels{snapshot});
}

}  // namespace vantrell::core::storage::ui_state

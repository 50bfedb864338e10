#include "core/storage/ui_state/screener_defaults.h"

#include "core/storage/store_table.h"

namespace vantrell::core::storage::ui_state {

const Storage<ScreenerDefaults>& screener_defaults_store() {
  static const Storage<ScreenerDefaults> store(store_spec("state/screener.ron"));
  return store;
}

ScreenerDefaults load_screener_defaults() {
  return screener_defaults_store().load();
}

std::expected<void, StoreError> save_screener_defaults(const ScreenerDefaults& defaults) {
  return screener_defaults_store().save(defaults);
}

}  // namespace vantrell::core::storage::ui_state

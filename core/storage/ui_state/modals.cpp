#include "core/storage/ui_state/modals.h"

#include "core/storage/store_table.h"

namespace vantrell::core::storage::ui_state {

const Storage<Modals>& modals_store() {
  static const Storage<Modals> store(store_spec("state/modals.ron"));
  return store;
}

Modals load_modals_state() {
  return modals_store().load();
}

std::expected<void, StoreError> save_modals_state(const Modals& modals) {
  return modals_store().save(modals);
}

}  // namespace vantrell::core::storage::ui_state

#include "core/storage/stores/screener_defaults.h"

#include <boost/describe/enum.hpp>
#include <boost/mp11/algorithm.hpp>

#include "core/storage/store_table.h"

namespace vantrell::core::storage::stores {

std::vector<DensityColumnId> default_density_column_order() {
  std::vector<DensityColumnId> out;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<DensityColumnId>>(
      [&](auto d) { out.push_back(d.value); });
  return out;
}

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

}  // namespace vantrell::core::storage::stores

#include "core/screener/records/density_filters.h"

#include <boost/describe/enum.hpp>
#include <boost/mp11/algorithm.hpp>

namespace vantrell::core::screener::records {

std::vector<DensityColumnId> default_density_column_order() {
  std::vector<DensityColumnId> out;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<DensityColumnId>>(
      [&](auto d) { out.push_back(d.value); });
  return out;
}

}  // namespace vantrell::core::screener::records

#include "core/screener/records/scope.h"

namespace vantrell::core::screener::records {

const MarketFilters& selected_filters(const Scope& scope, const ScopeSel& sel) {
  if (const auto* ex = std::get_if<ScopeExchange>(&sel)) {
    if (auto it = scope.per_exchange.find(ex->exchange); it != scope.per_exchange.end())
      return it->second;
  }
  return scope.all;
}

}  // namespace vantrell::core::screener::records

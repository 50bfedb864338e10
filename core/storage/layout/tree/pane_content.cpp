#include "core/storage/layout/tree/pane_content.h"

#include <array>

namespace vantrell::core::storage::layout::tree {

namespace {
constexpr std::array<std::string_view, 10> kKindNames = {
    "Empty",     "OrderBook", "Chart",    "Table", "RecurringOrders", "DeviationCapture",
    "Watchlist", "Analysis",  "Screener", "FinRes"};
}  // namespace

void serde_record(serde::VariantBuilder<PaneContent>& v) {
  v.name("PaneContent");
  v.rename(0, kKindNames[0]);
}

std::string_view pane_kind_name(PaneKind kind) {
  auto i = static_cast<std::size_t>(kind);
  return i < kKindNames.size() ? kKindNames[i] : std::string_view();
}

}  // namespace vantrell::core::storage::layout::tree

#include "core/storage/layout/screener/density_table.h"

namespace vantrell::core::storage::layout::screener {

DensityPane new_density_pane() {
  DensityPane pane;
  pane.column_order = core::screener::records::default_density_column_order();
  return pane;
}

float default_density_width(DensityColumnId column) {
  const DensityColumnWidthsState w;
  switch (column) {
    case DensityColumnId::Time:
      return w.time;
    case DensityColumnId::Exchange:
      return w.exchange;
    case DensityColumnId::Symbol:
      return w.symbol;
    case DensityColumnId::Side:
      return w.side;
    case DensityColumnId::Price:
      return w.price;
    case DensityColumnId::InitialNotional:
      return w.initial_notional;
    case DensityColumnId::CurrentNotional:
      return w.current_notional;
    case DensityColumnId::AvgNotional:
      return w.avg_notional;
    case DensityColumnId::Eaten:
      return w.eaten;
    case DensityColumnId::Distance:
      return w.distance;
    case DensityColumnId::Lifetime:
      return w.lifetime;
    case DensityColumnId::Status:
      return w.status;
    case DensityColumnId::TouchCount:
      return w.touch_count;
    case DensityColumnId::EventKind:
      return w.event_kind;
    case DensityColumnId::TradeQty:
      return w.trade_qty;
    case DensityColumnId::PrevLifetime:
      return w.prev_lifetime;
  }
  return w.time;
}

DensityWidthCells density_width_cells(const std::vector<DensityColumnId>& order) {
  DensityWidthCells cells;
  for (DensityColumnId column : order) {
    cells.try_emplace(column, std::make_shared<float>(default_density_width(column)));
  }
  return cells;
}

}  // namespace vantrell::core::storage::layout::screener

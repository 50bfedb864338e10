#include "core/storage/layout/panes/columns.h"

#include <algorithm>
#include <array>

namespace vantrell::core::storage::layout::panes {

namespace {

constexpr std::array kActivityColumns = {ColumnId::Time,     ColumnId::Source, ColumnId::Symbol,
                                         ColumnId::Exchange, ColumnId::Tags,   ColumnId::Spread,
                                         ColumnId::Volume,   ColumnId::Pnl};

constexpr std::array kPrintsColumns = {PrintsColumnId::Time, PrintsColumnId::Symbol,
                                       PrintsColumnId::Exchange, PrintsColumnId::Side,
                                       PrintsColumnId::Volume};

constexpr std::array kDensityColumns = {DensityColumnId::Time,
                                        DensityColumnId::Exchange,
                                        DensityColumnId::Symbol,
                                        DensityColumnId::Side,
                                        DensityColumnId::Price,
                                        DensityColumnId::InitialNotional,
                                        DensityColumnId::CurrentNotional,
                                        DensityColumnId::AvgNotional,
                                        DensityColumnId::Eaten,
                                        DensityColumnId::Distance,
                                        DensityColumnId::Lifetime,
                                        DensityColumnId::Status,
                                        DensityColumnId::TouchCount,
                                        DensityColumnId::EventKind,
                                        DensityColumnId::TradeQty,
                                        DensityColumnId::PrevLifetime};

template <class Id>
std::vector<Id> normalize(std::span<const Id> order, std::span<const Id> complete) {
  std::vector<Id> out;
  out.reserve(order.size() + complete.size());
  for (Id id : order) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  for (Id id : complete) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  return out;
}

// Moves the column shown at `from` just before the one shown at `to` in the whole order.
template <class Id>
bool move_before(std::vector<Id>& order, std::span<const Id> shown, std::size_t from,
                 std::size_t to) {
  if (from >= shown.size() || to >= shown.size()) return false;
  const Id moved = shown[from];
  const Id target = shown[to];
  if (moved == target) return false;
  auto it = std::find(order.begin(), order.end(), moved);
  if (it == order.end()) return false;
  const auto old_pos = static_cast<std::size_t>(it - order.begin());
  order.erase(it);
  auto at = std::find(order.begin(), order.end(), target);
  if (at == order.end()) {
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(old_pos), moved);
    return false;
  }
  order.insert(at, moved);
  return true;
}

bool activity_flag(ColumnId id, const ColumnVisibility& v) {
  switch (id) {
    case ColumnId::Time:
      return v.time;
    case ColumnId::Source:
      return v.source;
    case ColumnId::Symbol:
      return true;
    case ColumnId::Exchange:
      return v.exchange;
    case ColumnId::Tags:
      return v.tags;
    case ColumnId::Spread:
      return v.spread;
    case ColumnId::Volume:
      return v.volume;
    case ColumnId::Pnl:
      return v.pnl;
  }
  return false;
}

bool prints_flag(PrintsColumnId id, const PrintsColumnVisibility& v) {
  switch (id) {
    case PrintsColumnId::Time:
      return v.time;
    case PrintsColumnId::Symbol:
      return true;
    case PrintsColumnId::Exchange:
      return v.exchange;
    case PrintsColumnId::Side:
      return v.side;
    case PrintsColumnId::Volume:
      return v.volume;
    case PrintsColumnId::Prints:
      return false;  // the prints table never shows it
  }
  return false;
}

bool density_flag(DensityColumnId id, const DensityColumnVisibility& v) {
  switch (id) {
    case DensityColumnId::Time:
      return v.time;
    case DensityColumnId::Exchange:
      return v.exchange;
    case DensityColumnId::Symbol:
      return true;
    case DensityColumnId::Side:
      return v.side;
    case DensityColumnId::Price:
      return v.price;
    case DensityColumnId::InitialNotional:
      return v.initial_notional;
    case DensityColumnId::CurrentNotional:
      return v.current_notional;
    case DensityColumnId::AvgNotional:
      return v.avg_notional;
    case DensityColumnId::Eaten:
      return v.eaten;
    case DensityColumnId::Distance:
      return v.distance;
    case DensityColumnId::Lifetime:
      return v.lifetime;
    case DensityColumnId::Status:
      return v.status;
    case DensityColumnId::TouchCount:
      return v.touch_count;
    case DensityColumnId::EventKind:
      return v.event_kind;
    case DensityColumnId::TradeQty:
      return v.trade_qty;
    case DensityColumnId::PrevLifetime:
      return v.prev_lifetime;
  }
  return false;
}

template <class Id, class V, class Flag>
std::vector<Id> shown(std::span<const Id> order, const V& v, Flag flag) {
  std::vector<Id> out;
  for (Id id : order) {
    if (flag(id, v)) out.push_back(id);
  }
  return out;
}

}  // namespace

std::span<const ColumnId> all_activity_columns() {
  return kActivityColumns;
}
std::span<const PrintsColumnId> all_prints_columns() {
  return kPrintsColumns;
}
std::span<const DensityColumnId> all_density_columns() {
  return kDensityColumns;
}

std::vector<ColumnId> default_activity_column_order() {
  return {kActivityColumns.begin(), kActivityColumns.end()};
}
std::vector<PrintsColumnId> default_prints_column_order() {
  return {kPrintsColumns.begin(), kPrintsColumns.end()};
}

std::vector<ColumnId> normalize_column_order(std::span<const ColumnId> order) {
  return normalize<ColumnId>(order, kActivityColumns);
}
std::vector<PrintsColumnId> normalize_column_order(std::span<const PrintsColumnId> order) {
  return normalize<PrintsColumnId>(order, kPrintsColumns);
}
std::vector<DensityColumnId> normalize_column_order(std::span<const DensityColumnId> order) {
  return normalize<DensityColumnId>(order, kDensityColumns);
}

bool move_column(std::vector<ColumnId>& order, std::span<const ColumnId> shown, std::size_t from,
                 std::size_t to) {
  return move_before<ColumnId>(order, shown, from, to);
}
bool move_column(std::vector<PrintsColumnId>& order, std::span<const PrintsColumnId> shown,
                 std::size_t from, std::size_t to) {
  return move_before<PrintsColumnId>(order, shown, from, to);
}
bool move_column(std::vector<DensityColumnId>& order, std::span<const DensityColumnId> shown,
                 std::size_t from, std::size_t to) {
  return move_before<DensityColumnId>(order, shown, from, to);
}

std::vector<ColumnId> shown_columns(std::span<const ColumnId> order, const ColumnVisibility& v) {
  return shown<ColumnId>(order, v, activity_flag);
}
std::vector<PrintsColumnId> shown_columns(std::span<const PrintsColumnId> order,
                                          const PrintsColumnVisibility& v) {
  return shown<PrintsColumnId>(order, v, prints_flag);
}
std::vector<DensityColumnId> shown_columns(std::span<const DensityColumnId> order,
                                           const DensityColumnVisibility& v) {
  return shown<DensityColumnId>(order, v, density_flag);
}

}  // namespace vantrell::core::storage::layout::panes

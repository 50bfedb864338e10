#include "core/market/shared_charts.h"

#include <string>

#include "base/debug/debug.h"
#include "base/log/log.h"

namespace vantrell::core::market {
namespace {

// The registry's log target keeps the module path it has always been filtered by.
constexpr const char* kLogTarget = "vantrell_core::exchanges::common::charts";

}  // namespace

ChartCells ChartCells::create() {
  ChartCells c;
  c.reload = std::make_shared<std::atomic<bool>>(true);
  c.updated = std::make_shared<std::atomic<bool>>(false);
  c.control = std::make_shared<std::atomic<std::uint32_t>>(0);
  c.data = std::make_shared<ChartDataSlot>();
  return c;
}

void ChartCells::publish(ChartSeries series) const {
  {
    std::lock_guard lock(data->mutex);
    data->series = std::move(series);
  }
  reload->store(true, std::memory_order_release);
  updated->store(true, std::memory_order_release);
  request_redraw();
}

std::optional<ChartTaken> ChartHandle::try_take() const {
  if (!cells.updated || !cells.updated->load(std::memory_order_acquire)) return std::nullopt;
  std::unique_lock lock(cells.data->mutex, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  if (!cells.updated->exchange(false, std::memory_order_acq_rel)) return std::nullopt;
  ChartTaken taken;
  taken.reload = cells.reload->exchange(false, std::memory_order_acq_rel);
  if (cells.data->series) taken.update = std::exchange(cells.data->series->pending, std::nullopt);
  return taken;
}

ChartHandle SharedCharts::add(ChartPaneId pane, ChartSlot slot, ChartSession session) {
  ChartHandle handle{session.cells};
  bool replaced = false;
  {
    std::lock_guard lock(mutex_);
    const ChartKey key{pane, slot};
    auto it = sessions_.find(key);
    if (it != sessions_.end()) {
      // `session` takes the old session out, to be dropped once the registry is unlocked.
      std::swap(it->second, session);
      replaced = true;
    } else {
      sessions_.emplace(key, std::move(session));
    }
  }
  if (replaced) {
    VLOG_WARN(kLogTarget, "SharedCharts::add: занятый слот — заменяю прежнюю сессию",
              LogField{"slot", DebugText{debug_text(slot)}});
    session = ChartSession();  // stops the old stream task
  }
  return handle;
}

void SharedCharts::remove(ChartPaneId pane, ChartSlot slot) {
  std::lock_guard lock(mutex_);
  // Erasing drops the session (its task told to stop) while the lock is held; the drop only
  // requests cancellation and releases references, so nothing waits here.
  sessions_.erase(ChartKey{pane, slot});
}

std::size_t SharedCharts::size() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

bool SharedCharts::contains(ChartPaneId pane, ChartSlot slot) const {
  std::lock_guard lock(mutex_);
  return sessions_.contains(ChartKey{pane, slot});
}

}  // namespace vantrell::core::market

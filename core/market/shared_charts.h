#pragma once
// SharedCharts: the registry of chart sessions, one per chart pane slot (a pane identifier
// and a ChartSlot). An adapter's subscribe adds the session of a new chart stream; a second
// subscription for the same slot replaces and stops the old one; unsubscribe stops exactly
// the slot's session. There is never more than one live stream per slot.
//
// Each session owns the four cells its stream task shares with the GUI:
//   reload   set when the series is replaced whole (true at creation)
//   updated  set after every merged message
//   control  a stream control word, cleared to zero
//   data     the mutex-guarded optional ChartSeries
// The stream writes `data` under its mutex, sets `updated` and raises the redraw signal; the
// GUI looks at `updated`, only tries the lock and moves the pending update out.
#include <boost/describe/enum.hpp>

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/async/redraw_signal.h"
#include "core/market/chart_series.h"
#include "core/market/chart_task.h"

namespace vantrell::core::market {

enum class ChartSlot : std::uint8_t { Primary, Secondary };
BOOST_DESCRIBE_ENUM(ChartSlot, Primary, Secondary)

// The pane a chart belongs to: a 128-bit part (two halves) and a 64-bit part. The registry
// gives them no meaning and compares them bit for bit.
struct ChartPaneId {
  std::uint64_t pane_high = 0;
  std::uint64_t pane_low = 0;
  std::uint64_t content = 0;
  friend constexpr auto operator<=>(const ChartPaneId&, const ChartPaneId&) = default;
  friend constexpr bool operator==(const ChartPaneId&, const ChartPaneId&) = default;
};

struct ChartKey {
  ChartPaneId pane;
  ChartSlot slot = ChartSlot::Primary;
  friend constexpr auto operator<=>(const ChartKey&, const ChartKey&) = default;
  friend constexpr bool operator==(const ChartKey&, const ChartKey&) = default;
};

// The data slot: the series under its mutex (empty until the stream publishes one).
struct ChartDataSlot {
  std::mutex mutex;
  std::optional<ChartSeries> series;
};

// The four shared cells of one chart stream.
struct ChartCells {
  std::shared_ptr<std::atomic<bool>> reload;
  std::shared_ptr<std::atomic<bool>> updated;
  std::shared_ptr<std::atomic<std::uint32_t>> control;
  std::shared_ptr<ChartDataSlot> data;

  // Fresh cells: reload set, updated clear, control zero, no series.
  static ChartCells create();

  // Stream side. Stores a series whole (first publication or after a reconnect), sets the
  // reload and updated flags and raises the redraw signal.
  void publish(ChartSeries series) const;
  // Runs `fn(ChartSeries&)` under the data lock when a series is present, then (unlocked)
  // sets the updated flag and raises the redraw signal once; answers whether it ran. While
  // no series is present the message is dropped.
  template <class F>
  bool with_series(F&& fn) const {
    {
      std::lock_guard lock(data->mutex);
      if (!data->series) return false;
      std::forward<F>(fn)(*data->series);
    }
    updated->store(true, std::memory_order_release);
    request_redraw();
    return true;
  }
};

// What the GUI takes from a chart on its tick.
struct ChartTaken {
  bool reload = false;                // the series was replaced whole since the last take
  std::optional<ChartUpdate> update;  // the pending update, moved out
};

// The GUI's view of a chart: the four cells without the task. Dropping it does not stop the
// stream; only removal or replacement in the registry does.
struct ChartHandle {
  ChartCells cells;

  // Nothing when the updated flag is clear or the stream holds the data lock right now (the
  // GUI never waits on a stream). Otherwise clears the flags and moves the pending update out,
  // so each change reaches one taker once.
  std::optional<ChartTaken> try_take() const;
};

// What the registry owns for one slot. Dropping it stops the stream task (cancellation is
// requested; nothing waits for it) and releases the session's references to the cells.
struct ChartSession {
  ChartCells cells;
  ChartTask task;
};

class SharedCharts {
 public:
  SharedCharts() = default;
  SharedCharts(const SharedCharts&) = delete;
  SharedCharts& operator=(const SharedCharts&) = delete;

  // Registers the session of a slot and answers the GUI's handle to its cells. A session
  // already in the slot is replaced: a warning is logged and the old session dropped (its
  // task stopped) after the registry is unlocked.
  ChartHandle add(ChartPaneId pane, ChartSlot slot, ChartSession session);

  // Drops the slot's session, stopping its task, while the registry is locked. A slot without
  // a session changes nothing and logs nothing.
  void remove(ChartPaneId pane, ChartSlot slot);

  std::size_t size() const;
  bool contains(ChartPaneId pane, ChartSlot slot) const;

 private:
  mutable std::mutex mutex_;
  std::map<ChartKey, ChartSession> sessions_;
};

// The registry operation the adapters' unsubscribe calls.
inline void shared_charts_remove(SharedCharts& registry, ChartPaneId pane, ChartSlot slot) {
  registry.remove(pane, slot);
}

}  // namespace vantrell::core::market

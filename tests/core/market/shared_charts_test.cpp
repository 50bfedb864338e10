#include "core/market/shared_charts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "base/async/task_handle.h"
#include "base/log/capture.h"

namespace vantrell::core::market {
namespace {

constexpr const char* kReplaced = "SharedCharts::add: занятый слот — заменяю прежнюю сессию";

// A stand-in for a running stream task: counts abort requests.
struct FakeTask {
  std::shared_ptr<std::atomic<int>> aborts = std::make_shared<std::atomic<int>>(0);
  void abort() { ++*aborts; }
};

struct Started {
  ChartSession session;
  std::shared_ptr<std::atomic<int>> aborts;
};

Started start_stream() {
  FakeTask task;
  auto aborts = task.aborts;
  return {ChartSession{ChartCells::create(), ChartTask(std::move(task))}, aborts};
}

const ChartPaneId kPane{1, 2, 3};

// The runtime's task handles plug in as they are.
static_assert(AbortableHandle<TaskHandle<void>>);
static_assert(AbortableHandle<TaskHandle<int>>);

TEST(SharedChartsRegistry, AddReturnsTheSessionsCells) {
  SharedCharts charts;
  auto s = start_stream();
  const ChartCells cells = s.session.cells;
  ChartHandle h = charts.add(kPane, ChartSlot::Primary, std::move(s.session));
  EXPECT_EQ(h.cells.reload, cells.reload);
  EXPECT_EQ(h.cells.updated, cells.updated);
  EXPECT_EQ(h.cells.control, cells.control);
  EXPECT_EQ(h.cells.data, cells.data);
  EXPECT_TRUE(h.cells.reload->load());
  EXPECT_FALSE(h.cells.updated->load());
  EXPECT_EQ(h.cells.control->load(), 0u);
  EXPECT_EQ(charts.size(), 1u);
  EXPECT_EQ(*s.aborts, 0);
}

TEST(SharedChartsRegistry, SecondAddForTheSlotReplacesAndStopsTheOldSession) {
  log::LogCapture logs;
  SharedCharts charts;
  auto first = start_stream();
  auto second = start_stream();
  ChartHandle old_handle = charts.add(kPane, ChartSlot::Primary, std::move(first.session));
  ChartHandle new_handle = charts.add(kPane, ChartSlot::Primary, std::move(second.session));
  EXPECT_EQ(*first.aborts, 1);
  EXPECT_EQ(*second.aborts, 0);
  EXPECT_EQ(charts.size(), 1u);
  EXPECT_NE(old_handle.cells.data, new_handle.cells.data);
  // The registry now feeds the new session only: the old handle sees no further updates.
  ChartCells live = new_handle.cells;
  live.publish(ChartSeries{});
  EXPECT_TRUE(live.with_series([](ChartSeries&) {}));
  EXPECT_FALSE(old_handle.try_take());
  EXPECT_TRUE(new_handle.try_take());

  const auto events = logs.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].level, LogLevel::Warn);
  EXPECT_EQ(events[0].target, "vantrell_core::exchanges::common::charts");
  EXPECT_EQ(events[0].message, kReplaced);
  EXPECT_EQ(events[0].field_text("slot"), "Primary");
}

TEST(SharedChartsRegistry, SlotsAndIdentifierPartsAreDistinctKeys) {
  log::LogCapture logs;
  SharedCharts charts;
  auto a = start_stream(), b = start_stream(), c = start_stream(), d = start_stream();
  charts.add(kPane, ChartSlot::Primary, std::move(a.session));
  charts.add(kPane, ChartSlot::Secondary, std::move(b.session));
  charts.add(ChartPaneId{1, 2, 4}, ChartSlot::Primary, std::move(c.session));
  charts.add(ChartPaneId{1, 3, 3}, ChartSlot::Primary, std::move(d.session));
  EXPECT_EQ(charts.size(), 4u);
  EXPECT_TRUE(logs.events().empty());
  EXPECT_EQ(*a.aborts + *b.aborts + *c.aborts + *d.aborts, 0);
}

TEST(SharedChartsRegistry, RemoveStopsExactlyThatSlotAndIsIdempotent) {
  log::LogCapture logs;
  SharedCharts charts;
  auto primary = start_stream(), secondary = start_stream();
  ChartHandle h = charts.add(kPane, ChartSlot::Primary, std::move(primary.session));
  charts.add(kPane, ChartSlot::Secondary, std::move(secondary.session));

  shared_charts_remove(charts, ChartPaneId{9, 9, 9}, ChartSlot::Primary);  // never added
  EXPECT_EQ(charts.size(), 2u);

  shared_charts_remove(charts, kPane, ChartSlot::Primary);
  EXPECT_EQ(*primary.aborts, 1);
  EXPECT_EQ(*secondary.aborts, 0);
  EXPECT_FALSE(charts.contains(kPane, ChartSlot::Primary));
  EXPECT_TRUE(charts.contains(kPane, ChartSlot::Secondary));

  shared_charts_remove(charts, kPane, ChartSlot::Primary);
  EXPECT_EQ(*primary.aborts, 1);
  EXPECT_TRUE(logs.events().empty());
  // The GUI's handle outlives the session; its cells stay valid.
  EXPECT_TRUE(h.cells.reload->load());
}

TEST(SharedChartsRegistry, DroppingTheGuiHandleDoesNotStopTheStream) {
  SharedCharts charts;
  auto s = start_stream();
  { ChartHandle h = charts.add(kPane, ChartSlot::Primary, std::move(s.session)); }
  EXPECT_EQ(*s.aborts, 0);
  EXPECT_EQ(charts.size(), 1u);
}

TEST(SharedChartsRegistry, StreamWritesRaiseTheRedrawSignal) {
  ChartCells cells = ChartCells::create();
  RedrawSignal::global().take();
  EXPECT_FALSE(cells.with_series([](ChartSeries&) {}));
  EXPECT_FALSE(RedrawSignal::global().take());  // a dropped message wakes nobody
  ChartSeries series;
  cells.publish(series);
  EXPECT_TRUE(RedrawSignal::global().take());
  EXPECT_TRUE(cells.with_series([](ChartSeries&) {}));
  EXPECT_TRUE(RedrawSignal::global().take());
}

TEST(ChartTaskHandle, AbortsOnceOnDropOrReset) {
  int calls = 0;
  {
    ChartTask t = ChartTask::from_abort([&] { ++calls; });
    ChartTask moved = std::move(t);
    EXPECT_FALSE(t.valid());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(moved.valid());
  }
  EXPECT_EQ(calls, 1);
  ChartTask t = ChartTask::from_abort([&] { ++calls; });
  t.reset();
  t.reset();
  EXPECT_EQ(calls, 2);
  ChartTask other = ChartTask::from_abort([&] { ++calls; });
  other = ChartTask();  // assigning over a task stops it
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace vantrell::core::market

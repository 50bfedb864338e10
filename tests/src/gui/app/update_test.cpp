#include "src/gui/app/update.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "base/async/runtime.h"
#include "base/log/capture.h"
#include "src/gui/app/task_async.h"
#include "src/gui/app/update_cycle.h"

namespace vantrell::gui::app {
namespace {

using namespace std::chrono_literals;

App opened_app(WindowId main = 7) {
  App app = app_new(BootState{});
  (void)update(app, MainWindowOpened{main, Size{800, 600}});
  return app;
}

template <typename Op>
bool has_op(const Task& task) {
  for (const auto& op : task.ops()) {
    if (std::holds_alternative<Op>(op)) return true;
  }
  return false;
}

TEST(AppUpdate, MainWindowOpenedRegistersTheWindow) {
  App app = app_new(BootState{});
  EXPECT_FALSE(app.main_window);
  (void)update(app, MainWindowOpened{7, Size{800, 600}});
  ASSERT_EQ(app.main_window, 7u);
  EXPECT_EQ(app.main_window_state().size, (Size{800, 600}));
}

TEST(AppUpdate, WindowEventsReachTheirWindow) {
  App app = opened_app();
  (void)update(app, WindowEvent{9, window_event::Opened{Point{10, 20}, Size{1024, 768}}});
  (void)update(app, WindowEvent{9, window_event::Resized{Size{500, 400}}});
  (void)update(app, WindowEvent{9, window_event::Moved{Point{30, 40}}});
  (void)update(app, WindowEvent{7, window_event::Maximized{}});
  EXPECT_EQ(app.windows.at(9).size, (Size{500, 400}));
  EXPECT_EQ(app.windows.at(9).position, (Point{30, 40}));
  EXPECT_FALSE(app.windows.at(9).maximized);
  EXPECT_TRUE(app.windows.at(7).maximized);
  EXPECT_EQ(app.windows.at(7).size, (Size{800, 600}));
  // An event of an unknown window changes nothing.
  (void)update(app, WindowEvent{42, window_event::Resized{Size{1, 1}}});
  EXPECT_FALSE(app.windows.contains(42));
}

TEST(AppUpdate, ClosingTheMainWindowEndsTheProgram) {
  App app = opened_app();
  (void)update(app, WindowEvent{9, window_event::Opened{}});
  Task other = update(app, WindowEvent{9, window_event::CloseRequested{}});
  EXPECT_TRUE(has_op<window_op::Close>(other));
  EXPECT_FALSE(app.exit_requested);
  (void)update(app, WindowEvent{9, window_event::Closed{}});
  EXPECT_FALSE(app.windows.contains(9));

  Task main = update(app, WindowEvent{7, window_event::CloseRequested{}});
  EXPECT_TRUE(has_op<window_op::Exit>(main));
  EXPECT_TRUE(app.exit_requested);
}

TEST(AppUpdate, ExitHooksRunOnceInOrder) {
  App app = opened_app();
  std::vector<int> order;
  app.exit_hooks.push_back([&](App&) { order.push_back(1); });
  app.exit_hooks.push_back([&](App&) { order.push_back(2); });
  app_exit(app);
  app_exit(app);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(AppUpdate, TickAndHeaderMessages) {
  App app = opened_app();
  const MonotonicInstant at = monotonic_now();
  EXPECT_TRUE(update(app, Tick{at}).empty());
  EXPECT_EQ(app.tick_count, 1u);
  // The tick reads the clock itself; the instant it carries is not used.
  ASSERT_TRUE(app.last_tick);
  EXPECT_GE(*app.last_tick, at);
  (void)update(app, Header{header::TitleBarHover{7, true}});
  EXPECT_TRUE(app.main_window_state().title_bar_hovered);
  EXPECT_TRUE(has_op<window_op::ToggleMaximize>(update(app, Header{header::ToggleMaximize{7}})));
  EXPECT_TRUE(update(app, Empty{}).empty());
  EXPECT_TRUE(update(app, Hotkeys{KeyEvent{}}).empty());
}

TEST(AppUpdate, MainWindowStateBeforeOpenPanics) {
  App app = app_new(BootState{});
  EXPECT_DEATH((void)app.main_window_state(),
               "App::main_window_state\\(\\) called before MainWindowOpened");
}

TEST(MessageLogName, NamesEachVariant) {
  EXPECT_EQ(message_log_name(Tick{}), "Tick");
  EXPECT_EQ(message_log_name(WindowEvent{}), "WindowEvent");
  EXPECT_EQ(message_log_name(Header{}), "Header");
  EXPECT_EQ(message_log_name(Hotkeys{}), "Hotkeys");
  EXPECT_EQ(message_log_name(MainWindowOpened{}), "MainWindowOpened");
  EXPECT_EQ(message_log_name(CursorMoved{}), "CursorMoved");
  EXPECT_EQ(message_log_name(Empty{}), "Empty");
}

TEST(AppUpdate, SlowUpdateIsLoggedPastFiftyMilliseconds) {
  log::LogCapture capture;
  report_update_time("Tick", 50ms);
  EXPECT_TRUE(capture.events().empty());
  report_update_time("Tick", 50ms + 1ns);
  report_update_time("WindowEvent", 1200ms);
  const auto events = capture.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].message, "Slow update");
  EXPECT_EQ(events[0].target, "vantrell::gui::app::update");
  EXPECT_EQ(events[0].field_text("took"), "50.000001ms");
  EXPECT_EQ(events[1].field_text("msg"), "WindowEvent");
  EXPECT_EQ(events[1].field_text("took"), "1.2s");
}

// ---- The update cycle: ready messages, async work, results as messages ---------------------

class UpdateCycleRun : public testing::Test {
 protected:
  Runtime runtime{RuntimeOptions{.worker_threads = 2, .blocking_threads = 2}};
};

TEST_F(UpdateCycleRun, ReadyMessagesAreAppliedInTheSameBatch) {
  App app = app_new(BootState{});
  UpdateCycle cycle(app, runtime);
  cycle.push(MainWindowOpened{3, Size{100, 100}});
  cycle.push(WindowEvent{3, window_event::CloseRequested{}});
  auto batch = cycle.run_batch();
  // The window's opening asks its one tab to restore its panes, in the same batch.
  EXPECT_EQ(batch.applied, 3u);
  ASSERT_EQ(batch.ops.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<window_op::Exit>(batch.ops[0]));
  EXPECT_FALSE(cycle.has_pending());
}

TEST_F(UpdateCycleRun, TaskResultsComeBackAsMessages) {
  App app = app_new(BootState{});
  std::atomic<int> wakes{0};
  UpdateCycle cycle(app, runtime, [&] { wakes.fetch_add(1); });

  // Work on the runtime and on the blocking pool, each yielding a message.
  Task work = perform([]() -> Awaitable<Message> {
    co_await sleep(1ms);
    co_return Message{MainWindowOpened{11, Size{640, 480}}};
  });
  work.then(perform_blocking([] { return Message{Tick{MonotonicInstant(std::chrono::seconds(5))}}; }));
  for (auto& job : work.jobs()) {
    auto handle = job(runtime, cycle.sink());
    handle.detach();
  }

  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (wakes.load() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(wakes.load(), 2);
  auto batch = cycle.run_batch();
  EXPECT_EQ(batch.applied, 3u);  // with the Restore of the main window's tab
  EXPECT_EQ(app.main_window, 11u);
  EXPECT_EQ(app.tick_count, 1u);
}

TEST_F(UpdateCycleRun, DroppingTheCycleAbortsRunningWork) {
  App app = app_new(BootState{});
  std::promise<void> started;
  auto started_future = started.get_future();
  std::atomic<bool> finished{false};
  {
    UpdateCycle cycle(app, runtime);
    Task t = perform([&]() -> Awaitable<Message> {
      started.set_value();
      co_await sleep(std::chrono::hours(1));
      finished = true;
      co_return Message{Empty{}};
    });
    for (auto& job : t.jobs()) {
      auto h = job(runtime, cycle.sink());
      ASSERT_TRUE(h.valid());
      h.detach();
    }
    ASSERT_EQ(started_future.wait_for(10s), std::future_status::ready);
  }
  EXPECT_FALSE(finished.load());
}

}  // namespace
}  // namespace vantrell::gui::app

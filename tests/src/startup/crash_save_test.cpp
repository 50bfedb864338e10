// A change marked for saving reaches its file through the tick, not only at exit: a program
// killed (SIGKILL, no exit hooks) after the save interval finds the change at the next start.
//
// The killed program is this test binary run again in child mode: it starts as the terminal
// does (the stores loaded into the boot state, the App on the global runtime), resizes its
// main window, says so on a pipe and then only ticks, until the parent kills it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/async/runtime.h"
#include "core/storage/startup/ui_state.h"
#include "src/gui/app/update_cycle.h"
#include "src/startup/startup.h"
#include "tests/src/startup/support.h"

namespace vantrell::startup {
namespace {

using namespace std::chrono_literals;

constexpr const char* kChildFdVariable = "VANTRELL_CRASH_TEST_FD";
constexpr gui::Size kResized{1234, 777};

TEST(CrashSaveChild, ResizesThenTicksUntilKilled) {
  const char* fd_text = ::getenv(kChildFdVariable);
  if (fd_text == nullptr) GTEST_SKIP() << "run by CrashSave.ChangeSurvivesSigkill";
  const int fd = std::atoi(fd_text);

  Runtime& runtime = Runtime::start_global();
  gui::app::App app = gui::app::app_new(load_boot_state());
  gui::app::UpdateCycle cycle(app, runtime);
  cycle.push(gui::app::MainWindowOpened{1, gui::Size{1600, 900}});
  cycle.push(gui::app::WindowEvent{1, gui::app::window_event::Resized{kResized}});
  (void)cycle.run_batch();
  ASSERT_EQ(::write(fd, "R", 1), 1);
  while (true) {
    std::this_thread::sleep_for(50ms);
    cycle.collect_results();
    cycle.push(gui::app::Tick{monotonic_now()});
    (void)cycle.run_batch();
  }
}

class CrashSave : public startup_test::TempFolder {};

TEST_F(CrashSave, ChangeSurvivesSigkill) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    ::setenv(kChildFdVariable, std::to_string(pipe_fds[1]).c_str(), 1);
    const char* argv[] = {"/proc/self/exe", "--gtest_filter=CrashSaveChild.ResizesThenTicksUntilKilled",
                          nullptr};
    ::execv(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  char ready = 0;
  const ssize_t got = ::read(pipe_fds[0], &ready, 1);
  ::close(pipe_fds[0]);
  if (got != 1) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    FAIL() << "the child never reported its change";
  }
  // The debounce is half a second; a tick every 50 ms writes it well within this wait.
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  // The next start.
  const core::storage::startup::LoadedUiState state = core::storage::startup::load_ui_state();
  EXPECT_EQ(state.main_size, (core::storage::layout::tree::Size{kResized.width, kResized.height}));
}

}  // namespace
}  // namespace vantrell::startup

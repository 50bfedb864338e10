// The steps that change the process (logging, limits, the paths registered once, the panic
// hook) run in a child process each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/log/log.h"
#include "platform/paths/process_paths.h"
#include "src/startup/startup.h"
#include "tests/src/startup/support.h"

namespace vantrell::startup {
namespace {

using startup_test::names_starting;
using startup_test::read_text;
using startup_test::write_text;
namespace fs = std::filesystem;

// The readable log of the data folder (one file per day).
std::string readable_log(const fs::path& data) {
  std::string text;
  for (const auto& name : names_starting(data / "logs", "vantrell-readable")) {
    text += read_text(data / "logs" / name);
  }
  return text;
}

[[noreturn]] void child_fails(const std::string& why) {
  std::fprintf(stderr, "child check failed: %s\n", why.c_str());
  std::fflush(stderr);
  ::_exit(2);
}

// An exception that escapes a thread's function ends in std::terminate.
void throw_out_of_a_thread() {
  std::thread([] { throw std::runtime_error("boom"); }).join();
}

void check_process_steps(const fs::path& data) {
  std::vector<std::string> steps;
  {
    ProcessSetup setup = prepare_process([&](std::string_view s) { steps.emplace_back(s); });
  }  // dropping the guard writes the log files out
  const std::vector<std::string> expected = {
      "disk_image_guard", "legacy_migration",       "logging",    "start_line", "migration_outcome",
      "open_files_limit", "telemetry_pending_path", "panic_hook", "native_dir"};
  if (steps != expected) child_fails("step order");
  if (platform::paths::telemetry_pending_path() != data / "data" / "telemetry_pending.msgpack") {
    child_fails("telemetry path");
  }
  if (platform::paths::native_dir() != data / "native") child_fails("native dir");
  std::string log = readable_log(data);
  auto start = log.find("Starting Vantrell 0.104.66 application.");
  auto moved = log.find("Migrated user data from legacy Tessivar directory");
  if (start == std::string::npos || moved == std::string::npos || moved < start) {
    child_fails("log lines: " + log);
  }
  std::fprintf(stderr, "startup steps ok\n");
  std::fflush(stderr);
  ::_exit(0);
}

using StartupDeathTest = startup_test::TempFolder;

TEST_F(StartupDeathTest, ProcessStepsRunInOrderAndLogTheMigrationAfterTheStartLine) {
  write_text(root_ / "Tessivar" / "config" / "general.yaml", "general: {}\n");
  EXPECT_EXIT(check_process_steps(data_), ::testing::ExitedWithCode(0), "startup steps ok");
  // The move happened before logging started: the logs are in the moved folder.
  EXPECT_FALSE(fs::exists(root_ / "Tessivar"));
  EXPECT_EQ(read_text(data_ / "config" / "general.yaml"), "general: {}\n");
}

TEST_F(StartupDeathTest, EscapedExceptionGoesThroughThePanicHook) {
  EXPECT_EXIT(
      {
        ProcessSetup setup = prepare_process();
        throw_out_of_a_thread();
      },
      ::testing::ExitedWithCode(1), "uncaught exception: boom");
  std::string log = readable_log(data_);
  EXPECT_THAT(log, ::testing::HasSubstr("Application panicked"));
  EXPECT_THAT(log, ::testing::HasSubstr("uncaught exception: boom"));
}

TEST_F(StartupDeathTest, PanicAfterTheHookExitsWithStatusOne) {
  EXPECT_EXIT(
      {
        ProcessSetup setup = prepare_process();
        panic("broken invariant");
      },
      ::testing::ExitedWithCode(1), "broken invariant");
  EXPECT_THAT(readable_log(data_), ::testing::HasSubstr("Application panicked"));
}

TEST_F(StartupDeathTest, LoggingThatCannotStartAborts) {
  write_text(data_, "a file where the data folder should be");
  EXPECT_EXIT({ ProcessSetup setup = prepare_process(); }, ::testing::KilledBySignal(SIGABRT),
              "log initialization failed");
}

TEST(TerminateMessage, NamesTheException) {
  EXPECT_EQ(terminate_message(), "terminate called without an active exception");
  try {
    throw std::runtime_error("boom");
  } catch (...) {
    EXPECT_EQ(terminate_message(), "uncaught exception: boom");
  }
  try {
    throw 7;
  } catch (...) {
    EXPECT_EQ(terminate_message(), "uncaught exception of unknown type");
  }
}

}  // namespace
}  // namespace vantrell::startup

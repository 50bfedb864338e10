#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/log/layers.h"
#include "base/log/log.h"
#include "base/log/telemetry_capture.h"
#include "src/log/logging.h"
#include "src/log/panic_hook.h"

namespace vantrell::log {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

system_clock::time_point at(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
  return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() / ("vantrell-logging-test-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void set_modified(const fs::path& p, system_clock::time_point modified) {
  auto ns = duration_cast<nanoseconds>(modified.time_since_epoch()).count();
  struct timespec times[2]{};
  times[0].tv_sec = times[1].tv_sec = ns / 1'000'000'000;
  times[0].tv_nsec = times[1].tv_nsec = ns % 1'000'000'000;
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

void touch(const fs::path& p, system_clock::time_point modified) {
  std::ofstream(p) << "x\n";
  set_modified(p, modified);
}

struct EnvCase {
  const char* env;
  const char* target;
  LogLevel level;
  bool admitted;
};

TEST(LoggingFilter, EnvironmentAndDefaultDirectives) {
  const EnvCase cases[] = {
      // Unset: our own module and the listed modules at info; libraries dropped.
      {"", "vantrell", LogLevel::Info, true},
      {"", "vantrell::gui::app", LogLevel::Debug, false},
      {"", "okx::ws", LogLevel::Info, true},
      {"", "vantrell_core::order_book", LogLevel::Info, true},
      {"", "screener::link", LogLevel::Info, true},
      {"", "hyper::client", LogLevel::Error, false},
      // A bare level: everything outside the list at that level; the list stays at info.
      {"debug", "vantrell", LogLevel::Debug, true},
      {"debug", "hyper::client", LogLevel::Debug, true},
      {"debug", "okx", LogLevel::Debug, false},
      // The default replaces okx=debug, and the fallback is not added.
      {"okx=debug", "okx", LogLevel::Debug, false},
      {"okx=debug", "vantrell", LogLevel::Error, false},
      // A longer target wins over vantrell_core=info.
      {"vantrell_core::order_book=debug", "vantrell_core::order_book", LogLevel::Debug, true},
      {"vantrell_core::order_book=debug", "vantrell_core::stream", LogLevel::Debug, false},
      // Nothing parses: the same as unset.
      {"okx=loud", "vantrell", LogLevel::Info, true},
      {"okx=loud", "okx", LogLevel::Debug, false},
      // A target alone is replaced by the default, and the fallback is not added.
      {"mexc", "mexc", LogLevel::Debug, false},
      {"mexc", "mexc", LogLevel::Info, true},
      {"mexc", "vantrell", LogLevel::Error, false},
  };
  for (const auto& c : cases) {
    auto filter = build_global_filter(c.env, {});
    EXPECT_EQ(filter.admits(c.level, c.target, nullptr), c.admitted)
        << "'" << c.env << "' / " << c.target << " / " << level_name(c.level);
  }
  auto unset = build_global_filter("", {});
  EXPECT_EQ(unset.directives().size(), 31u);
  std::vector<std::string> notes;
  build_global_filter(
      "okx=loud", [&](auto piece, auto why) { notes.push_back(filter_parse_note(piece, why)); });
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0].starts_with("ignoring `okx=loud`: ")) << notes[0];
}

TEST(LoggingPrune, DeletesRegularFilesOlderThanSevenDays) {
  TempFolder dir;
  auto now = at(2025, 1, 15, 12);
  touch(dir.path() / "vantrell.2025-01-08.log", now - seconds(604'800));
  touch(dir.path() / "vantrell.2025-01-07.log", now - seconds(604'801));
  touch(dir.path() / "notes.txt", now - days(30));
  fs::create_directory(dir.path() / "old-folder");
  set_modified(dir.path() / "old-folder", now - days(30));
  ASSERT_TRUE(prune_old_logs(dir.path(), now).has_value());
  EXPECT_TRUE(fs::exists(dir.path() / "vantrell.2025-01-08.log"));
  EXPECT_FALSE(fs::exists(dir.path() / "vantrell.2025-01-07.log"));
  EXPECT_FALSE(fs::exists(dir.path() / "notes.txt"));
  EXPECT_TRUE(fs::exists(dir.path() / "old-folder"));
  // A missing folder is skipped.
  EXPECT_TRUE(prune_old_logs(dir.path() / "missing", now).has_value());
}

TEST(LoggingSetup, WritesBothDailyFilesAndWarningsToTheConsole) {
  TempFolder dir;
  auto wall = at(2025, 1, 15, 8, 3, 7) + microseconds(42311);
  std::vector<std::string> console, notes;
  LoggingOptions options;
  options.log_folder = dir.path() / "data" / "logs";
  options.directives = "okx=loud";
  options.ansi = false;
  options.clock.wall = [&] { return wall; };
  options.console = [&](std::string_view line) { console.emplace_back(line); };
  options.notes = [&](std::string_view note) { notes.emplace_back(note); };
  auto setup = build_logging(options);
  ASSERT_TRUE(setup.has_value()) << setup->subscriber.get();
  {
    ScopedSubscriber scoped(setup->subscriber);
    VLOG_INFO("vantrell", "Starting {} {} application.", "Vantrell", "0.104.66");
    VLOG_WARN("vantrell::gui", "Ошибка сохранения", kv("error", "disk full"));
    VLOG_WARN("okx::ws", "Reconnecting", kv("attempt", 2));
    VLOG_DEBUG("vantrell", "not admitted");
  }
  ASSERT_TRUE(setup->json->flush());
  ASSERT_TRUE(setup->readable->flush());

  const std::string ts = "2025-01-15T08:03:07.042311Z";
  EXPECT_EQ(read(options.log_folder / "vantrell-readable.2025-01-15.log"),
            ts + "  INFO Starting Vantrell 0.104.66 application.\n" + ts +
                "  WARN Ошибка сохранения error=\"disk full\"\n" + ts +
                "  WARN Reconnecting attempt=2\n");
  std::string json = read(options.log_folder / "vantrell.2025-01-15.log");
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 3);
  EXPECT_TRUE(json.starts_with("{\"timestamp\":\"" + ts +
                               "\",\"level\":\"INFO\",\"fields\":{\"message\":\"Starting Vantrell "
                               "0.104.66 application.\"},\"filename\":\"tests/src/log/"
                               "logging_test.cpp\",\"line_number\":"))
      << json;
  // The console shows warnings of our own modules only.
  EXPECT_EQ(console,
            std::vector<std::string>{ts + "  WARN Ошибка сохранения error=\"disk full\"\n"});
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0].starts_with("ignoring `okx=loud`"));
}

TEST(LoggingSetup, FailsWhenTheFolderCannotBeCreated) {
  TempFolder dir;
  std::ofstream(dir.path() / "file") << "x";
  LoggingOptions options;
  options.log_folder = dir.path() / "file" / "logs";
  options.directives = "";
  auto setup = build_logging(options);
  ASSERT_FALSE(setup.has_value());
  EXPECT_TRUE(setup.error().to_string().starts_with("failed to create log folder "))
      << setup.error().message;
}

struct FakeTelemetry : TelemetryCapture {
  bool enabled = true;
  std::vector<std::string> messages;
  bool reporting_enabled() const override { return enabled; }
  void capture(TelemetryEvent event) override { messages.push_back(event.message); }
};

TEST(LoggingTelemetryCapture, WarningsAndErrorsOutsideTelemetry) {
  auto subscriber = std::make_shared<Subscriber>(EnvFilter::parse("trace"));
  subscriber->add_layer(std::make_unique<TelemetryCaptureLayer>());
  auto fake = std::make_shared<FakeTelemetry>();
  set_telemetry_capture(fake);
  {
    ScopedSubscriber scoped(subscriber);
    VLOG_INFO("vantrell", "info");
    VLOG_WARN("okx::ws", "warn");
    VLOG_ERROR("vantrell", "error");
    VLOG_WARN("telemetry::sender", "own warning");
    fake->enabled = false;
    VLOG_ERROR("vantrell", "reporting off");
    fake->enabled = true;
    EXPECT_EXIT(
        {
          set_panic_hook([&](const PanicInfo&) {
            VLOG_ERROR("vantrell", "after panic");
            std::_Exit(fake->messages.size() == 2 ? 0 : 1);
          });
          vantrell::panic("stop");
        },
        ::testing::ExitedWithCode(0), "");
  }
  set_telemetry_capture(nullptr);
  EXPECT_EQ(fake->messages, (std::vector<std::string>{"warn", "error"}));
}

TEST(LoggingPanicHook, BacktraceFollowsTheSwitch) {
  ::unsetenv("VANTRELL_BACKTRACE");
  EXPECT_EQ(backtrace_text(), "disabled backtrace");
  ::setenv("VANTRELL_BACKTRACE", "1", 1);
  EXPECT_NE(backtrace_text(), "disabled backtrace");
  ::unsetenv("VANTRELL_BACKTRACE");
}

TEST(LoggingPanicHook, LogsRunsThePreviousHookAndExitsWithOne) {
  TempFolder dir;
  LoggingOptions options;
  options.log_folder = dir.path();
  options.directives = "";
  options.console = [](std::string_view) {};
  EXPECT_EXIT(
      {
        auto setup = build_logging(options);
        if (!setup || !install_global_subscriber(setup->subscriber)) std::_Exit(3);
        install_panic_hook();
        vantrell::panic("state broken");
      },
      ::testing::ExitedWithCode(1), "panicked at .*logging_test.cpp:[0-9]+:[0-9]+:\nstate broken");
  std::string readable;
  for (auto& e : fs::directory_iterator(dir.path())) {
    if (e.path().filename().string().starts_with("vantrell-readable.")) readable = read(e.path());
  }
  EXPECT_NE(readable.find("ERROR Application panicked panic_info=panicked at /"), std::string::npos)
      << readable;
  EXPECT_NE(readable.find(":\nstate broken backtrace=disabled backtrace\n"), std::string::npos)
      << readable;
}

}  // namespace
}  // namespace vantrell::log

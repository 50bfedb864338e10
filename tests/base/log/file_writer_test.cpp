#include <gtest/gtest.h>

#include <fmt/format.h>
#include <atomic>
#include <filesystem>

#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "base/log/file_writer.h"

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
    path_ = fs::temp_directory_path() /
            ("vantrell-log-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  void touch(const std::string& name) const { std::ofstream(path_ / name) << "old\n"; }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  static std::atomic<int>& counter() {
    static std::atomic<int> c{0};
    return c;
  }
  fs::path path_;
};

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A clock the test moves; shared with the writer thread.
struct TestClock {
  std::mutex mutex;
  system_clock::time_point now;
  void set(system_clock::time_point t) {
    std::lock_guard lock(mutex);
    now = t;
  }
  std::function<system_clock::time_point()> fn() {
    return [this] {
      std::lock_guard lock(mutex);
      return now;
    };
  }
};

RollingFileOptions options_for(const TempFolder& dir, std::string prefix, TestClock& clock) {
  RollingFileOptions o;
  o.folder = dir.path();
  o.prefix = std::move(prefix);
  o.now = clock.fn();
  o.creation_time = [](const fs::path&) { return std::nullopt; };  // date from the name
  return o;
}

TEST(LogFileWriter, FileNames) {
  EXPECT_EQ(log_file_name("vantrell", "log", at(2025, 1, 15, 8)), "vantrell.2025-01-15.log");
  EXPECT_EQ(log_file_name("vantrell-readable", "log", at(2025, 1, 15)),
            "vantrell-readable.2025-01-15.log");
}

TEST(LogFileWriter, AppendsAndRollsAtUtcMidnight) {
  TempFolder dir;
  TestClock clock;
  clock.set(at(2025, 1, 15, 23, 59, 59));
  dir.touch("vantrell.2025-01-15.log");  // a restart on the same day continues the file
  auto writer = RollingFileWriter::open(options_for(dir, "vantrell", clock));
  ASSERT_TRUE(writer.has_value()) << writer.error();
  (*writer)->start();
  (*writer)->push("before midnight\n");
  ASSERT_TRUE((*writer)->flush());
  clock.set(at(2025, 1, 16, 0, 0, 0));
  (*writer)->push("after midnight\n");
  ASSERT_TRUE((*writer)->flush());
  EXPECT_EQ(read(dir.path() / "vantrell.2025-01-15.log"), "old\nbefore midnight\n");
  EXPECT_EQ(read(dir.path() / "vantrell.2025-01-16.log"), "after midnight\n");
  EXPECT_EQ((*writer)->current_path(), dir.path() / "vantrell.2025-01-16.log");
}

TEST(LogFileWriter, FullQueueDropsInsteadOfWaiting) {
  TempFolder dir;
  TestClock clock;
  clock.set(at(2025, 1, 15, 12));
  auto writer = RollingFileWriter::open(options_for(dir, "vantrell", clock));
  ASSERT_TRUE(writer.has_value());
  auto& w = **writer;
  // The thread is not started yet, so nothing drains the queue.
  for (int i = 0; i < 128'000; ++i) ASSERT_TRUE(w.push(std::to_string(i) + "\n"));
  EXPECT_FALSE(w.push("dropped 1\n"));
  EXPECT_FALSE(w.push("dropped 2\n"));
  EXPECT_EQ(w.lost(), 2u);
  EXPECT_EQ(w.queued(), 128'000u);
  w.start();
  ASSERT_TRUE(w.flush(seconds(30)));
  std::string text = read(dir.path() / "vantrell.2025-01-15.log");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 128'000);
  EXPECT_TRUE(text.starts_with("0\n1\n"));
  EXPECT_TRUE(text.ends_with("127999\n"));
  EXPECT_TRUE(w.push("after\n"));
}

TEST(LogFileWriter, ManyProducersKeepEachThreadsOrder) {
  TempFolder dir;
  TestClock clock;
  clock.set(at(2025, 1, 15, 12));
  auto writer = RollingFileWriter::open(options_for(dir, "vantrell", clock));
  ASSERT_TRUE(writer.has_value());
  (*writer)->start();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) (*writer)->push(fmt::format("{} {}\n", t, i));
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_TRUE((*writer)->flush());
  std::istringstream in(read(dir.path() / "vantrell.2025-01-15.log"));
  std::vector<int> next(4, 0);
  int t = 0, i = 0, lines = 0;
  while (in >> t >> i) {
    ASSERT_EQ(i, next[t]++);
    ++lines;
  }
  EXPECT_EQ(lines, 8000);
  EXPECT_EQ((*writer)->lost(), 0u);
}

TEST(LogFileWriter, PruneKeepsSixOfItsOwnFilesBeforeOpening) {
  TempFolder dir;
  TestClock clock;
  clock.set(at(2025, 1, 20, 9));
  for (int d = 10; d <= 19; ++d) {
    dir.touch(fmt::format("vantrell.2025-01-{:02}.log", d));
    dir.touch(fmt::format("vantrell-readable.2025-01-{:02}.log", d));
  }
  dir.touch("vantrell.not-a-date.log");
  dir.touch("other.2025-01-01.log");
  fs::create_directory(dir.path() / "vantrell.2025-01-01.log");  // folders are not counted

  auto json = RollingFileWriter::open(options_for(dir, "vantrell", clock));
  ASSERT_TRUE(json.has_value());
  auto readable = RollingFileWriter::open(options_for(dir, "vantrell-readable", clock));
  ASSERT_TRUE(readable.has_value());

  std::vector<std::string> expected = {"other.2025-01-01.log",
                                       "vantrell-readable.2025-01-14.log",
                                       "vantrell-readable.2025-01-15.log",
                                       "vantrell-readable.2025-01-16.log",
                                       "vantrell-readable.2025-01-17.log",
                                       "vantrell-readable.2025-01-18.log",
                                       "vantrell-readable.2025-01-19.log",
                                       "vantrell-readable.2025-01-20.log",
                                       "vantrell.2025-01-01.log",
                                       "vantrell.2025-01-14.log",
                                       "vantrell.2025-01-15.log",
                                       "vantrell.2025-01-16.log",
                                       "vantrell.2025-01-17.log",
                                       "vantrell.2025-01-18.log",
                                       "vantrell.2025-01-19.log",
                                       "vantrell.2025-01-20.log",
                                       "vantrell.not-a-date.log"};
  EXPECT_EQ(dir.names(), expected);
}

TEST(LogFileWriter, PruneByCreationTimeCountsBothKinds) {
  TempFolder dir;
  TestClock clock;
  clock.set(at(2025, 1, 20, 9));
  for (int d = 11; d <= 15; ++d) {
    dir.touch(fmt::format("vantrell.2025-01-{:02}.log", d));
    dir.touch(fmt::format("vantrell-readable.2025-01-{:02}.log", d));
  }
  auto options = options_for(dir, "vantrell", clock);
  // Creation time follows the date in the name, for both kinds.
  options.creation_time = [](const fs::path& p) -> std::optional<system_clock::time_point> {
    auto name = p.filename().string();
    int d = std::stoi(name.substr(name.size() - 6, 2));
    return at(2025, 1, d) + (name.find("readable") != std::string::npos ? seconds(1) : seconds(0));
  };
  auto json = RollingFileWriter::open(options);
  ASSERT_TRUE(json.has_value());
  std::vector<std::string> expected = {
      "vantrell-readable.2025-01-13.log", "vantrell-readable.2025-01-14.log",
      "vantrell-readable.2025-01-15.log", "vantrell.2025-01-13.log",
      "vantrell.2025-01-14.log",          "vantrell.2025-01-15.log",
      "vantrell.2025-01-20.log"};
  EXPECT_EQ(dir.names(), expected);
}

TEST(LogFileWriter, OpenFailsWhenTheFileCannotBeCreated) {
  TempFolder dir;
  TestClock clock;
  clock.set(at(2025, 1, 15));
  auto options = options_for(dir, "vantrell", clock);
  options.folder = dir.path() / "missing";
  std::vector<std::string> notes;
  options.report = [&](std::string_view n) { notes.emplace_back(n); };
  auto writer = RollingFileWriter::open(options);
  ASSERT_FALSE(writer.has_value());
  EXPECT_TRUE(writer.error().starts_with("failed to open log file ")) << writer.error();
  EXPECT_EQ(notes.size(), 1u);  // the listing failure of the pruning
}

}  // namespace
}  // namespace vantrell::log

#pragma once
// A daily log file written by a thread of its own. Lines are put into a bounded queue by the
// emitting threads, which never wait: when the queue is full the line is dropped and counted.
// The file of the current UTC date is named <prefix>.<yyyy-mm-dd>.<suffix>; at UTC midnight
// the writer prunes the folder to its file limit and switches to the new date's file.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace vantrell::log {

using FileTimeSource = std::function<std::optional<std::chrono::system_clock::time_point>(
    const std::filesystem::path&)>;

struct RollingFileOptions {
  std::filesystem::path folder;
  std::string prefix;
  std::string suffix = "log";
  std::size_t max_files = 7;
  std::size_t queue_capacity = 128'000;
  // Wall clock; empty means the system clock.
  std::function<std::chrono::system_clock::time_point()> now;
  // Creation time of a file; empty means the file system's birth time where it records one.
  FileTimeSource creation_time;
  // Notes about the writer's own failures; empty means standard error.
  std::function<void(std::string_view)> report;
};

// "vantrell.2025-01-15.log".
std::string log_file_name(std::string_view prefix, std::string_view suffix,
                          std::chrono::system_clock::time_point day);

// The birth time of a file where the file system records one.
std::optional<std::chrono::system_clock::time_point> file_creation_time(
    const std::filesystem::path& path);

// Keeps at most max_files - 1 of the writer's files (regular files whose names begin with the
// prefix and end with the suffix), deleting the oldest by creation time; a file whose creation
// time is unknown is dated by the date in its name and left out when that is not a date.
void prune_to_file_limit(const RollingFileOptions& options);

class RollingFileWriter {
 public:
  // Prunes the folder to the file limit and opens today's file for appending.
  static std::expected<std::shared_ptr<RollingFileWriter>, std::string> open(
      RollingFileOptions options);

  ~RollingFileWriter();
  RollingFileWriter(const RollingFileWriter&) = delete;
  RollingFileWriter& operator=(const RollingFileWriter&) = delete;

  // Starts the writer thread; lines queued before are written then.
  void start();

  // Queues a line (with its line break); false when the queue was full and the line dropped.
  bool push(std::string line);

  std::uint64_t lost() const;
  std::size_t queued() const;
  std::filesystem::path current_path() const;

  // Waits until every line queued so far is written; false on timeout or when not started.
  bool flush(std::chrono::milliseconds timeout = std::chrono::seconds(5));

 private:
  explicit RollingFileWriter(RollingFileOptions options);
  std::chrono::system_clock::time_point now() const;
  void report(std::string_view note) const;
  void run();
  void write_line(const std::string& line);

  RollingFileOptions options_;

  // Touched by the writer thread only (and by open() before it starts).
  std::FILE* file_ = nullptr;
  std::chrono::system_clock::time_point next_roll_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_cv_;
  std::deque<std::string> queue_;
  std::filesystem::path path_;
  std::uint64_t accepted_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t lost_ = 0;
  bool stop_ = false;
  bool started_ = false;
  std::thread thread_;
};

}  // namespace vantrell::log

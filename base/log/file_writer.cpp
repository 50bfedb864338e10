#include "base/log/file_writer.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/log/format.h"

namespace vantrell::log {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

std::optional<system_clock::time_point> parse_name_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  std::size_t starts[3] = {0, 5, 8}, lens[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (std::size_t k = 0; k < lens[i]; ++k) {
      char c = text[starts[i] + k];
      if (c < '0' || c > '9') return std::nullopt;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  year_month_day ymd{year{parts[0]}, month{static_cast<unsigned>(parts[1])},
                     day{static_cast<unsigned>(parts[2])}};
  if (!ymd.ok()) return std::nullopt;
  return sys_days{ymd};
}

}  // namespace

std::string log_file_name(std::string_view prefix, std::string_view suffix,
                          system_clock::time_point day) {
  return fmt::format("{}.{}.{}", prefix, format_date(day), suffix);
}

std::optional<system_clock::time_point> file_creation_time(const fs::path& path) {
  struct statx st {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0) {
    return std::nullopt;
  }
  if ((st.stx_mask & STATX_BTIME) == 0) return std::nullopt;
  return system_clock::time_point{duration_cast<system_clock::duration>(
      seconds{st.stx_btime.tv_sec} + nanoseconds{st.stx_btime.tv_nsec})};
}

void prune_to_file_limit(const RollingFileOptions& options) {
  auto report = [&](std::string_view note) {
    if (options.report) {
      options.report(note);
    } else {
      fmt::print(stderr, "{}\n", note);
    }
  };
  std::error_code ec;
  fs::directory_iterator it(options.folder, ec);
  if (ec) {
    report(fmt::format("failed to read log folder {}: {}", options.folder.string(), ec.message()));
    return;
  }
  struct Candidate {
    system_clock::time_point time;
    fs::path path;
  };
  std::vector<Candidate> files;
  const std::string dated_prefix = options.prefix + ".";
  const std::string dated_suffix = "." + options.suffix;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      report(
          fmt::format("failed to read log folder {}: {}", options.folder.string(), ec.message()));
      return;
    }
    std::error_code sec;
    if (it->symlink_status(sec).type() != fs::file_type::regular) continue;
    std::string name = it->path().filename().string();
    if (!name.starts_with(options.prefix) || !name.ends_with(options.suffix)) continue;
    std::optional<system_clock::time_point> time =
        options.creation_time ? options.creation_time(it->path()) : file_creation_time(it->path());
    if (!time && name.starts_with(dated_prefix) && name.ends_with(dated_suffix) &&
        name.size() >= dated_prefix.size() + dated_suffix.size()) {
      time = parse_name_date(std::string_view(name).substr(
          dated_prefix.size(), name.size() - dated_prefix.size() - dated_suffix.size()));
    }
    if (!time) continue;
    files.push_back({*time, it->path()});
  }
  if (options.max_files == 0 || files.size() < options.max_files) return;
  std::sort(files.begin(), files.end(), [](const Candidate& a, const Candidate& b) {
    return a.time != b.time ? a.time < b.time : a.path < b.path;
  });
  std::size_t excess = files.size() - (options.max_files - 1);
  for (std::size_t i = 0; i < excess; ++i) {
    std::error_code rec;
    if (!fs::remove(files[i].path, rec) && rec) {
      report(fmt::format("failed to delete old log file {}: {}", files[i].path.string(),
                         rec.message()));
    }
  }
}

RollingFileWriter::RollingFileWriter(RollingFileOptions options) : options_(std::move(options)) {}

std::expected<std::shared_ptr<RollingFileWriter>, std::string> RollingFileWriter::open(
    RollingFileOptions options) {
  std::shared_ptr<RollingFileWriter> writer(new RollingFileWriter(std::move(options)));
  prune_to_file_limit(writer->options_);
  auto now = writer->now();
  fs::path path = writer->options_.folder /
                  log_file_name(writer->options_.prefix, writer->options_.suffix, now);
  writer->file_ = std::fopen(path.c_str(), "abe");
  if (writer->file_ == nullptr) {
    return std::unexpected(
        fmt::format("failed to open log file {}: {}", path.string(), std::strerror(errno)));
  }
  writer->path_ = path;
  writer->next_roll_ = floor<days>(now) + days{1};
  return writer;
}

RollingFileWriter::~RollingFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (file_ != nullptr) std::fclose(file_);
}

system_clock::time_point RollingFileWriter::now() const {
  return options_.now ? options_.now() : system_clock::now();
}

void RollingFileWriter::report(std::string_view note) const {
  if (options_.report) {
    options_.report(note);
  } else {
    fmt::print(stderr, "{}\n", note);
  }
}

void RollingFileWriter::start() {
  std::lock_guard lock(mutex_);
  if (started_) return;
  started_ = true;
  thread_ = std::thread([this] { run(); });
}

bool RollingFileWriter::push(std::string line) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= options_.queue_capacity) {
      ++lost_;
      return false;
    }
    queue_.push_back(std::move(line));
    ++accepted_;
  }
  wake_.notify_one();
  return true;
}

std::uint64_t RollingFileWriter::lost() const {
  std::lock_guard lock(mutex_);
  return lost_;
}

std::size_t RollingFileWriter::queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

fs::path RollingFileWriter::current_path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

bool RollingFileWriter::flush(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!started_) return queue_.empty();
  std::uint64_t target = accepted_;
  return written_cv_.wait_for(lock, timeout, [&] { return written_ >= target; });
}

void RollingFileWriter::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and everything is written
    std::deque<std::string> batch;
    batch.swap(queue_);
    lock.unlock();
    for (const auto& line : batch) write_line(line);
    if (file_ != nullptr) std::fflush(file_);
    lock.lock();
    written_ += batch.size();
    written_cv_.notify_all();
  }
}

void RollingFileWriter::write_line(const std::string& line) {
  auto now = this->now();
  if (now >= next_roll_) {
    next_roll_ = floor<days>(now) + days{1};
    prune_to_file_limit(options_);
    fs::path path = options_.folder / log_file_name(options_.prefix, options_.suffix, now);
    std::FILE* next = std::fopen(path.c_str(), "abe");
    if (next == nullptr) {
      report(fmt::format("failed to create log file {}: {}", path.string(), std::strerror(errno)));
    } else {
      if (file_ != nullptr) std::fclose(file_);
      file_ = next;
      std::lock_guard lock(mutex_);
      path_ = path;
    }
  }
  if (file_ != nullptr) std::fwrite(line.data(), 1, line.size(), file_);
}

}  // namespace vantrell::log

#pragma once
// The logging set-up of the start-up: the daily JSON-lines and readable files in the `logs`
// folder of the data folder, standard error for warnings and errors of our own modules, and
// the telemetry capture, behind one global filter.
#include <array>
#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/log/file_writer.h"
#include "base/log/filter.h"
#include "base/log/subscriber.h"

namespace vantrell::log {

// The environment variable whose directives override the default levels.
inline constexpr const char* kLogFilterVariable = "VANTRELL_LOG";
// Used only when the environment gives no directive.
inline constexpr std::string_view kFallbackDirective = "vantrell=info";
inline constexpr std::string_view kConsoleDirectives = "vantrell=warn,vantrell_core=warn";
inline constexpr std::string_view kJsonLogPrefix = "vantrell";
inline constexpr std::string_view kReadableLogPrefix = "vantrell-readable";
inline constexpr std::string_view kLogSuffix = "log";
inline constexpr std::size_t kMaxLogFiles = 7;
inline constexpr std::chrono::seconds kLogMaxAge{604'800};

// The modules that log at info by default; each replaces a directive of the same target.
inline constexpr std::array<std::string_view, 30> kDefaultModuleTargets = {
    "alor",          "aster",     "binance", "bingx",       "bitget",         "bitrue",
    "bitunix",       "blofin",    "bybit",   "coinex",      "ctrader",        "edgex",
    "exchange_core", "gate",      "hotcoin", "hyperliquid", "kucoin",         "lighter",
    "mexc",          "okx",       "phemex",  "polymarket",  "toobit",         "xt",
    "vantrell_core", "telemetry", "updater", "screener",    "screener::link", "panes::link"};

struct LogInitError {
  std::string message;
  std::string to_string() const { return message; }
};

// The global filter from the environment's directive text: those directives (or the fallback
// when none parses), then the default module directives.
EnvFilter build_global_filter(std::string_view directives, const EnvFilter::ErrorSink& on_error);
EnvFilter build_console_filter(const EnvFilter::ErrorSink& on_error);

// Deletes the regular files of the folder last modified before now minus seven days. A missing
// folder is skipped; a folder that cannot be listed, or an entry that cannot be read, fails.
std::expected<void, LogInitError> prune_old_logs(const std::filesystem::path& folder,
                                                 std::chrono::system_clock::time_point now);

struct LoggingOptions {
  std::filesystem::path log_folder;
  // The directive text; absent means the environment variable.
  std::optional<std::string> directives;
  // Colour codes on the console; absent means on unless NO_COLOR is set and not empty.
  std::optional<bool> ansi;
  LogClock clock;
  // File creation times for the writers' file limit (tests); empty means the file system's.
  FileTimeSource creation_time;
  // Console lines; empty means standard error.
  std::function<void(std::string_view)> console;
  // Notes about skipped directives and the writers' own failures; empty means standard error.
  std::function<void(std::string_view)> notes;
};

// Everything of a set-up, not yet installed.
struct LoggingSetup {
  std::shared_ptr<Subscriber> subscriber;
  std::shared_ptr<RollingFileWriter> json;
  std::shared_ptr<RollingFileWriter> readable;
};

// Prunes and creates the log folder, builds the filters and outputs and starts the two writer
// threads.
std::expected<LoggingSetup, LogInitError> build_logging(const LoggingOptions& options);

// Held by the start-up for the life of the process; flushes both log files when dropped.
class LogGuard {
 public:
  LogGuard(std::shared_ptr<RollingFileWriter> json, std::shared_ptr<RollingFileWriter> readable);
  ~LogGuard();
  LogGuard(LogGuard&&) noexcept = default;
  LogGuard& operator=(LogGuard&&) noexcept = default;
  LogGuard(const LogGuard&) = delete;
  LogGuard& operator=(const LogGuard&) = delete;

 private:
  std::shared_ptr<RollingFileWriter> json_;
  std::shared_ptr<RollingFileWriter> readable_;
};

// Sets up logging into <data_folder>/logs and installs it for the whole process. Once per
// process, before anything else logs; events logged before are lost.
std::expected<LogGuard, LogInitError> init_logging(const std::filesystem::path& data_folder);

}  // namespace vantrell::log

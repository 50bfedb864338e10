#include "src/log/logging.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "base/log/layers.h"

namespace vantrell::log {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80           ? 1
                      : (c >> 5) == 0x6  ? 2
                      : (c >> 4) == 0xe  ? 3
                      : (c >> 3) == 0x1e ? 4
                                         : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    }
    i += len;
  }
  return true;
}

void note_to_stderr(std::string_view note) {
  std::fwrite(note.data(), 1, note.size(), stderr);
  std::fputc('\n', stderr);
}

std::string env_directives() {
  const char* value = std::getenv(kLogFilterVariable);
  if (value == nullptr || !valid_utf8(value)) return {};
  return value;
}

bool no_color() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

}  // namespace

EnvFilter build_global_filter(std::string_view directives, const EnvFilter::ErrorSink& on_error) {
  EnvFilter filter = EnvFilter::parse(directives, on_error);
  if (filter.empty()) filter.add_directive(*parse_directive(kFallbackDirective));
  for (auto target : kDefaultModuleTargets) {
    filter.add_directive(Directive{std::string(target), std::nullopt, {}, LevelFilter::Info});
  }
  return filter;
}

EnvFilter build_console_filter(const EnvFilter::ErrorSink& on_error) {
  return EnvFilter::parse(kConsoleDirectives, on_error);
}

std::expected<void, LogInitError> prune_old_logs(const fs::path& folder,
                                                 system_clock::time_point now) {
  struct stat folder_st {};
  if (::stat(folder.c_str(), &folder_st) != 0 || !S_ISDIR(folder_st.st_mode)) return {};
  const auto cutoff = now - kLogMaxAge;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  auto fail = [&](const fs::path& path, const std::error_code& error) {
    return std::unexpected(
        LogInitError{fmt::format("failed to read {}: {}", path.string(), error.message())});
  };
  if (ec) return fail(folder, ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return fail(folder, ec);
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) {
      return fail(it->path(), std::error_code(errno, std::generic_category()));
    }
    if (!S_ISREG(st.st_mode)) continue;
    system_clock::time_point modified{duration_cast<system_clock::duration>(
        seconds{st.st_mtim.tv_sec} + nanoseconds{st.st_mtim.tv_nsec})};
    if (modified < cutoff) {
      std::error_code rec;
      fs::remove(it->path(), rec);  // a file that cannot be deleted stays
    }
  }
  return {};
}

std::expected<LoggingSetup, LogInitError> build_logging(const LoggingOptions& options) {
  auto notes =
      options.notes ? options.notes : std::function<void(std::string_view)>(note_to_stderr);
  auto skipped = [&](std::string_view piece, std::string_view reason) {
    notes(filter_parse_note(piece, reason));
  };

  if (auto pruned = prune_old_logs(options.log_folder, options.clock.wall_now()); !pruned) {
    return std::unexpected(pruned.error());
  }
  std::error_code ec;
  fs::create_directories(options.log_folder, ec);
  if (ec) {
    return std::unexpected(LogInitError{fmt::format("failed to create log folder {}: {}",
                                                    options.log_folder.string(), ec.message())});
  }

  EnvFilter global =
      build_global_filter(options.directives ? *options.directives : env_directives(), skipped);

  auto writer_options = [&](std::string_view prefix) {
    RollingFileOptions o;
    o.folder = options.log_folder;
    o.prefix = std::string(prefix);
    o.suffix = std::string(kLogSuffix);
    o.max_files = kMaxLogFiles;
    o.now = options.clock.wall;
    o.creation_time = options.creation_time;
    o.report = notes;
    return o;
  };
  auto json = RollingFileWriter::open(writer_options(kJsonLogPrefix));
  if (!json) return std::unexpected(LogInitError{json.error()});
  auto readable = RollingFileWriter::open(writer_options(kReadableLogPrefix));
  if (!readable) return std::unexpected(LogInitError{readable.error()});
  (*json)->start();
  (*readable)->start();

  EnvFilter console = build_console_filter(skipped);
  bool ansi = options.ansi.value_or(!no_color());

  auto subscriber = std::make_shared<Subscriber>(std::move(global), options.clock);
  subscriber->add_layer(std::make_unique<JsonFileLayer>(*json));
  subscriber->add_layer(std::make_unique<TextFileLayer>(*readable));
  subscriber->add_layer(std::make_unique<ConsoleLayer>(std::move(console), ansi, options.console));
  subscriber->add_layer(std::make_unique<TelemetryCaptureLayer>());
  return LoggingSetup{std::move(subscriber), std::move(*json), std::move(*readable)};
}

LogGuard::LogGuard(std::shared_ptr<RollingFileWriter> json,
                   std::shared_ptr<RollingFileWriter> readable)
    : json_(std::move(json)), readable_(std::move(readable)) {}

LogGuard::~LogGuard() {
  if (json_) json_->flush();
  if (readable_) readable_->flush();
}

std::expected<LogGuard, LogInitError> init_logging(const fs::path& data_folder) {
  LoggingOptions options;
  options.log_folder = data_folder / "logs";
  auto setup = build_logging(options);
  if (!setup) return std::unexpected(setup.error());
  if (auto installed = install_global_subscriber(setup->subscriber); !installed) {
    return std::unexpected(LogInitError{installed.error()});
  }
  return LogGuard(std::move(setup->json), std::move(setup->readable));
}

}  // namespace vantrell::log

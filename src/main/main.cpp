// Program entry. The terminal takes no command-line options.
#include <fmt/format.h>

#include <filesystem>
#include <variant>

#include "base/error/panic.h"
#include "base/log/log.h"
#include "platform/paths/open_files_limit.h"
#include "platform/paths/paths.h"
#include "platform/paths/process_paths.h"
#include "src/log/logging.h"
#include "src/gui/runtime/launch.h"
#include "src/log/panic_hook.h"

namespace {

constexpr const char* kLogTarget = "vantrell";
constexpr const char* kFdLimitTarget = "vantrell::fd_limit";
constexpr const char* kProductName = "Vantrell";

namespace paths = vantrell::platform::paths;

void log_open_files_limit(const paths::OpenFilesLimitOutcome& outcome) {
  namespace of = paths::open_files;
  std::visit(
      [](const auto& o) {
        using O = std::decay_t<decltype(o)>;
        constexpr const char* kTarget = kFdLimitTarget;
        if constexpr (std::is_same_v<O, of::ReadFailed>) {
          VLOG_WARN(kTarget, "getrlimit(RLIMIT_NOFILE) failed", vantrell::kv("error", o.error));
        } else if constexpr (std::is_same_v<O, of::AlreadyAtHard>) {
          VLOG_INFO(kTarget, "RLIMIT_NOFILE already at hard limit", vantrell::kv("soft", o.soft),
                    vantrell::kv("hard", o.hard));
        } else if constexpr (std::is_same_v<O, of::RaiseFailed>) {
          VLOG_WARN(kTarget, "setrlimit(RLIMIT_NOFILE) failed", vantrell::kv("error", o.error),
                    vantrell::kv("soft", o.soft), vantrell::kv("hard", o.hard));
        } else {
          VLOG_INFO(kTarget, "Raised RLIMIT_NOFILE to hard limit",
                    vantrell::kv("soft_was", o.soft_was), vantrell::kv("soft_now", o.soft_now));
        }
      },
      outcome);
}

}  // namespace

int main() {
  const std::filesystem::path data_dir = paths::data_dir();

  auto logging = vantrell::log::init_logging(data_dir);
  if (!logging) {
    vantrell::panic(fmt::format("log initialization failed: {}", logging.error().to_string()));
  }
  VLOG_INFO(kLogTarget, "Starting {} {} application.", kProductName, VANTRELL_VERSION);

  log_open_files_limit(paths::raise_open_files_limit());

  paths::set_telemetry_pending_path(paths::telemetry_pending_path_in(data_dir));
  vantrell::log::install_panic_hook();
  paths::set_native_dir(paths::native_dir_in(data_dir));

  // The GUI owns the main thread until the main window closes.
  auto gui = vantrell::gui::runtime::launch_gui(vantrell::gui::runtime::default_gui_settings(),
                                                vantrell::gui::app::BootState{});
  if (!gui) {
    VLOG_ERROR(kLogTarget, "Application error", vantrell::kv("error", gui.error().to_string()));
    fmt::print(stderr, "Error: Application error: {}\n", gui.error().to_string());
    return 1;
  }
  return 0;
}

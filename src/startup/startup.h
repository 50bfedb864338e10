#pragma once
// The start-up sequence: everything the program does on the main thread before the GUI
// takes it over, in a fixed order.
//
//   auto started = run_startup();        // guards, logging, process set-up, every store
//   launch_gui(settings, std::move(started.boot));
//
// prepare_process() holds the steps that change the process (logging, limits, the paths
// registered once, the panic hook) and runs once per process; load_boot_state() loads the
// stores into the boot state and wires the services they feed, and may run again (tests).
#include <functional>
#include <optional>
#include <string_view>

#include "src/gui/app/app.h"
#include "src/log/logging.h"
#include "src/startup/guards.h"

namespace vantrell::startup {

// The product's display name in the start line.
inline constexpr const char* kProductName = "Vantrell";

// Told the name of each step just before it runs (tests record the order).
using StepObserver = std::function<void(std::string_view step)>;

// The names of the steps, in the order they run.
namespace step {
inline constexpr std::string_view kDiskImageGuard = "disk_image_guard";
inline constexpr std::string_view kLegacyMigration = "legacy_migration";
inline constexpr std::string_view kLogging = "logging";
inline constexpr std::string_view kStartLine = "start_line";
inline constexpr std::string_view kMigrationOutcome = "migration_outcome";
inline constexpr std::string_view kOpenFilesLimit = "open_files_limit";
inline constexpr std::string_view kTelemetryPendingPath = "telemetry_pending_path";
inline constexpr std::string_view kPanicHook = "panic_hook";
inline constexpr std::string_view kNativeDir = "native_dir";
inline constexpr std::string_view kStoreTemporaries = "store_temporaries";
inline constexpr std::string_view kThemeSettings = "theme_settings";
inline constexpr std::string_view kBuildParams = "build_params";
inline constexpr std::string_view kSettings = "settings";
inline constexpr std::string_view kDataStores = "data_stores";
inline constexpr std::string_view kUiState = "ui_state";
inline constexpr std::string_view kPriceAlerts = "price_alerts";
inline constexpr std::string_view kSymbolsCache = "symbols_cache";
inline constexpr std::string_view kExchangeMetadataCache = "exchange_metadata_cache";
inline constexpr std::string_view kQuotePresets = "quote_presets";
inline constexpr std::string_view kSoundSettings = "sound_settings";
inline constexpr std::string_view kPublishPriceAlerts = "publish_price_alerts";
inline constexpr std::string_view kDedicatedProxy = "dedicated_proxy";
inline constexpr std::string_view kPersistQueue = "persist_queue";
}  // namespace step

// What stays with the start-up while the GUI runs.
struct ProcessSetup {
  // Flushes the log files when dropped: keep it until the program ends.
  std::optional<log::LogGuard> logging;
};

// The guards and the process set-up: the disk-image guard, the legacy-folder move, logging
// (a failure panics with "log initialization failed: <error>"), the start line, the move's
// outcome, the open-files limit, the pending-telemetry path, the panic hook (with the
// terminate handler), the `native` folder.
ProcessSetup prepare_process(const StepObserver& observe = {});

// The stores, in order, and the services they feed; never fails (every store falls back to
// its default under the store rules).
gui::app::BootState load_boot_state(const StepObserver& observe = {});

struct Startup {
  ProcessSetup process;
  gui::app::BootState boot;
};

// prepare_process(), then load_boot_state().
Startup run_startup(const StepObserver& observe = {});

// Routes std::terminate (an exception that escaped, a throw from a noexcept function) into
// panic(): the panic hook logs "Application panicked" and ends the process with status 1.
// The panic's message names the exception: "uncaught exception: <what()>", "uncaught
// exception of unknown type", or "terminate called without an active exception".
void install_terminate_handler();
// The message above for the exception being handled (none: no active exception).
std::string terminate_message();

}  // namespace vantrell::startup

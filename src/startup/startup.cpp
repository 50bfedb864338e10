#include "src/startup/startup.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <typeinfo>
#include <utility>
#include <variant>

#include "base/error/panic.h"
#include "base/log/log.h"
#include "base/time/clock.h"
#include "base/time/date_time.h"
#include "src/startup/endpoint_overrides.h"
#include "core/alerts/after_change_hook.h"
#include "core/alerts/price_alerts.h"
#include "core/storage/io.h"
#include "core/storage/startup/data_stores.h"
#include "core/exchanges/api/registry.h"
#include "core/exchanges/binance_api/adapter.h"
#include "core/exchanges/bybit_api/adapter.h"
#include "core/exchanges/okx_api/adapter.h"
#include "core/storage/settings/config/startup.h"
#include "core/sound/player.h"
#include "core/sound/sound_settings.h"
#include "core/storage/params/params.h"
#include "core/storage/connections/dedicated_proxy.h"
#include "core/storage/caches/exchange_metadata_cache.h"
#include "core/storage/ui_state/levels.h"
#include "core/storage/ui_state/modals.h"
#include "core/storage/caches/symbols_cache.h"
#include "core/storage/ui_state/symbols_state.h"
#include "core/stream/env.h"
#include "core/storage/startup/ui_state.h"
#include "platform/paths/open_files_limit.h"
#include "platform/paths/paths.h"
#include "platform/paths/process_paths.h"
#include "src/gui/app/settings_import.h"
#include "src/gui/app/tick_handler.h"
#include "src/log/panic_hook.h"
#include "src/startup/persist.h"
#include "src/storage/theme/settings.h"

namespace vantrell::startup {
namespace {

constexpr const char* kLogTarget = "vantrell";
constexpr const char* kFdLimitTarget = "vantrell::fd_limit";

namespace paths = platform::paths;

void notify(const StepObserver& observe, std::string_view name) {
  if (observe) observe(name);
}

void log_open_files_limit(const paths::OpenFilesLimitOutcome& outcome) {
  namespace of = paths::open_files;
  std::visit(
      [](const auto& o) {
        using O = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<O, of::ReadFailed>) {
          VLOG_WARN(kFdLimitTarget, "getrlimit(RLIMIT_NOFILE) failed",
                    kv("error", o.error.to_string()));
        } else if constexpr (std::is_same_v<O, of::AlreadyAtHard>) {
          VLOG_INFO(kFdLimitTarget, "RLIMIT_NOFILE already at hard limit", kv("soft", o.soft),
                    kv("hard", o.hard));
        } else if constexpr (std::is_same_v<O, of::RaiseFailed>) {
          VLOG_WARN(kFdLimitTarget, "setrlimit(RLIMIT_NOFILE) failed",
                    kv("error", o.error.to_string()), kv("soft", o.soft), kv("hard", o.hard));
        } else {
          VLOG_INFO(kFdLimitTarget, "Raised RLIMIT_NOFILE to hard limit",
                    kv("soft_was", o.soft_was), kv("soft_now", o.soft_now));
        }
      },
      outcome);
}

[[noreturn]] void on_terminate() {
  panic(terminate_message());
}

}  // namespace

std::string terminate_message() {
  std::exception_ptr current = std::current_exception();
  if (!current) return "terminate called without an active exception";
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return fmt::format("uncaught exception: {}", e.what());
  } catch (...) {
    return "uncaught exception of unknown type";
  }
}

void install_terminate_handler() {
  std::set_terminate(on_terminate);
}

ProcessSetup prepare_process(const StepObserver& observe) {
  ProcessSetup setup;

  // Nothing can be logged before logging starts: the guard shows its own dialog and the
  // move's outcome is logged once the start line is out.
  notify(observe, step::kDiskImageGuard);
  ensure_not_on_disk_image();
  notify(observe, step::kLegacyMigration);
  const MigrationOutcome migration = migrate_legacy_data_dir();

  const std::filesystem::path data_dir = paths::data_dir();
  notify(observe, step::kLogging);
  auto logging = log::init_logging(data_dir);
  if (!logging) {
    // No hook yet: the default report goes to standard error and the process aborts.
    panic(fmt::format("log initialization failed: {}", logging.error().to_string()));
  }
  setup.logging.emplace(std::move(*logging));

  notify(observe, step::kStartLine);
  VLOG_INFO(kLogTarget, "Starting {} {} application.", kProductName, VANTRELL_VERSION);
  notify(observe, step::kMigrationOutcome);
  log_migration_outcome(migration);

  notify(observe, step::kOpenFilesLimit);
  log_open_files_limit(paths::raise_open_files_limit());

  // From the hook on, a panic on any thread (and an escaped exception) is logged and ends
  // the process with status 1.
  notify(observe, step::kTelemetryPendingPath);
  paths::set_telemetry_pending_path(paths::telemetry_pending_path_in(data_dir));
  notify(observe, step::kPanicHook);
  log::install_panic_hook();
  install_terminate_handler();
  notify(observe, step::kNativeDir);
  paths::set_native_dir(paths::native_dir_in(data_dir));
  // Before any connector starts: a test-only redirection of the exchange endpoints.
  apply_endpoint_overrides_from_environment();
  return setup;
}

gui::app::BootState load_boot_state(const StepObserver& observe) {
  gui::app::BootState boot;

  // ---- The stores, in order; each follows the store rules (default on a missing file,
  // ---- backup of a corrupt one) and never stops the start.

  // Temporary files of saves that were killed midway, whose writer is gone.
  notify(observe, step::kStoreTemporaries);
  core::storage::remove_stale_temporaries();

  notify(observe, step::kThemeSettings);
  boot.theme = storage::theme::load_theme_settings();

  // Build parameters: the YAML text built into the program, parsed into `Params`;
  // "Load app build failed." panics when it does not parse.
  notify(observe, step::kBuildParams);
  boot.params = core::storage::params::load_build_params();

  // Settings, "config/general.yaml" (label "Config"): loaded, links.count set to 100, the
  // order-book and chart sections normalised, saved back at once ("Failed to save config" on
  // error); then the bindings of "config/hotkeys.yaml" (label "Hotkeys"): loaded, repaired
  // and saved back ("Failed to save hotkeys" on error). The `sounds` section replaces the
  // sound settings below.
  notify(observe, step::kSettings);
  boot.config = core::storage::settings::config::load_settings_at_startup();
  boot.settings = gui::app::app_settings_from(boot.config);

  // Account data stores of "data/": exchanges, connections, proxies, trade, funding and
  // equity logs, spot cost basis, financial-results reset, dismissed orders, cloud link;
  // migrated and with the logs trimmed.
  notify(observe, step::kDataStores);
  boot.data_stores = core::storage::startup::load_data_stores();

  // UI state of "state/": the windows (with the legacy window and layout files), modals,
  // exchanges, symbols, screener defaults, drawings, levels and the two market caches, then
  // the drawings still kept in chart panes moved into the drawings store.
  notify(observe, step::kUiState);
  boot.ui_state = core::storage::startup::load_ui_state();

  notify(observe, step::kPriceAlerts);
  boot.price_alerts = core::alerts::load_price_alerts();

  notify(observe, step::kSymbolsCache);
  boot.symbols_cache = core::storage::caches::load_symbols_cache();
  notify(observe, step::kExchangeMetadataCache);
  boot.exchange_metadata_cache = core::storage::caches::load_exchange_metadata_cache();

  // Quote presets are kept only when the settings say so.
  notify(observe, step::kQuotePresets);
  core::storage::ui_state::clear_quote_presets_at_start(
      boot.ui_state.symbols, boot.config.panes.order_book.volume_presets.quote.persist_user_values);

  // ---- The services the loaded values feed.

  // The sound snapshot (the settings' `sounds` section) and the player of the streams'
  // connection sounds.
  notify(observe, step::kSoundSettings);
  core::sound::replace_sound_settings(boot.config.sounds);
  core::stream::set_stream_sound_player(
      [](std::size_t index) { core::sound::play_sound_by_index(index); });

  // The streams test every trade against this copy of the alerts.
  notify(observe, step::kPublishPriceAlerts);
  core::alerts::publish_price_alerts(boot.price_alerts.levels);
  // Every applied book message and account merge ends with the book change alerts.
  core::alerts::install_book_change_alerts();
  // The exchanges with an adapter in this build; the others are refused when they load.
  core::exchanges::binance_api::register_binance_adapter(
      core::exchanges::AdapterRegistry::global());
  core::exchanges::bybit_api::register_bybit_adapter(core::exchanges::AdapterRegistry::global());
  core::exchanges::okx_api::register_okx_adapter(core::exchanges::AdapterRegistry::global());

  // A cached dedicated proxy that has not expired is used before the service answers.
  notify(observe, step::kDedicatedProxy);
  boot.dedicated_proxy = core::storage::connections::restore_dedicated_proxy(utc_now().timestamp());

  // Saves run on the blocking pool; what is pending when the program ends is written on
  // the main thread.
  notify(observe, step::kPersistQueue);
  boot.blocking = std::make_shared<BlockingPoolExecutor>();
  core::storage::PersistOptions persist_options;
  persist_options.on_failure =
      secrets_not_saved_notice(static_cast<gui::text::Language>(boot.config.general.language));
  boot.persist =
      std::make_shared<core::storage::PersistQueue>(boot.blocking, std::move(persist_options));
  boot.save_jobs = persist_job_for;
  boot.exit_hooks.push_back(persist_exit_hook());
  boot.exit_hooks.push_back([](gui::app::App& app) { gui::app::flush_market_caches(app); });
  // The exchanges load once the main window is open.
  boot.startup_messages.push_back(gui::app::LoadExchanges{});

  return boot;
}

Startup run_startup(const StepObserver& observe) {
  Startup startup;
  startup.process = prepare_process(observe);
  startup.boot = load_boot_state(observe);
  return startup;
}

}  // namespace vantrell::startup

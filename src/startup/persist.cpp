#include "src/startup/persist.h"

#include <atomic>
#include <utility>

#include <fmt/format.h>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "base/log/log.h"
#include "base/time/clock.h"
#include "core/storage/logs/equity_log.h"
#include "core/storage/logs/funding_log.h"
#include "core/storage/logs/trade_log.h"
#include "core/storage/connections/connections_store.h"
#include "core/storage/connections/exchanges.h"
#include "core/storage/layout/tree/windows.h"
#include "core/storage/ledgers/ledgers.h"
#include "core/storage/settings/config/startup.h"
#include "core/storage/connections/proxies.h"
#include "core/sound/sound_settings.h"
#include "core/storage/ui_state/live_sets.h"
#include "src/gui/labels/notifications.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/io.h"

namespace vantrell::startup {
namespace {

namespace storage = core::storage;
namespace theme = vantrell::storage::theme;
using storage::PersistTarget;
using storage::SaveJob;
using storage::StateStore;

constexpr const char* kLogTarget = "vantrell::gui::app::update::persist";

template <class T, class Save>
SaveJob copy_job(T value, Save save) {
  return [value = std::move(value), save]() { return save(value); };
}

}  // namespace

void BlockingPoolExecutor::post(std::move_only_function<void()> job) {
  Runtime* runtime = runtime_ != nullptr ? runtime_ : Runtime::current();
  if (runtime == nullptr || runtime->is_shutting_down()) {
    job();
    return;
  }
  spawn_blocking_detached(*runtime, std::move(job));
}

std::optional<SaveJob> persist_job_for(const gui::app::App& app, PersistTarget target) {
  using V = PersistTarget::Variant;
  switch (target.variant) {
    case V::PriceAlerts:
      return copy_job(core::alerts::PriceLevels{app.price_alerts}, core::alerts::save_price_alerts);
    case V::SymbolsCache:
      return copy_job(app.symbols_cache, core::storage::caches::save_symbols_cache);
    case V::ExchangeMetadataCache:
      return copy_job(app.exchange_metadata_cache, core::storage::caches::save_exchange_metadata_cache);
    case V::State:
      if (auto store = target.state_store()) {
        switch (*store) {
          case StateStore::Layout:
          case StateStore::Window:
            return copy_job(app.ui_state.windows, core::storage::layout::tree::save_windows_state);
          case StateStore::Modals:
            return copy_job(app.ui_state.modals, core::storage::ui_state::save_modals_state);
          case StateStore::Exchanges:
            return copy_job(app.ui_state.exchanges, core::storage::ui_state::save_exchanges_state);
          case StateStore::Symbols:
            return copy_job(app.ui_state.symbols, core::storage::ui_state::save_symbols_state);
          // The drawing and level sets are copied here, on the GUI thread that owns their
          // shared cells; the job writes the copy.
          case StateStore::Drawings:
            return copy_job(core::storage::ui_state::snapshot_drawings(app.ui_state.drawings),
                            core::storage::ui_state::save_drawings_snapshot);
          case StateStore::Levels:
            return copy_job(core::storage::ui_state::snapshot_levels(app.ui_state.levels),
                            core::storage::ui_state::save_levels_snapshot);
          case StateStore::Screener:
            return copy_job(app.ui_state.screener_defaults, core::storage::ui_state::save_screener_defaults);
        }
      }
      break;
    case V::Config:
      if (auto store = target.config_store()) {
        // Changed settings are applied when they are saved: the sound snapshot follows them.
        if (*store == core::storage::ConfigStore::General) {
          core::sound::replace_sound_settings(app.config.sounds);
        }
        return core::storage::settings::config::config_save_job(app.config, *store);
      }
      break;
    case V::Data:
      if (auto store = target.data_store()) {
        const auto& data = app.data_stores;
        switch (*store) {
          case core::storage::DataStore::Exchanges:
            return core::storage::connections::make_exchanges_save_job(data.exchanges);
          case core::storage::DataStore::Connections:
            return core::storage::connections::make_connections_save_job(data.connections);
          case core::storage::DataStore::Proxies:
            return core::storage::connections::make_proxies_save_job(data.proxies);
          case core::storage::DataStore::Cloud:
            return core::storage::connections::make_cloud_save_job(data.cloud);
          case core::storage::DataStore::TradeLog:
            return core::storage::logs::make_trade_log_save_job(data.trade_log);
          case core::storage::DataStore::FundingLog:
            return core::storage::logs::make_funding_log_save_job(data.funding_log.entries);
          case core::storage::DataStore::EquityLog:
            return core::storage::logs::make_equity_log_save_job(data.equity_log.entries);
          case core::storage::DataStore::SpotCostBasis:
            return core::storage::ledgers::make_spot_cost_basis_save_job(data.spot_cost_basis.records);
          case core::storage::DataStore::FinResReset:
            return core::storage::ledgers::make_finres_reset_save_job(data.finres_reset);
          case core::storage::DataStore::DismissedOrders:
            return core::storage::ledgers::make_dismissed_orders_save_job(data.dismissed_orders.records);
        }
      }
      break;
    case V::Theme: {
      // The current user theme's file; the built-in themes are never written.
      const std::string& name = app.theme.settings.active_name;
      if (theme::is_builtin_theme_name(name)) break;
      auto path = theme::theme_file_path(name);
      if (!path) break;
      return copy_job(app.theme.source, [path = *path](const theme::ThemeSource& source) {
        return theme::save_theme_file(source, path);
      });
    }
    // Written at once when the active theme changes.
    case V::ThemeSettings:
      break;
  }
  VLOG_DEBUG(kLogTarget, "No save job for {}", target.to_string());
  return std::nullopt;
}

std::function<void(PersistTarget, const storage::StoreError&)> secrets_not_saved_notice(
    gui::text::Language language) {
  auto told = std::make_shared<std::atomic<bool>>(false);
  return [told, language](PersistTarget target, const storage::StoreError& error) {
    const auto* credentials = error.get_if<storage::StoreError::Credentials>();
    if (credentials == nullptr ||
        credentials->error.kind != platform::credentials::CredentialError::Kind::Unavailable) {
      return;
    }
    if (told->exchange(true)) return;  // once per run
    using gui::text::TextKey;
    // The history the window's notifications panel shows (the bell marks it unread).
    gui::labels::notification_history().post(
        std::string(gui::text::ui_text(TextKey::SecretsNotSavedTitle, language)),
        fmt::format(fmt::runtime(gui::text::ui_text(TextKey::SecretsNotSavedText, language)),
                    target.to_string(), credentials->error.to_string()),
        gui::labels::NotificationCategory::System, 2, utc_now());
  };
}

gui::app::ExitHook persist_exit_hook() {
  return [](gui::app::App& app) {
    if (!app.persist) return;
    app.persist->flush_on_exit(
        [&app](PersistTarget target) { return persist_job_for(app, target); });
  };
}

}  // namespace vantrell::startup

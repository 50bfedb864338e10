#include "src/gui/app/settings_import.h"

#include <utility>
#include <variant>

#include "base/log/log.h"
#include "src/storage/bundle/apply.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::app {

namespace {

constexpr const char* kLogTarget = "vantrell::gui::app::settings_import";

TickRate gui_tick_rate(core::storage::settings::config::TickRate rate) {
  using core::storage::settings::config::TickRate;
  switch (rate) {
    case TickRate::Hz30:
      return app::TickRate::Hz30;
    case TickRate::Hz60:
      return app::TickRate::Hz60;
    case TickRate::Hz120:
      return app::TickRate::Hz120;
  }
  return app::TickRate::Hz60;
}

template <class F>
void each_pane(core::storage::layout::tree::Configuration& node, F&& f) {
  if (auto* leaf = std::get_if<core::storage::layout::tree::PaneNode>(&node)) {
    f(leaf->pane);
  } else if (auto* split = std::get_if<core::storage::layout::tree::Split>(&node)) {
    if (split->a) each_pane(*split->a, f);
    if (split->b) each_pane(*split->b, f);
  }
}

// Every screener pane of every window takes `screener`; true when one did.
bool give_screener_panes(App& app, const core::storage::layout::screener::ScreenerPane& screener) {
  bool any = false;
  for (auto& window : app.ui_state.windows.windows) {
    for (auto& tab : window.tabs.tabs) {
      each_pane(tab.panes.root, [&](core::storage::layout::tree::Pane& pane) {
        if (auto* content = std::get_if<core::storage::layout::tree::ScreenerContent>(&pane.content)) {
          content->pane = screener;
          any = true;
        }
      });
    }
  }
  return any;
}

}  // namespace

AppSettings app_settings_from(const core::storage::settings::config::Config& config) {
  AppSettings s;
  s.tick_rate = gui_tick_rate(config.general.tick_rate);
  s.show_time = config.general.show_time;
  s.millisecond_digits = config.general.millisecond_digits;
  s.scale_percent = config.general.scale_percent;
  s.header = config.visibility.header;
  return s;
}

Message settings_imported_message(
    std::expected<storage::bundle::ExportedSettings, storage::bundle::BundleError> read) {
  SettingsImported out;
  if (read) {
    out.bundle = std::make_shared<const storage::bundle::ExportedSettings>(std::move(*read));
  } else {
    out.error = read.error().message();
  }
  return out;
}

Task handle_import_result(App& app, const SettingsImported& result) {
  if (result.error) {
    VLOG_ERROR(kLogTarget, "Settings import failed", kv("error", *result.error));
  } else if (result.bundle) {
    apply_imported_settings(app, *result.bundle);
  }
  return Task::none();
}

void apply_imported_settings(App& app, const storage::bundle::ExportedSettings& bundle) {
  namespace bundle_ops = storage::bundle;
  using core::storage::PersistTarget;
  using core::storage::StateStore;

  // 1. Settings and key bindings; the sound snapshot follows the settings.
  for (PersistTarget target : bundle_ops::apply_settings(bundle, app.config)) {
    mark_for_save(app, target);
  }
  if (bundle.config) app.settings = app_settings_from(app.config);

  // 2. Symbol settings.
  if (auto target = bundle_ops::apply_symbols(bundle, app.ui_state.symbols)) {
    mark_for_save(app, *target);
  }

  // 3. The main window's tabs replace the current ones.
  if (bundle.tabs) {
    // A bundle without tabs leaves the window one new empty tab, as a first start has.
    main_tabs(app) = bundle.tabs->tabs.empty() ? core::storage::layout::tree::single_tab() : *bundle.tabs;
    mark_for_save(app, PersistTarget::state(StateStore::Layout));
  }

  // 4. User themes; the theme list is read from the themes folder whenever it is shown.
  if (bundle.themes) (void)bundle_ops::replace_user_themes(*bundle.themes);

  // 5. The active theme.
  if (auto active = bundle_ops::import_active_theme(bundle, app.theme.settings.active_name)) {
    app.theme.settings.active_name = std::move(active->name);
    app.theme.styles = storage::theme::resolve_theme(active->source);
    app.theme.source = std::move(active->source);
  }

  // 6. Proxies, merged by name.
  if (auto target = bundle_ops::apply_proxies(bundle, app.data_stores.proxies))
    mark_for_save(app, *target);

  // 7. Connections, merged by id. The exchanges' connection handling reads
  // `app.data_stores.connections` on its next pass.
  if (auto target = bundle_ops::apply_connections(bundle, app.data_stores.connections)) {
    mark_for_save(app, *target);
  }

  // 8. The screener settings go to every screener pane of every window.
  if (bundle.screener && give_screener_panes(app, *bundle.screener)) {
    mark_for_save(app, PersistTarget::state(StateStore::Layout));
  }

  VLOG_INFO(kLogTarget, "Settings imported");
}

}  // namespace vantrell::gui::app

#include "src/storage/bundle/apply.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "base/log/log.h"
#include "core/records/file_name.h"
#include "core/sound/sound_settings.h"
#include "core/storage/format.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/io.h"
#include "src/storage/theme/settings.h"

namespace vantrell::storage::bundle {

namespace fs = std::filesystem;
using core::storage::ConfigStore;
using core::storage::DataStore;
using core::storage::StateStore;

std::vector<PersistTarget> apply_settings(const ExportedSettings& bundle, Config& config) {
  std::vector<PersistTarget> saves;
  if (bundle.config) {
    Hotkeys kept = std::move(config.hotkeys);
    config = *bundle.config;
    config.hotkeys = std::move(kept);
    core::sound::replace_sound_settings(config.sounds);
  }
  if (bundle.hotkeys) config.hotkeys = *bundle.hotkeys;
  if (bundle.config) saves.push_back(PersistTarget::config(ConfigStore::General));
  if (bundle.config || bundle.hotkeys) saves.push_back(PersistTarget::config(ConfigStore::Hotkeys));
  return saves;
}

std::optional<PersistTarget> apply_symbols(const ExportedSettings& bundle, Symbols& symbols) {
  if (!bundle.symbols) return std::nullopt;
  symbols = *bundle.symbols;
  return PersistTarget::state(StateStore::Symbols);
}

namespace {

bool is_blank(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
}

bool is_yaml_file(const fs::path& file) {
  const std::string name = file.filename().string();  // the extension is a view into it
  auto ext = core::storage::path_extension(name);
  if (!ext) return false;
  std::string lower(*ext);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "yaml" || lower == "yml";
}

}  // namespace

std::expected<void, BundleError> replace_user_themes(
    const std::map<std::string, ThemeSource>& themes) {
  std::set<fs::path> kept;
  for (const auto& [name, source] : themes) {
    if (is_blank(name) || theme::is_builtin_theme_name(name)) continue;
    // A name from a bundle becomes a file name only when it is a plain one.
    auto path =
        core::records::is_plain_file_name(name) ? theme::theme_file_path(name) : std::nullopt;
    if (!path) {
      VLOG_WARN(kLogTarget, "Imported theme name refused, skipped", kv("name", name));
      continue;
    }
    if (auto saved = theme::save_theme_file(source, *path); !saved) {
      VLOG_ERROR(kLogTarget, "Failed to import user themes",
                 kv("error", saved.error().to_string()));
      return std::unexpected(
          BundleError{"importing user themes", ErrorBox(std::move(saved.error()))});
    }
    kept.insert(path->filename());
  }
  // The user theme files of other names go; files named after a built-in theme are no user
  // themes and stay.
  const fs::path folder = theme::themes_folder();
  std::error_code ec;
  std::vector<fs::path> gone;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path file = it->path();
    if (!is_yaml_file(file) || kept.contains(file.filename())) continue;
    if (theme::is_builtin_theme_name(file.stem().string())) continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    gone.push_back(file);
  }
  for (const auto& file : gone) {
    std::error_code rm;
    fs::remove(file, rm);
  }
  return {};
}

std::optional<ImportedActiveTheme> import_active_theme(const ExportedSettings& bundle,
                                                       std::string_view active_name) {
  if (bundle.active_theme_name) {
    const std::string& name = *bundle.active_theme_name;
    std::optional<ThemeSource> source;
    if (theme::is_builtin_theme_name(name) || core::records::is_plain_file_name(name)) {
      source = theme::load_named_theme(name);
    }
    if (source) {
      if (auto saved = theme::save_theme_settings(name); !saved) {
        VLOG_ERROR(kLogTarget, "Failed to save theme settings",
                   kv("error", saved.error().to_string()));
      }
      return ImportedActiveTheme{name, std::move(*source)};
    }
  }
  if (!bundle.theme) return std::nullopt;
  if (!theme::is_builtin_theme_name(active_name)) {
    if (auto path = theme::theme_file_path(active_name)) {
      if (auto saved = theme::save_theme_file(*bundle.theme, *path); !saved) {
        VLOG_ERROR(kLogTarget, "Failed to import user themes",
                   kv("error", saved.error().to_string()));
      }
    }
  }
  return ImportedActiveTheme{std::string(active_name), *bundle.theme};
}

bool merge_proxies(std::map<std::string, Proxy>& stored,
                   const std::map<std::string, Proxy>& imported) {
  bool changed = false;
  for (const auto& [name, proxy] : imported) {
    Proxy next = proxy;
    auto it = stored.find(name);
    if (it != stored.end() && next.password.empty()) next.password = it->second.password;
    if (it == stored.end()) {
      stored.emplace(name, std::move(next));
      changed = true;
    } else if (it->second != next) {
      it->second = std::move(next);
      changed = true;
    }
  }
  return changed;
}

namespace {

// Secrets the imported connection does not carry are taken from the stored one.
Connection with_kept_secrets(Connection imported, Connection stored) {
  if (imported.api_secret.empty()) imported.api_secret = std::move(stored.api_secret);
  auto keep = [](std::optional<std::string>& mine, std::optional<std::string>& old) {
    if ((!mine || mine->empty()) && old && !old->empty()) mine = std::move(old);
  };
  keep(imported.pass, stored.pass);
  keep(imported.access_token, stored.access_token);
  keep(imported.refresh_token, stored.refresh_token);
  return imported;
}

}  // namespace

bool merge_connections(std::vector<Connection>& stored, const std::vector<Connection>& imported) {
  bool changed = false;
  for (const auto& connection : imported) {
    auto it = std::find_if(stored.begin(), stored.end(),
                           [&](const Connection& c) { return c.id == connection.id; });
    if (it == stored.end()) {
      stored.push_back(connection);
      changed = true;
      continue;
    }
    Connection next = with_kept_secrets(connection, *it);
    if (next != *it) {
      *it = std::move(next);
      changed = true;
    }
  }
  return changed;
}

std::optional<PersistTarget> apply_proxies(const ExportedSettings& bundle,
                                           std::map<std::string, Proxy>& proxies) {
  if (!bundle.proxies) return std::nullopt;
  merge_proxies(proxies, *bundle.proxies);
  return PersistTarget::data(DataStore::Proxies);
}

std::optional<PersistTarget> apply_connections(const ExportedSettings& bundle,
                                               std::vector<Connection>& connections) {
  if (!bundle.connections) return std::nullopt;
  merge_connections(connections, *bundle.connections);
  return PersistTarget::data(DataStore::Connections);
}

}  // namespace vantrell::storage::bundle

#include "src/storage/bundle/bundle.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "base/log/log.h"
#include "base/serde/serde.h"
#include "core/storage/format.h"
#include "core/storage/io.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/document.h"
#include "src/storage/theme/io.h"

namespace vantrell::storage::bundle {

namespace fs = std::filesystem;

namespace {

void blank_secrets(Connection& connection) {
  core::storage::connections::for_each_secret(connection, [](std::string_view, auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::string>) {
      field.clear();
    } else if (field) {
      field->clear();
    }
  });
}

BundleError error_with(std::string context, ErrorBox cause) {
  return BundleError{std::move(context), std::move(cause)};
}

// The reader's error as the cause, with its place.
BundleError error_with(std::string context, const SerdeError& cause) {
  return error_with(std::move(context), TextError{cause.to_string()});
}

// Writes one member on its own; logs it when that fails.
template <class T>
void check_member(std::string_view section, const std::optional<T>& value) {
  if (!value) return;
  if (auto text = to_bytes(Format::Yaml, *value); !text) {
    VLOG_ERROR(kLogTarget, "bundle section failed to serialize", kv("section", section),
               kv("error", text.error().to_string()));
  }
}

void diagnose(const ExportedSettings& b) {
  check_member("config", b.config);
  check_member("hotkeys", b.hotkeys);
  check_member("theme", b.theme);
  check_member("themes", b.themes);
  check_member("tabs", b.tabs);
  check_member("connections", b.connections);
  check_member("proxies", b.proxies);
  check_member("screener", b.screener);
  check_member("symbols", b.symbols);
}

}  // namespace

std::map<std::string, ThemeSource> gather_user_themes() {
  std::map<std::string, ThemeSource> out;
  for (auto& file : theme::user_theme_files(theme::themes_folder())) {
    auto bytes = core::storage::read_file(file.path);
    if (!bytes) continue;
    auto document = theme::read_theme_document(core::storage::store_format(file.path), *bytes);
    if (!document) continue;
    out.insert_or_assign(std::move(file.name), theme::theme_source_from_document(*document));
  }
  return out;
}

ExportedSettings build_exported_settings(const BundleSections& sections, ExportedSettings values) {
  ExportedSettings out;
  out.version = kBundleVersion;
  if (sections.settings) {
    out.config = std::move(values.config);
    out.hotkeys = std::move(values.hotkeys);
  }
  if (sections.themes) {
    out.theme = std::move(values.theme);
    out.themes = std::move(values.themes);
    out.active_theme_name = std::move(values.active_theme_name);
  }
  if (sections.layout) {
    out.tabs = std::move(values.tabs);
    out.symbols = std::move(values.symbols);
  }
  if (sections.connections) {
    out.connections = std::move(values.connections);
    out.proxies = std::move(values.proxies);
    if (out.connections) {
      for (auto& c : *out.connections) blank_secrets(c);
    }
    if (out.proxies) {
      for (auto& [name, proxy] : *out.proxies) proxy.password.clear();
    }
  }
  if (sections.screener) out.screener = std::move(values.screener);
  return out;
}

std::expected<void, BundleError> export_settings_bundle(const BundleSections& sections,
                                                        ExportedSettings values,
                                                        const fs::path& destination) {
  const ExportedSettings bundle = build_exported_settings(sections, std::move(values));
  auto text = write_exported_settings(bundle);
  if (!text) {
    diagnose(bundle);
    return std::unexpected(error_with("serializing settings bundle", text.error()));
  }
  const fs::path parent = destination.parent_path();
  if (!parent.empty() && !parent.filename().empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
      return std::unexpected(error_with("creating destination directory", OsError{ec.value()}));
    }
  }
  if (auto written = core::storage::write_atomic(destination, *text, {.owner_only = true});
      !written) {
    return std::unexpected(error_with("writing settings bundle", written.error()));
  }
  return {};
}

std::expected<ExportedSettings, BundleError> import_settings_bundle(std::string_view text) {
  auto bundle = read_exported_settings(text);
  if (!bundle) {
    return std::unexpected(error_with("parsing settings bundle", bundle.error()));
  }
  if (bundle->version > kBundleVersion) {
    return std::unexpected(
        BundleError{fmt::format("Unsupported settings bundle version: {} (max supported {})",
                                bundle->version, kBundleVersion),
                    std::nullopt});
  }
  return std::move(*bundle);
}

std::expected<ExportedSettings, BundleError> import_settings_bundle_file(const fs::path& path) {
  auto text = core::storage::read_file(path);
  if (!text) return std::unexpected(error_with("reading settings bundle", text.error()));
  return import_settings_bundle(*text);
}

}  // namespace vantrell::storage::bundle

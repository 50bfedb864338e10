#include "src/storage/theme/io.h"

#include <algorithm>
#include <system_error>

#include "base/log/log.h"
#include "core/storage/format.h"
#include "core/storage/io.h"
#include "core/storage/store_table.h"
#include "src/storage/theme/builtin.h"

namespace vantrell::storage::theme {

namespace fs = std::filesystem;
using core::storage::StoreError;

std::filesystem::path themes_folder() {
  return core::storage::store_full_path("themes");
}

std::optional<fs::path> theme_file_path(std::string_view name) {
  auto relative = core::storage::theme_file_relative_path(name);
  if (!relative) return std::nullopt;
  return core::storage::store_full_path(*relative);
}

namespace {

void log_load_failure(const fs::path& path, std::string_view error) {
  VLOG_WARN(kIoLogTarget, "Failed to load theme file", kv("path", path.string()),
            kv("error", error));
}

}  // namespace

std::optional<ThemeFile> load_theme_file(const fs::path& path) {
  auto format = core::storage::store_format(path);
  auto bytes = core::storage::read_file(core::storage::store_full_path(path));
  if (!bytes) {
    log_load_failure(path, bytes.error().to_string());
    return std::nullopt;
  }
  auto document = read_theme_document(format, *bytes);
  if (!document) {
    log_load_failure(path, document.error().to_string());
    return std::nullopt;
  }
  return std::move(*document);
}

std::optional<ThemeSource> load_named_theme(std::string_view name) {
  if (auto builtin = builtin_theme(name)) return builtin;
  auto path = theme_file_path(name);
  if (!path) {
    log_load_failure(fs::path(std::string(name)), "the theme name is not a plain file name");
    return std::nullopt;
  }
  auto document = load_theme_file(*path);
  if (!document) return std::nullopt;
  ThemeSource source = theme_source_from_document(*document);
  if (document->is_legacy()) {
    if (auto saved = save_theme_file(source, *path); !saved) {
      VLOG_WARN(kIoLogTarget, "Failed to rewrite legacy theme file", kv("name", name),
                kv("error", saved.error().to_string()));
    }
  }
  return source;
}

std::expected<void, StoreError> save_theme_file(const ThemeSource& source, const fs::path& path) {
  fs::path full = core::storage::store_full_path(path);
  auto bytes = write_theme_document(core::storage::store_format(path), source);
  if (!bytes) return std::unexpected(StoreError::write(std::move(bytes.error())));
  if (full.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    if (ec) return std::unexpected(StoreError::io_errno(ec.value()));
  }
  auto written = core::storage::write_atomic(full, *bytes);
  if (!written) return std::unexpected(StoreError::io(written.error()));
  return {};
}

std::vector<UserThemeFile> user_theme_files(const fs::path& folder) {
  std::vector<UserThemeFile> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return out;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::string file_name = it->path().filename().string();
    auto ext = core::storage::path_extension(file_name);
    if (!ext) continue;
    std::string lower(*ext);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != "yaml" && lower != "yml") continue;
    std::string stem = file_name.substr(0, file_name.size() - ext->size() - 1);
    if (!core::storage::is_utf8(stem)) continue;
    if (is_builtin_theme_name(stem)) continue;
    out.push_back(UserThemeFile{std::move(stem), it->path()});
  }
  return out;
}

std::vector<std::string> user_theme_names(const fs::path& folder) {
  std::vector<std::string> out;
  for (auto& file : user_theme_files(folder)) out.push_back(std::move(file.name));
  return out;
}

std::vector<std::string> list_themes() {
  std::vector<std::string> names(kBuiltinThemeNames.begin(), kBuiltinThemeNames.end());
  auto user = user_theme_names(themes_folder());
  std::sort(user.begin(), user.end());
  names.insert(names.end(), user.begin(), user.end());
  return names;
}

std::map<std::string, Palette> theme_palette_previews(std::span<const std::string> names,
                                                      std::string_view edited_name,
                                                      const Palette& edited_palette) {
  std::map<std::string, Palette> out;
  for (const auto& name : names) {
    if (name == edited_name) {
      out.insert_or_assign(name, edited_palette);
      continue;
    }
    if (auto builtin = builtin_theme(name)) {
      out.insert_or_assign(name, builtin->palette);
      continue;
    }
    auto path = theme_file_path(name);
    if (!path) continue;
    if (auto document = load_theme_file(*path)) {
      out.insert_or_assign(name, theme_source_from_document(*document).palette);
    }
  }
  return out;
}

bool is_theme_file(const std::filesystem::path& path) {
  const std::string file_name = path.filename().string();
  auto ext = core::storage::path_extension(file_name);
  if (!ext || !core::storage::is_utf8(*ext)) return false;
  std::string lower(*ext);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "yaml" || lower == "yml";
}

void copy_bundled_themes(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code ec;
  if (source.lexically_normal() == target.lexically_normal()) return;
  if (!fs::exists(source, ec) || ec) return;
  fs::directory_iterator it(source, ec);
  if (ec) return;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path from = it->path();
    if (!is_theme_file(from) || !it->is_regular_file(ec) || ec) {
      ec.clear();
      continue;
    }
    const fs::path to = target / from.filename();
    if (fs::exists(to, ec) || ec) {
      ec.clear();
      continue;
    }
    if (fs::create_directories(target, ec); ec) {
      ec.clear();
      continue;
    }
    fs::copy_file(from, to, fs::copy_options::none, ec);
    ec.clear();
  }
}

}  // namespace vantrell::storage::theme

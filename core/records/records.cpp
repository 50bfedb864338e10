#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/serde/content.h"
#include "base/serde/ron/ron_compact.h"
#include "base/serde/serde.h"
#include "core/records/brash_filters.h"
#include "core/records/file_name.h"
#include "core/records/update_manifest.h"

namespace vantrell::core::records {

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::string capped_text(std::string_view text, std::size_t max) {
  if (text.size() <= max) return std::string(text);
  std::size_t cut = max;
  // Back up to the start of a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "…";
}

std::expected<std::string, std::string> target_file_name(const TargetInfo& target) {
  if (!is_plain_file_name(target.file)) {
    return std::unexpected(
        fmt::format("refused file name \"{}\" in the manifest", capped_text(target.file, 64)));
  }
  return target.file;
}

std::expected<BrashFiltersSnapshot, std::string> read_brash_filters(std::string_view text) {
  auto bundle = from_bytes<BrashFiltersBundle>(Format::Ron, text);
  if (!bundle) return std::unexpected(bundle.error().to_string());
  if (bundle->version > kBrashFiltersVersion) {
    return std::unexpected(fmt::format("unsupported brash filters version {} (max {})",
                                       bundle->version, kBrashFiltersVersion));
  }
  return std::move(bundle->filters);
}

std::expected<std::string, std::string> read_filter_file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    int err = errno ? errno : ENOENT;
    return std::unexpected(fmt::format("{} (os error {})", std::strerror(err), err));
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected(fmt::format("{} (os error {})", std::strerror(EIO), EIO));
  if (serde::utf8_error(text)) return std::unexpected("stream did not contain valid UTF-8");
  return text;
}

std::expected<BrashFiltersSnapshot, std::string> import_brash_filters_file(
    const std::filesystem::path& path) {
  auto text = read_filter_file_text(path);
  if (!text) return std::unexpected(std::move(text.error()));
  return read_brash_filters(*text);
}

std::string write_brash_filters(const BrashFiltersSnapshot& filters) {
  BrashFiltersBundle bundle{kBrashFiltersVersion, filters};
  auto text = to_ron_compact(bundle);
  if (!text) serde::unwritable(text.error());
  return std::move(*text);
}

}  // namespace vantrell::core::records

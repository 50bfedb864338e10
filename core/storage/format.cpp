#include "core/storage/format.h"

#include <string>

namespace vantrell::core::storage {

std::string_view to_string(StorageFormat format) {
  switch (format) {
    case StorageFormat::Yaml:
      return "Yaml";
    case StorageFormat::Ron:
      return "Ron";
    case StorageFormat::MsgPack:
      return "MsgPack";
  }
  return "Yaml";
}

bool is_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      return false;
    }
    i += len;
  }
  return true;
}

std::optional<std::string_view> path_extension(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string_view ext = name.substr(dot + 1);
  if (!is_utf8(ext)) return std::nullopt;
  return ext;
}

namespace {

// The file name of a path: its last normal component (trailing separators ignored), or
// nothing for an empty path, a root or a path ending in "..".
std::optional<std::string> file_name_of(const std::filesystem::path& path) {
  std::string text = path.native();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  if (text.empty() || text == "/") return std::nullopt;
  std::string name = std::filesystem::path(text).filename().native();
  if (name.empty() || name == "..") return std::nullopt;
  return name;
}

// Lower-cases the way a full Unicode lower-casing would for the names we compare against:
// ASCII letters, and the Kelvin sign (U+212A), whose lower case is an ASCII "k".
std::string fold_case(std::string_view ext) {
  std::string out;
  out.reserve(ext.size());
  for (std::size_t i = 0; i < ext.size(); ++i) {
    if (ext.substr(i, 3) == "\xE2\x84\xAA") {
      out += 'k';
      i += 2;
      continue;
    }
    char c = ext[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  return out;
}

}  // namespace

std::optional<StorageFormat> storage_format_for_path(const std::filesystem::path& path) {
  const auto name = file_name_of(path);
  if (!name) return std::nullopt;
  const auto ext = path_extension(*name);
  if (!ext) return std::nullopt;
  const std::string lower = fold_case(*ext);
  if (lower == "ron") return StorageFormat::Ron;
  if (lower == "msgpack") return StorageFormat::MsgPack;
  return StorageFormat::Yaml;
}

StorageFormat store_format(const std::filesystem::path& relative_path) {
  return storage_format_for_path(relative_path).value_or(StorageFormat::Yaml);
}

Format serde_format(StorageFormat format) {
  switch (format) {
    case StorageFormat::Yaml:
      return Format::Yaml;
    case StorageFormat::Ron:
      return Format::Ron;
    case StorageFormat::MsgPack:
      return Format::MessagePack;
  }
  return Format::Yaml;
}

}  // namespace vantrell::core::storage

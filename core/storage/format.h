#pragma once
// The format of a stored file follows from the extension of its path alone:
// "ron" -> Ron, "msgpack" -> MsgPack (any letter case), anything else -> Yaml.
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/serde/engine.h"

namespace vantrell::core::storage {

enum class StorageFormat { Yaml, Ron, MsgPack };

std::string_view to_string(StorageFormat format);

// The format named by the path's extension, or nothing when the path has none. The
// extension is the text after the last dot of the file name; there is none when the path
// has no file name (empty, a root, ".."), the name has no dot, its only dot is its first
// character (".ron"), or the extension is not UTF-8. The extension is compared lower-cased:
// "ron" is Ron, "msgpack" MsgPack, every other one (also "yaml", "yml", "" of "a.") Yaml.
std::optional<StorageFormat> storage_format_for_path(const std::filesystem::path& path);

// The format a store uses: storage_format_for_path, Yaml when it gives none.
StorageFormat store_format(const std::filesystem::path& relative_path);

Format serde_format(StorageFormat format);

// The extension as storage_format_for_path finds it (nothing when there is none): a view into
// file_name, so the name must outlive it.
std::optional<std::string_view> path_extension(std::string_view file_name);

// Whether the bytes are valid UTF-8.
bool is_utf8(std::string_view bytes);

}  // namespace vantrell::core::storage

#pragma once
// The 211 style colours of a theme, numbered 0 to 210, each named by a dotted path of two
// to five segments ("pane.order_book.best_bid"). The number orders a theme's overrides in
// memory; theme files name them by path.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrell::storage::theme {

enum class StyleKey : std::uint8_t {
#define X(name, path) name,
#include "src/storage/theme/style_key_list.inc"
#undef X
};

inline constexpr std::size_t kStyleKeyCount = 211;

// The key's path segments.
std::span<const std::string_view> style_key_segments(StyleKey key);
// The segments joined with ".".
std::string_view style_key_path(StyleKey key);
// The key whose path is exactly `path`: the same segments, byte for byte (case matters,
// blanks are part of a segment, an empty segment matches nothing).
std::optional<StyleKey> style_key_from_path(std::string_view path);
// Every key in number order.
const std::array<StyleKey, kStyleKeyCount>& all_style_keys();

}  // namespace vantrell::storage::theme

#include "src/storage/theme/style_key.h"

#include <vector>

namespace vantrell::storage::theme {

namespace {

constexpr std::string_view kPaths[kStyleKeyCount] = {
#define X(name, path) path,
#include "src/storage/theme/style_key_list.inc"
#undef X
};

struct SegmentTable {
  std::vector<std::string_view> segments;
  std::array<std::size_t, kStyleKeyCount + 1> start{};
};

const SegmentTable& segment_table() {
  static const SegmentTable table = [] {
    SegmentTable t;
    for (std::size_t i = 0; i < kStyleKeyCount; ++i) {
      t.start[i] = t.segments.size();
      std::string_view rest = kPaths[i];
      for (;;) {
        auto dot = rest.find('.');
        t.segments.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
      }
    }
    t.start[kStyleKeyCount] = t.segments.size();
    return t;
  }();
  return table;
}

}  // namespace

std::span<const std::string_view> style_key_segments(StyleKey key) {
  const auto& t = segment_table();
  auto i = static_cast<std::size_t>(key);
  return std::span<const std::string_view>(t.segments)
      .subspan(t.start[i], t.start[i + 1] - t.start[i]);
}

std::string_view style_key_path(StyleKey key) {
  return kPaths[static_cast<std::size_t>(key)];
}

std::optional<StyleKey> style_key_from_path(std::string_view path) {
  // Segments never hold a dot and none is empty, so a path matches a key exactly when the
  // texts are equal: an empty segment (a leading, trailing or doubled dot) matches nothing.
  for (std::size_t i = 0; i < kStyleKeyCount; ++i) {
    if (kPaths[i] == path) return static_cast<StyleKey>(i);
  }
  return std::nullopt;
}

const std::array<StyleKey, kStyleKeyCount>& all_style_keys() {
  static const std::array<StyleKey, kStyleKeyCount> all = [] {
    std::array<StyleKey, kStyleKeyCount> out{};
    for (std::size_t i = 0; i < kStyleKeyCount; ++i) out[i] = static_cast<StyleKey>(i);
    return out;
  }();
  return all;
}

}  // namespace vantrell::storage::theme

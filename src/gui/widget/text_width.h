#pragma once
// Measuring text before layout, through a per-thread cache of two generations: a lookup hit
// in the previous generation is copied into the current one, and after 10,000 insertions the
// current generation retires (becomes the previous one). Texts not looked up during a whole
// generation are dropped without a full clear. Light header: no ImGui.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "src/gui/widget/fonts.h"

namespace vantrell::gui::widget {

enum class GenericFamily : std::uint8_t { SansSerif, Serif, Monospace };
enum class FontStretch : std::uint8_t { Condensed, Normal, Expanded };
enum class FontStyle : std::uint8_t { Normal, Italic, Oblique };

struct TextFont {
  std::variant<std::string, GenericFamily> family = std::string(kInterfaceFamily);
  FontWeight weight = FontWeight::Regular;
  FontStretch stretch = FontStretch::Normal;
  FontStyle style = FontStyle::Normal;
  friend bool operator==(const TextFont&, const TextFont&) = default;
};

struct TextSize {
  float width = 0;
  float height = 0;
  friend bool operator==(const TextSize&, const TextSize&) = default;
};

inline constexpr float kMeasureLineHeight = 1.3f;

// Lays a text out as one unwrapped paragraph and returns its natural size; `line_height` is
// relative to `size`.
using TextLayoutFn = std::function<TextSize(std::string_view text, const TextFont& font, float size,
                                            float line_height)>;

class TextSizeCache {
 public:
  static constexpr std::size_t kGenerationSize = 10'000;

  TextSize measure(std::string_view text, const TextFont& font, float size,
                   const TextLayoutFn& layout);

  std::size_t insertions() const noexcept { return insertions_; }
  std::uint64_t layouts() const noexcept { return layouts_; }

 private:
  struct Key {
    std::uint32_t size_bits;  // the float size, compared bit for bit
    TextFont font;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  using Texts = std::unordered_map<std::string, TextSize, TextHash, std::equal_to<>>;
  using Generation = std::unordered_map<Key, Texts, KeyHash>;

  Generation current_;
  Generation previous_;
  std::size_t insertions_ = 0;
  std::uint64_t layouts_ = 0;
};

// Installs this thread's layout function (the views install the toolkit's); without one a
// rough estimate (0.6 of the size per character) stands in. Returns the previous one.
TextLayoutFn set_text_layout(TextLayoutFn layout);

// The size of `text` in `font` at `size`, through this thread's cache.
TextSize measure_text_width(std::string_view text, const TextFont& font, float size);
// The same for a text handed over.
TextSize text_bounds(std::string text, const TextFont& font, float size);

// This thread's cache (for tests and statistics).
TextSizeCache& thread_text_cache();

}  // namespace vantrell::gui::widget

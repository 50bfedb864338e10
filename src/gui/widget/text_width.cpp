#include "src/gui/widget/text_width.h"

#include <bit>

#include "base/error/panic.h"

namespace vantrell::gui::widget {

std::size_t TextSizeCache::KeyHash::operator()(const Key& k) const noexcept {
  std::size_t h = std::hash<std::uint32_t>{}(k.size_bits);
  const std::size_t f =
      std::holds_alternative<std::string>(k.font.family)
          ? std::hash<std::string>{}(std::get<std::string>(k.font.family))
          : static_cast<std::size_t>(std::get<GenericFamily>(k.font.family)) + 0x9e37;
  h ^= f + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= (static_cast<std::size_t>(k.font.weight) << 16) ^
       (static_cast<std::size_t>(k.font.stretch) << 8) ^ static_cast<std::size_t>(k.font.style);
  return h;
}

TextSize TextSizeCache::measure(std::string_view text, const TextFont& font, float size,
                                const TextLayoutFn& layout) {
  const Key key{std::bit_cast<std::uint32_t>(size), font};
  if (auto g = current_.find(key); g != current_.end()) {
    if (auto t = g->second.find(text); t != g->second.end()) return t->second;
  }
  TextSize found;
  bool have = false;
  if (auto g = previous_.find(key); g != previous_.end()) {
    if (auto t = g->second.find(text); t != g->second.end()) {
      found = t->second;
      have = true;
    }
  }
  if (!have) {
    found = layout(text, font, size, kMeasureLineHeight);
    ++layouts_;
  }
  if (insertions_ >= kGenerationSize) {
    previous_ = std::move(current_);
    current_ = Generation{};
    insertions_ = 0;
  }
  current_[key].insert_or_assign(std::string(text), found);
  ++insertions_;
  return found;
}

namespace {

TextSize estimate(std::string_view text, const TextFont&, float size, float line_height) {
  std::size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  return TextSize{0.6f * size * static_cast<float>(chars), size * line_height};
}

struct ThreadMeasure {
  TextSizeCache cache;
  TextLayoutFn layout = estimate;
  bool busy = false;
};

ThreadMeasure& thread_measure() {
  thread_local ThreadMeasure m;
  return m;
}

}  // namespace

TextLayoutFn set_text_layout(TextLayoutFn layout) {
  ThreadMeasure& m = thread_measure();
  TextLayoutFn old = std::move(m.layout);
  m.layout = layout ? std::move(layout) : TextLayoutFn(estimate);
  return old;
}

TextSize measure_text_width(std::string_view text, const TextFont& font, float size) {
  ThreadMeasure& m = thread_measure();
  if (m.busy) panic("text measuring re-entered on the same thread");
  m.busy = true;
  const TextSize s = m.cache.measure(text, font, size, m.layout);
  m.busy = false;
  return s;
}

TextSize text_bounds(std::string text, const TextFont& font, float size) {
  return measure_text_width(text, font, size);
}

TextSizeCache& thread_text_cache() {
  return thread_measure().cache;
}

}  // namespace vantrell::gui::widget

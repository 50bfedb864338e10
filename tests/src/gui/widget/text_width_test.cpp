#include "src/gui/widget/text_width.h"

#include <gtest/gtest.h>

namespace vantrell::gui::widget {
namespace {

struct CountingLayout {
  int calls = 0;
  TextLayoutFn fn() {
    return [this](std::string_view text, const TextFont&, float size, float line_height) {
      ++calls;
      return TextSize{static_cast<float>(text.size()) * size, size * line_height};
    };
  }
};

TEST(TextMeasureCache, HitsAndMissesByKey) {
  TextSizeCache cache;
  CountingLayout layout;
  const TextFont interface_font;
  const TextFont verdana{.family = std::string("Verdana")};
  const TextFont mono{.family = GenericFamily::Monospace};
  EXPECT_EQ(cache.measure("abc", interface_font, 12.0f, layout.fn()), (TextSize{36, 12 * 1.3f}));
  cache.measure("abc", interface_font, 12.0f, layout.fn());
  EXPECT_EQ(layout.calls, 1);
  cache.measure("abc", interface_font, 12.000001f, layout.fn());  // another size bit pattern
  cache.measure("abc", verdana, 12.0f, layout.fn());
  cache.measure("abc", mono, 12.0f, layout.fn());
  cache.measure("abc", TextFont{.weight = FontWeight::Bold}, 12.0f, layout.fn());
  cache.measure("abd", interface_font, 12.0f, layout.fn());
  EXPECT_EQ(layout.calls, 6);
  EXPECT_EQ(cache.insertions(), 6u);
}

TEST(TextMeasureCache, GenerationsRetireAndKeepUsedTexts) {
  TextSizeCache cache;
  CountingLayout layout;
  const TextFont font;
  cache.measure("kept", font, 10, layout.fn());
  cache.measure("dropped", font, 10, layout.fn());
  for (std::size_t i = 0; cache.insertions() < TextSizeCache::kGenerationSize; ++i) {
    cache.measure("t" + std::to_string(i), font, 10, layout.fn());
  }
  const int before = layout.calls;
  // The next new text retires the generation.
  cache.measure("fresh", font, 10, layout.fn());
  EXPECT_EQ(cache.insertions(), 1u);
  EXPECT_EQ(layout.calls, before + 1);
  // "kept" is found in the previous generation and copied back without a layout.
  cache.measure("kept", font, 10, layout.fn());
  EXPECT_EQ(layout.calls, before + 1);
  EXPECT_EQ(cache.insertions(), 2u);
  cache.measure("kept", font, 10, layout.fn());
  EXPECT_EQ(cache.insertions(), 2u);  // now a hit in the current generation
  // Fill and retire once more: "dropped" was never looked up, so it is laid out again.
  for (std::size_t i = 0; cache.insertions() < TextSizeCache::kGenerationSize; ++i) {
    cache.measure("u" + std::to_string(i), font, 10, layout.fn());
  }
  cache.measure("fresh2", font, 10, layout.fn());
  const int calls = layout.calls;
  cache.measure("dropped", font, 10, layout.fn());
  EXPECT_EQ(layout.calls, calls + 1);
}

TEST(TextMeasureCache, ThreadMeasuringUsesTheInstalledLayout) {
  CountingLayout layout;
  TextLayoutFn old = set_text_layout(layout.fn());
  const std::uint64_t before = thread_text_cache().layouts();
  EXPECT_EQ(measure_text_width("xyz-unique", TextFont{}, 11), (TextSize{110, 11 * 1.3f}));
  EXPECT_EQ(text_bounds(std::string("xyz-unique"), TextFont{}, 11), (TextSize{110, 11 * 1.3f}));
  EXPECT_EQ(layout.calls, 1);
  EXPECT_EQ(thread_text_cache().layouts(), before + 1);
  set_text_layout(std::move(old));
}

}  // namespace
}  // namespace vantrell::gui::widget

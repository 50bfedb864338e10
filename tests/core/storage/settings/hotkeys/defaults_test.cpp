#include <gtest/gtest.h>

#include "core/storage/settings/hotkeys/hotkeys.h"
#include "core/storage/settings/hotkeys/store.h"

namespace {

using namespace vantrell::core::storage::settings::hotkeys;
using vantrell::core::storage::StorageFormat;

std::size_t bound_count(const HotkeyList& list) {
  std::size_t n = 0;
  for (const Hotkey& h : list) n += !h.key.empty();
  return n;
}

TEST(HotkeyDefaults, ListSizesAndBoundEntries) {
  const Hotkeys h = default_hotkeys();
  EXPECT_EQ(h.version, 3u);
  EXPECT_EQ(h.common.size(), 6u);
  EXPECT_EQ(h.tab.size(), 6u);
  EXPECT_EQ(h.pane.size(), 4u);
  EXPECT_EQ(h.order_book.size(), 33u);
  EXPECT_EQ(h.chart.size(), 10u);
  EXPECT_EQ(bound_count(h.common), 5u);
  EXPECT_EQ(bound_count(h.order_book), 3u);
  EXPECT_EQ(bound_count(h.tab) + bound_count(h.pane) + bound_count(h.chart), 0u);
  EXPECT_EQ(h, Hotkeys{});
}

TEST(HotkeyDefaults, RoundTripInEveryFormat) {
  const Hotkeys h = default_hotkeys();
  for (auto f : {StorageFormat::Yaml, StorageFormat::Ron, StorageFormat::MsgPack}) {
    auto text = write_hotkeys(f, h);
    ASSERT_TRUE(text) << text.error().to_string();
    auto back = read_hotkeys(f, *text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, h) << to_string(f);
  }
}

}  // namespace

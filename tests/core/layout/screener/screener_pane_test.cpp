#include "core/layout/screener/screener_pane.h"

#include <gtest/gtest.h>

#include "base/serde/serde.h"

namespace vantrell::core::layout::screener {
namespace {

TEST(ScreenerPaneDefaults, EmptyMapGivesDefaultRecord) {
  auto pane = from_bytes<ScreenerPane>(Format::Ron, "()");
  ASSERT_TRUE(pane.has_value()) << pane.error().message();
  EXPECT_EQ(*pane, ScreenerPane{});
  EXPECT_EQ(pane->mode, ScreenerMode::Density);
  EXPECT_EQ(pane->pinned_ratio, 0.2f);
  EXPECT_TRUE(pane->density.column_order.empty());
  EXPECT_EQ(pane->column_order.size(), 8u);
  EXPECT_EQ(pane->prints_column_order.size(), 5u);
}

}  // namespace
}  // namespace vantrell::core::layout::screener

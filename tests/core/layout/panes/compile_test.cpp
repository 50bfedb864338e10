#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/layout/panes/panes.h"

namespace vantrell::core::layout::panes {
namespace {

template <class T>
T ron_round_trip(const T& value) {
  auto text = to_bytes(Format::Ron, value);
  EXPECT_TRUE(text.has_value());
  auto back = from_bytes<T>(Format::Ron, *text);
  EXPECT_TRUE(back.has_value()) << (back ? "" : back.error().to_string());
  return back ? *back : T{};
}

TEST(LayoutPaneRecords, EveryPaneKindReadsBackFromRon) {
  EXPECT_EQ(ron_round_trip(OrderBookPane{}), OrderBookPane{});
  EXPECT_EQ(ron_round_trip(DeviationCapturePane{}), DeviationCapturePane{});
  EXPECT_EQ(ron_round_trip(AnalysisPane{}), AnalysisPane{});
  EXPECT_EQ(ron_round_trip(FinResPane{}), FinResPane{});
  EXPECT_EQ(ron_round_trip(WatchlistPane{}), WatchlistPane{});
  ChartPaneState chart = ChartPaneCase{};
  EXPECT_EQ(ron_round_trip(chart), chart);
}

}  // namespace
}  // namespace vantrell::core::layout::panes

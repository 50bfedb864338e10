#include "core/exchanges/aster_api/simple_ops.h"

#include <gtest/gtest.h>

namespace vantrell::core::exchanges::aster_api {
namespace {

TEST(AsterOps, TimeFrames) {
  auto frames = aster_supported_timeframes();
  std::vector<std::string> texts;
  for (const auto& f : frames) texts.push_back(f.to_string());
  EXPECT_EQ(texts, (std::vector<std::string>{"1m", "3m", "5m", "15m", "30m", "1h", "2h", "4h", "6h",
                                             "8h", "12h", "1d", "3d", "1w"}));
}

TEST(AsterOps, HistoryKeepsKnownSymbolsInRequestedOrder) {
  std::vector<market::Symbol> adapter(2);
  adapter[0].symbol = "BUSDT";
  adapter[1].symbol = "AUSDT";
  EXPECT_EQ(known_history_symbols({"AUSDT", "XUSDT", "BUSDT"}, adapter),
            (std::vector<std::string>{"AUSDT", "BUSDT"}));
  EXPECT_TRUE(known_history_symbols({"AUSDT"}, {}).empty());
}

}  // namespace
}  // namespace vantrell::core::exchanges::aster_api

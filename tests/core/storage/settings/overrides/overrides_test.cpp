#include "core/storage/settings/overrides/overrides.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace vantrell::core::storage::settings::overrides {
namespace {

// A settings record shaped like the pane settings: plain fields and the override map.
struct Pane {
  int font_size = 12;
  std::string time_frame = "1m";
  std::unordered_map<ExchangeName, std::unique_ptr<Pane>> exchange_overrides;

  Pane() = default;
  Pane(const Pane& other) : font_size(other.font_size), time_frame(other.time_frame) {
    for (const auto& [name, entry] : other.exchange_overrides) {
      exchange_overrides.emplace(name, std::make_unique<Pane>(*entry));
    }
  }
};

TEST(ExchangeOverride, NoExchangeEditsTheCommonSettings) {
  Pane common;
  order_book_exchange_override_mut(common, std::nullopt).font_size = 20;
  EXPECT_EQ(common.font_size, 20);
  EXPECT_TRUE(common.exchange_overrides.empty());
}

TEST(ExchangeOverride, FirstUseCopiesLaterUsesReturnTheSameEntry) {
  Pane common;
  common.font_size = 14;
  Pane& first = chart_exchange_override_mut(common, ExchangeName::Okx);
  EXPECT_EQ(first.font_size, 14);
  first.font_size = 30;
  Pane& second = chart_exchange_override_mut(common, ExchangeName::Okx);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.font_size, 30);
  EXPECT_EQ(common.font_size, 14);
  EXPECT_EQ(common.exchange_overrides.size(), 1u);
}

TEST(ExchangeOverride, NewOverrideHasNoNestedEntriesAndLeavesOthersAlone) {
  Pane common;
  Pane& bybit = exchange_override_mut(common, std::optional(ExchangeName::Bybit));
  bybit.time_frame = "5m";
  Pane* bybit_address = &bybit;

  Pane& okx = exchange_override_mut(common, std::optional(ExchangeName::Okx));
  EXPECT_TRUE(okx.exchange_overrides.empty());
  EXPECT_EQ(okx.time_frame, "1m");
  ASSERT_EQ(common.exchange_overrides.size(), 2u);
  EXPECT_EQ(common.exchange_overrides.at(ExchangeName::Bybit).get(), bybit_address);
  EXPECT_EQ(bybit_address->time_frame, "5m");
}

TEST(ExchangeOverride, CommonChangesDoNotReachAnExistingOverride) {
  Pane common;
  exchange_override_mut(common, std::optional(ExchangeName::Gate));
  common.font_size = 99;
  EXPECT_EQ(common.exchange_overrides.at(ExchangeName::Gate)->font_size, 12);
}

}  // namespace
}  // namespace vantrell::core::storage::settings::overrides

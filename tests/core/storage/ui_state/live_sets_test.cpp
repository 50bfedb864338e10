// The live drawing and level sets and the snapshots a save writes.
#include <gtest/gtest.h>

#include "base/decimal/decimal.h"
#include "core/storage/ui_state/live_sets.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace storage_test;
using vantrell::Decimal;
using vantrell::core::market::Exchange;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
using namespace vantrell::core::storage::ui_state;

const Exchange kBybitSpot{ExchangeName::Bybit, MarketType::Spot};

vantrell::core::storage::ui_state::LevelsState levels_at(std::initializer_list<const char*> prices) {
  vantrell::core::storage::ui_state::LevelsState s;
  for (const char* p : prices) {
    vantrell::core::storage::ui_state::Level l;
    l.price = Decimal::from_str(p).value();
    l.kind = vantrell::core::storage::ui_state::LevelKind::Mark;
    s.items.push_back(l);
  }
  return s;
}

TEST(LiveTable, SharedCellsAndSnapshots) {
  const vantrell::core::storage::ui_state::LevelsKey only_stored{kBybitSpot, "A"};
  const vantrell::core::storage::ui_state::LevelsKey both{kBybitSpot, "B"};
  const vantrell::core::storage::ui_state::LevelsKey only_live{kBybitSpot, "C"};
  vantrell::core::storage::ui_state::Levels loaded;
  loaded.items[only_stored] = levels_at({"1"});
  loaded.items[both] = levels_at({"2"});
  LevelsStore store = levels_store_from(loaded);

  // Sharing takes the stored value over; every pane of the key gets the same cell.
  auto b = store.share(both);
  EXPECT_EQ(*b, levels_at({"2"}));
  EXPECT_EQ(store.share(both), b);
  EXPECT_FALSE(store.stored.contains(both));
  b->items.push_back(levels_at({"2.5"}).items.front());
  store.share(only_live)->items = levels_at({"3"}).items;

  const auto snapshot = snapshot_levels(store);
  ASSERT_EQ(snapshot.size(), 3u);
  EXPECT_EQ(snapshot.at(only_stored), levels_at({"1"}));
  EXPECT_EQ(snapshot.at(both), levels_at({"2", "2.5"}));
  EXPECT_EQ(snapshot.at(only_live), levels_at({"3"}));

  // A change after the snapshot is not in it; set() writes into the live cell.
  store.set(both, levels_at({"9"}));
  EXPECT_EQ(*b, levels_at({"9"}));
  EXPECT_EQ(snapshot.at(both), levels_at({"2", "2.5"}));
}

class Snapshots : public DataFolder {
 protected:
  void SetUp() override {
    DataFolder::SetUp();
    if (vantrell::serde::format_engine(vantrell::Format::Ron) == nullptr) GTEST_SKIP();
  }
};

TEST_F(Snapshots, WrittenSnapshotsReadBackAsTheStores) {
  vantrell::core::storage::ui_state::Drawings drawings;
  DrawingsStore d = drawings_store_from(drawings);
  EXPECT_TRUE(vantrell::core::storage::ui_state::save_drawings_snapshot(snapshot_drawings(d)).has_value());
  EXPECT_EQ(vantrell::core::storage::ui_state::load_drawings_state().value(), vantrell::core::storage::ui_state::Drawings{});

  const vantrell::core::storage::ui_state::DrawingsKey key{kBybitSpot, {"BTC", "USDT"}};
  vantrell::core::storage::ui_state::add_drawing(*d.share(key), vantrell::core::storage::ui_state::HLine{Decimal::from_str("1.50").value(), {}});
  ASSERT_TRUE(vantrell::core::storage::ui_state::save_drawings_snapshot(snapshot_drawings(d)).has_value());
  EXPECT_EQ(vantrell::core::storage::ui_state::load_drawings_state().value().items, d.snapshot());

  LevelsStore l;
  l.share(vantrell::core::storage::ui_state::LevelsKey{kBybitSpot, "ETHUSDT"})->items = levels_at({"0.10"}).items;
  ASSERT_TRUE(vantrell::core::storage::ui_state::save_levels_snapshot(snapshot_levels(l)).has_value());
  EXPECT_EQ(vantrell::core::storage::ui_state::load_levels_state().items, l.snapshot());
}

}  // namespace

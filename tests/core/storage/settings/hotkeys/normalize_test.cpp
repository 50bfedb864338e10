#include <gtest/gtest.h>

#include <algorithm>

#include "tests/core/storage/settings/hotkeys/test_support.h"

namespace {

using namespace hotkeys_test;

Hotkey bound_to(HotkeyType type, std::string key) {
  Hotkey h = unbound_hotkey(std::move(type));
  h.key = std::move(key);
  return h;
}

bool has(const HotkeyList& list, const HotkeyType& t) {
  return std::any_of(list.begin(), list.end(), [&](const Hotkey& h) { return h.hotkey_type == t; });
}

bool sorted(const HotkeyList& list) {
  return std::is_sorted(list.begin(), list.end(), [](const Hotkey& a, const Hotkey& b) {
    return a.hotkey_type < b.hotkey_type;
  });
}

TEST(HotkeyDefaults, BuiltInBindings) {
  const Hotkeys h = default_hotkeys();
  EXPECT_EQ(h.common[0], (Hotkey{CommonHotkey::CenterOrderBooks, KeyType::Physical, false,
                                 "ShiftLeft", false, true, false}));
  EXPECT_EQ(h.common[1], (Hotkey{CommonHotkey::CancelAllAllWindows, KeyType::Physical, false,
                                 "KeyA", true, true, false}));
  EXPECT_EQ(h.common[2].key, "KeyD");
  EXPECT_EQ(h.common[3].key, "KeyC");
  EXPECT_EQ(h.common[4].key, "KeyV");
  EXPECT_TRUE(h.common[2].ctrl && h.common[3].ctrl && h.common[4].ctrl);
  EXPECT_EQ(h.common[5], unbound_hotkey(CommonHotkey::EqualizePaneWidths));
  EXPECT_EQ(default_order_book_hotkey(OrderBookHotkey::CancelAllOpenOrders),
            (Hotkey{OrderBookHotkey::CancelAllOpenOrders, KeyType::Named, false, "Space", false,
                    false, false}));
  EXPECT_EQ(default_order_book_hotkey(OrderBookHotkey::PlaceClosingPositionOrder),
            (Hotkey{OrderBookHotkey::PlaceClosingPositionOrder, KeyType::Physical, true, "AltLeft",
                    false, false, true}));
  EXPECT_EQ(
      default_order_book_hotkey(OrderBookHotkey::Scaling),
      (Hotkey{OrderBookHotkey::Scaling, KeyType::Physical, true, "KeyH", false, false, false}));
  EXPECT_EQ(default_order_book_hotkey(OrderBookHotkey::PlaceTakeProfitMarket),
            unbound_hotkey(OrderBookHotkey::PlaceTakeProfitMarket));
  // The order-book list follows the default action order, not the identifier order.
  ASSERT_EQ(h.order_book.size(), kDefaultOrderBookActions.size());
  for (std::size_t i = 0; i < kDefaultOrderBookActions.size(); ++i) {
    EXPECT_EQ(h.order_book[i].hotkey_type, HotkeyType(kDefaultOrderBookActions[i]));
  }
  EXPECT_EQ(h.order_book[26].hotkey_type, HotkeyType(OrderBookHotkey::ClearLevel));
  EXPECT_EQ(h.order_book[32].hotkey_type, HotkeyType(OrderBookHotkey::ToggleDynamicRuler));
  EXPECT_FALSE(has(h.order_book, OrderBookHotkey::PlaceTakeProfitMarket));
  std::size_t named = 0;
  for (const auto* list : {&h.common, &h.tab, &h.pane, &h.order_book, &h.chart}) {
    for (const Hotkey& k : *list) named += k.key_type == KeyType::Named;
  }
  EXPECT_EQ(named, 1u);
  for (std::size_t i = 0; i < h.chart.size(); ++i) {
    EXPECT_EQ(h.chart[i], unbound_hotkey(static_cast<ChartHotkey>(i)));
  }
}

TEST(HotkeyType, OrderAndEquality) {
  EXPECT_LT(HotkeyType(CommonHotkey::EqualizePaneWidths), HotkeyType(TabHotkey::New));
  EXPECT_LT(HotkeyType(OrderBookHotkey::ToggleSml), HotkeyType(ChartHotkey::TimeFrame1m));
  EXPECT_LT(HotkeyType(OrderBookHotkey::ClearLevels), HotkeyType(OrderBookHotkey::ClearLevel));
  EXPECT_NE(HotkeyType(TabHotkey::Close), HotkeyType(PaneHotkey::Close));
  EXPECT_EQ(HotkeyType(PaneHotkey::Close).group(), HotkeysGroup::Pane);
  EXPECT_EQ(HotkeyType(PaneHotkey::Close).action_index(), 3);
  EXPECT_EQ(action_name(OrderBookHotkey::ToggleSml), "ToggleSml");
}

TEST(HotkeysNormalize, DefaultsAreSortedByAction) {
  const Hotkeys h = normalize_hotkeys(default_hotkeys());
  EXPECT_EQ(h.version, 3u);
  ASSERT_EQ(h.order_book.size(), 33u);
  EXPECT_TRUE(sorted(h.order_book));
  EXPECT_EQ(h.order_book[26].hotkey_type, HotkeyType(OrderBookHotkey::ClearLevels));
  EXPECT_EQ(h.order_book.back().hotkey_type, HotkeyType(OrderBookHotkey::ToggleSml));
  EXPECT_EQ(h.common, default_common_hotkeys());
  EXPECT_EQ(h.chart, default_chart_hotkeys());
  EXPECT_EQ(normalize_hotkeys(h), h);
}

TEST(HotkeysNormalize, OldVersionsAreReplaced) {
  for (std::uint32_t version : {0u, 1u, 2u}) {
    Hotkeys h;
    h.version = version;
    h.common = {bound_to(CommonHotkey::CopyTicker, "KeyX")};
    h.tab.clear();
    EXPECT_EQ(normalize_hotkeys(h), normalize_hotkeys(default_hotkeys())) << version;
  }
  for (std::uint32_t version : {3u, 4u, 7u}) {
    Hotkeys h;
    h.version = version;
    h.common = {bound_to(CommonHotkey::CopyTicker, "KeyX")};
    Hotkeys n = normalize_hotkeys(h);
    EXPECT_EQ(n.version, version);
    EXPECT_EQ(n.common[3].key, "KeyX");
  }
}

TEST(HotkeysNormalize, CompletesEachList) {
  Hotkeys h;
  h.tab = {bound_to(TabHotkey::Close, "KeyW")};
  h.pane = {bound_to(PaneHotkey::Close, "KeyQ")};
  h.common = {bound_to(ChartHotkey::TimeFrame1m, "Digit1"),
              bound_to(CommonHotkey::PasteTicker, "F2")};
  h.order_book = {bound_to(OrderBookHotkey::ToggleSml, "KeyS")};
  h.chart = {bound_to(ChartHotkey::ToggleVolume, "KeyV")};
  const Hotkeys n = normalize_hotkeys(h);

  // Tab: New, Rename and ToggleHeader added; Next and Prev are not.
  ASSERT_EQ(n.tab.size(), 4u);
  EXPECT_EQ(n.tab[0], unbound_hotkey(TabHotkey::New));
  EXPECT_EQ(n.tab[1], unbound_hotkey(TabHotkey::Rename));
  EXPECT_EQ(n.tab[2].key, "KeyW");
  EXPECT_EQ(n.tab[3], unbound_hotkey(TabHotkey::ToggleHeader));
  EXPECT_FALSE(has(n.tab, TabHotkey::Next));

  ASSERT_EQ(n.pane.size(), 4u);
  EXPECT_EQ(n.pane[3].key, "KeyQ");

  // Common: the chart entry stays, sorted after every common entry; the built-in bindings are
  // added for the missing actions, the user's one is kept.
  ASSERT_EQ(n.common.size(), 7u);
  EXPECT_EQ(n.common[0], default_common_hotkey(CommonHotkey::CenterOrderBooks));
  EXPECT_EQ(n.common[4].key, "F2");
  EXPECT_EQ(n.common[6].hotkey_type, HotkeyType(ChartHotkey::TimeFrame1m));

  ASSERT_EQ(n.order_book.size(), 33u);
  EXPECT_TRUE(sorted(n.order_book));
  EXPECT_EQ(n.order_book.back().key, "KeyS");
  EXPECT_EQ(n.order_book[8], default_order_book_hotkey(OrderBookHotkey::CancelAllOpenOrders));

  // Chart: not sorted; the missing actions are appended in order.
  ASSERT_EQ(n.chart.size(), 10u);
  EXPECT_EQ(n.chart[0].key, "KeyV");
  EXPECT_EQ(n.chart[1], unbound_hotkey(ChartHotkey::TimeFrame1m));
  EXPECT_EQ(n.chart[9], unbound_hotkey(ChartHotkey::TimeFramePrev));
}

TEST(HotkeysNormalize, DuplicatesSurviveInTheirOrder) {
  Hotkeys h;
  h.tab = {bound_to(TabHotkey::Rename, "A"), bound_to(TabHotkey::New, "B"),
           bound_to(TabHotkey::Rename, "C")};
  const Hotkeys n = normalize_hotkeys(h);
  ASSERT_EQ(n.tab.size(), 5u);
  EXPECT_EQ(n.tab[0].key, "B");
  EXPECT_EQ(n.tab[1].key, "A");
  EXPECT_EQ(n.tab[2].key, "C");
}

TEST(HotkeysNormalize, OrderBookRepair) {
  HotkeyList list = {bound_to(OrderBookHotkey::PlaceTakeProfitMarket, "KeyT")};
  repair_order_book_hotkeys(list);
  EXPECT_EQ(list, default_order_book_hotkeys());
  list.clear();
  repair_order_book_hotkeys(list);
  EXPECT_EQ(list, default_order_book_hotkeys());
  list = default_order_book_hotkeys();
  list.pop_back();
  list.erase(list.begin() + 31);  // ToggleSml
  list.push_back(default_order_book_hotkey(OrderBookHotkey::ToggleDynamicRuler));
  repair_order_book_hotkeys(list);
  ASSERT_EQ(list.size(), 33u);
  EXPECT_EQ(list.back(), unbound_hotkey(OrderBookHotkey::ToggleSml));
}

TEST(HotkeyNames, Lookups) {
  EXPECT_EQ(hotkeys_group_from_str("OrderBook"), HotkeysGroup::OrderBook);
  EXPECT_EQ(order_book_hotkey_from_str("BuyMarket"), OrderBookHotkey::BuyMarket);
  EXPECT_EQ(key_type_from_str("Named"), KeyType::Named);
  EXPECT_EQ(hotkey_type_from_str(HotkeysGroup::Pane, "Close"), HotkeyType(PaneHotkey::Close));
  EXPECT_EQ(hotkey_type_from_str(HotkeysGroup::Tab, "Close"), HotkeyType(TabHotkey::Close));
  for (const char* bad : {"buymarket", " BuyMarket", "BuyMarket ", ""}) {
    EXPECT_FALSE(order_book_hotkey_from_str(bad)) << bad;
  }
  auto chart = hotkey_type_from_str(HotkeysGroup::Chart, "BuyMarket");
  ASSERT_FALSE(chart);
  EXPECT_NE(chart.error().to_string().find("`TimeFrame1m`"), std::string::npos);
  EXPECT_EQ(hotkeys_group_from_str("Window").error().to_string(),
            "unknown variant `Window`, expected one of `Common`, `Tab`, `Pane`, `OrderBook`, "
            "`Chart`");
  EXPECT_EQ(order_book_hotkey_from_index(33), OrderBookHotkey::ToggleSml);
  EXPECT_FALSE(order_book_hotkey_from_index(34));
  EXPECT_EQ(key_type_from_index(1), KeyType::Physical);
  EXPECT_FALSE(key_type_from_index(2));
  EXPECT_FALSE(hotkeys_group_from_index(5));
  EXPECT_EQ(chart_hotkey_from_index(9), ChartHotkey::ToggleVolume);
  EXPECT_EQ(hotkey_field_from_str("hotkey_type"), 0u);
  EXPECT_EQ(hotkey_field_from_str("alt"), 6u);
  EXPECT_EQ(hotkey_field_from_str("Alt"), 7u);
}

}  // namespace

#include "core/storage/settings/hotkeys/labels.h"

namespace {

using vantrell::core::records::Language;

TEST(HotkeyLabels, BothLanguages) {
  EXPECT_EQ(hotkey_label(CommonHotkey::CenterOrderBooks, Language::English), "Center Order Books");
  EXPECT_EQ(hotkey_label(CommonHotkey::CenterOrderBooks, Language::Russian),
            "Центрировать стаканы");
  EXPECT_EQ(hotkey_label(TabHotkey::Prev, Language::English), "Previous");
  EXPECT_EQ(hotkey_label(PaneHotkey::Close, Language::Russian), "Закрыть");
  EXPECT_EQ(hotkey_label(OrderBookHotkey::PlaceClosingPositionOrder, Language::English),
            "Full Volume Exit (Hold)");
  EXPECT_EQ(hotkey_label(OrderBookHotkey::PlaceTakeProfitMarket, Language::Russian),
            hotkey_label(OrderBookHotkey::PlaceStopLossMarket, Language::Russian));
  EXPECT_EQ(hotkey_label(OrderBookHotkey::ToggleSml, Language::English), "SML level");
  EXPECT_EQ(hotkey_label(ChartHotkey::ToggleVolume, Language::Russian), "Переключить объём");
}

}  // namespace

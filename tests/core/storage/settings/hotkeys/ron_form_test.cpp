#include <gtest/gtest.h>

#include "tests/core/storage/settings/hotkeys/test_support.h"

namespace {

using namespace hotkeys_test;

std::expected<Hotkeys, vantrell::SerdeError> read_ron(std::string_view text) {
  return read_hotkeys(StorageFormat::Ron, text);
}

std::string entry(std::string_view type, std::string_view rest = "") {
  return "(hotkey_type: " + std::string(type) +
         ", key_type: Physical, continuous: false, key: \"\", ctrl: false, shift: false, alt: "
         "false" +
         std::string(rest) + ")";
}

std::string doc(std::string_view common, std::string_view tab, std::string_view pane,
                std::string_view order_book, std::string_view tail = "") {
  return "(version: 3, common: [" + std::string(common) + "], tab: [" + std::string(tab) +
         "], pane: [" + std::string(pane) + "], order_book: [" + std::string(order_book) + "]" +
         std::string(tail) + ")";
}

TEST(HotkeysRon, WrittenLayout) {
  Hotkeys h;
  h.common.clear();
  h.tab = {default_tab_hotkeys()[0]};
  h.pane.clear();
  h.order_book.clear();
  h.chart.clear();
  auto text = write_hotkeys(StorageFormat::Ron, h);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_EQ(*text,
            "(\n"
            "    version: 3,\n"
            "    common: [],\n"
            "    tab: [\n"
            "        (\n"
            "            hotkey_type: Tab(New),\n"
            "            key_type: Physical,\n"
            "            continuous: false,\n"
            "            key: \"\",\n"
            "            ctrl: false,\n"
            "            shift: false,\n"
            "            alt: false,\n"
            "        ),\n"
            "    ],\n"
            "    pane: [],\n"
            "    order_book: [],\n"
            "    chart: [],\n"
            ")");
}

TEST(HotkeysRon, RoundTripOfEveryAction) {
  Hotkeys h;
  h.version = 9;
  h.common.clear();
  h.tab.clear();
  h.pane.clear();
  h.order_book.clear();
  h.chart.clear();
  for (std::size_t i = 0; i < kCommonHotkeyCount; ++i)
    h.common.push_back(unbound_hotkey(static_cast<CommonHotkey>(i)));
  for (std::size_t i = 0; i < kTabHotkeyCount; ++i)
    h.tab.push_back(unbound_hotkey(static_cast<TabHotkey>(i)));
  for (std::size_t i = 0; i < kPaneHotkeyCount; ++i)
    h.pane.push_back(unbound_hotkey(static_cast<PaneHotkey>(i)));
  for (std::size_t i = 0; i < kChartHotkeyCount; ++i)
    h.chart.push_back(unbound_hotkey(static_cast<ChartHotkey>(i)));
  for (OrderBookHotkey a : kDefaultOrderBookActions)
    h.order_book.push_back(default_order_book_hotkey(a));
  h.common[0].key = "Key\"Q\\";
  h.common[0].ctrl = h.common[0].shift = h.common[0].alt = h.common[0].continuous = true;
  h.common[0].key_type = KeyType::Named;
  for (auto f : {StorageFormat::Yaml, StorageFormat::Ron, StorageFormat::MsgPack}) {
    auto text = write_hotkeys(f, h);
    ASSERT_TRUE(text);
    auto back = read_hotkeys(f, *text);
    ASSERT_TRUE(back) << to_string(f) << ": " << back.error().to_string();
    EXPECT_EQ(*back, h) << to_string(f);
  }
}

TEST(HotkeysRon, RecordNames) {
  const std::string body = doc("", entry("Tab(New)"), "", "");
  EXPECT_TRUE(read_ron(body));
  EXPECT_TRUE(read_ron("Hotkeys" + body));
  EXPECT_FALSE(read_ron("Bindings" + body));
  EXPECT_TRUE(read_ron(doc("", "Hotkey" + entry("Tab(New)"), "", "")));
  EXPECT_FALSE(read_ron(doc("", "Binding" + entry("Tab(New)"), "", "")));
  EXPECT_FALSE(read_ron(body + " x"));
  EXPECT_TRUE(read_ron(body + " // done\n"));
}

TEST(HotkeysRon, EntryForms) {
  const std::string reordered =
      "(alt: false, shift: false, ctrl: false, key: \"\", continuous: false, key_type: Physical, "
      "hotkey_type: Tab(New,),)";
  auto h = read_ron(doc("", reordered + "," + entry("Tab(New)", ", extra: [1, (a: 2)]"), "", ""));
  ASSERT_TRUE(h) << h.error().to_string();
  ASSERT_EQ(h->tab.size(), 2u);
  EXPECT_EQ(h->tab[0], unbound_hotkey(TabHotkey::New));
  EXPECT_EQ(h->tab[1], unbound_hotkey(TabHotkey::New));

  auto no_version = read_ron("(common: [], tab: [], pane: [], order_book: [])");
  ASSERT_TRUE(no_version) << no_version.error().to_string();
  EXPECT_EQ(no_version->version, 0u);
  EXPECT_EQ(no_version->chart, default_chart_hotkeys());
  EXPECT_EQ(no_version->order_book, default_order_book_hotkeys());
}

TEST(HotkeysRon, StrictAndTolerantLists) {
  // An action of another group: the strict list fails, the tolerant one drops the entry.
  EXPECT_FALSE(read_ron(doc(entry("Common(BuyMarket)"), "", "", "")));
  auto pane = read_ron(doc("", "", entry("Pane(BuyMarket)") + "," + entry("Pane(Close)"), ""));
  ASSERT_TRUE(pane) << pane.error().to_string();
  ASSERT_EQ(pane->pane.size(), 1u);
  EXPECT_EQ(pane->pane[0].hotkey_type, HotkeyType(PaneHotkey::Close));
  // A bare group or action in place of the type.
  EXPECT_FALSE(read_ron(doc(entry("Common"), "", "", "")));
  EXPECT_FALSE(read_ron(doc(entry("CopyTicker"), "", "", "")));
  // Missing entries name the first absent one in field order.
  auto no_alt = read_ron(doc("", "", "", "",
                             ", chart: [(hotkey_type: Chart(TimeFrame1m), key_type: Physical, "
                             "continuous: false, key: \"\", ctrl: false, shift: false)]"));
  ASSERT_FALSE(no_alt);
  EXPECT_NE(no_alt.error().to_string().find("`alt`"), std::string::npos)
      << no_alt.error().to_string();
  auto no_type_no_alt = read_ron(doc("", "", "", "",
                                     ", chart: [(key_type: Physical, continuous: false, key: "
                                     "\"\", ctrl: false, shift: false)]"));
  ASSERT_FALSE(no_type_no_alt);
  EXPECT_NE(no_type_no_alt.error().to_string().find("`hotkey_type`"), std::string::npos)
      << no_type_no_alt.error().to_string();
  // A repeated entry fails.
  EXPECT_FALSE(read_ron(doc("", entry("Tab(New)", ", ctrl: true"), "", "")));
  // The retired action is removed from the order-book list.
  auto ob = read_ron(doc("", "", "", entry("OrderBook(PlaceTakeProfitMarket)")));
  ASSERT_TRUE(ob) << ob.error().to_string();
  EXPECT_EQ(ob->order_book, default_order_book_hotkeys());
  // Malformed RON inside a tolerant list fails the whole read.
  EXPECT_FALSE(read_ron(doc("", "", "(hotkey_type: Pane(Close", "")));
  // Missing lists.
  EXPECT_FALSE(read_ron("(common: [], tab: [], pane: [])"));
}

}  // namespace

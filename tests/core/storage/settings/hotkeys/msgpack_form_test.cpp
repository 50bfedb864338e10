#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/core/storage/settings/hotkeys/test_support.h"

namespace {

using namespace hotkeys_test;

// A small MessagePack builder: each helper returns the encoding of one value.
std::string str(std::string_view s) {
  std::string out(1, static_cast<char>(0xa0 | s.size()));
  return out + std::string(s);
}
std::string uint(std::uint64_t v) {
  if (v < 128) return std::string(1, static_cast<char>(v));
  if (v <= 0xffffffffu) {
    std::string out(1, static_cast<char>(0xce));
    for (int i = 3; i >= 0; --i) out += static_cast<char>(v >> (8 * i) & 0xff);
    return out;
  }
  std::string out(1, static_cast<char>(0xcf));
  for (int i = 7; i >= 0; --i) out += static_cast<char>(v >> (8 * i) & 0xff);
  return out;
}
std::string neg_one() {
  return std::string(1, static_cast<char>(0xff));
}
std::string nil() {
  return std::string(1, static_cast<char>(0xc0));
}
std::string boolean(bool b) {
  return std::string(1, static_cast<char>(b ? 0xc3 : 0xc2));
}
std::string map(std::initializer_list<std::pair<std::string, std::string>> entries) {
  std::string out(1, static_cast<char>(0x80 | entries.size()));
  for (const auto& [k, v] : entries) out += k + v;
  return out;
}
std::string array(std::initializer_list<std::string> items) {
  std::string out(1, static_cast<char>(0x90 | items.size()));
  for (const auto& i : items) out += i;
  return out;
}

std::string entry(const std::string& type, const std::string& key_type = str("Physical")) {
  return map({{str("hotkey_type"), type},
              {str("key_type"), key_type},
              {str("continuous"), boolean(false)},
              {str("key"), str("")},
              {str("ctrl"), boolean(false)},
              {str("shift"), boolean(false)},
              {str("alt"), boolean(false)}});
}
std::string type(std::string_view group, std::string_view action) {
  return map({{str(group), str(action)}});
}

std::string root(const std::string& version, const std::string& common, const std::string& pane,
                 const std::string& chart_entry = "") {
  if (chart_entry.empty()) {
    return map({{str("version"), version},
                {str("common"), common},
                {str("tab"), array({})},
                {str("pane"), pane},
                {str("order_book"), array({})}});
  }
  return map({{str("version"), version},
              {str("common"), common},
              {str("tab"), array({})},
              {str("pane"), pane},
              {str("order_book"), array({})},
              {str("chart"), chart_entry}});
}

std::expected<Hotkeys, vantrell::SerdeError> read_mp(const std::string& bytes) {
  return read_hotkeys(StorageFormat::MsgPack, bytes);
}

TEST(HotkeysMsgPack, WrittenForm) {
  Hotkeys h;
  h.common.clear();
  h.tab.clear();
  h.pane.clear();
  h.order_book = {default_order_book_hotkey(OrderBookHotkey::Scaling)};
  h.chart.clear();
  auto bytes = write_hotkeys(StorageFormat::MsgPack, h);
  ASSERT_TRUE(bytes);
  const std::string ob = map({{str("hotkey_type"), type("OrderBook", "Scaling")},
                              {str("key_type"), str("Physical")},
                              {str("continuous"), boolean(true)},
                              {str("key"), str("KeyH")},
                              {str("ctrl"), boolean(false)},
                              {str("shift"), boolean(false)},
                              {str("alt"), boolean(false)}});
  EXPECT_EQ(*bytes, map({{str("version"), uint(3)},
                         {str("common"), array({})},
                         {str("tab"), array({})},
                         {str("pane"), array({})},
                         {str("order_book"), array({ob})},
                         {str("chart"), array({})}}));
}

TEST(HotkeysMsgPack, RootForms) {
  const std::string common = array({entry(type("Common", "CopyTicker"))});
  auto by_name = read_mp(root(uint(3), common, array({})));
  ASSERT_TRUE(by_name) << by_name.error().to_string();
  EXPECT_EQ(by_name->chart, default_chart_hotkeys());
  // Keys in another order, and keyed by position.
  auto reordered = read_mp(map({{str("order_book"), array({})},
                                {str("pane"), array({})},
                                {str("tab"), array({})},
                                {str("common"), common},
                                {str("version"), uint(3)}}));
  ASSERT_TRUE(reordered) << reordered.error().to_string();
  EXPECT_EQ(*reordered, *by_name);
  auto positions = read_mp(map({{uint(0), uint(3)},
                                {uint(1), common},
                                {uint(2), array({})},
                                {uint(3), array({})},
                                {uint(4), array({})},
                                {uint(9), str("skipped")}}));
  ASSERT_TRUE(positions) << positions.error().to_string();
  EXPECT_EQ(*positions, *by_name);
  // An array of five values takes the built-in chart list; four or seven values fail.
  auto five = read_mp(array({uint(3), common, array({}), array({}), array({})}));
  ASSERT_TRUE(five) << five.error().to_string();
  EXPECT_EQ(*five, *by_name);
  EXPECT_FALSE(read_mp(array({uint(3), common, array({}), array({})})));
  EXPECT_FALSE(
      read_mp(array({uint(3), common, array({}), array({}), array({}), array({}), array({})})));
  // An entry as an array of its seven values.
  auto entry_array =
      read_mp(root(uint(3),
                   array({array({type("Tab", "New"), str("Physical"), boolean(false), str(""),
                                 boolean(false), boolean(false), boolean(false)})}),
                   array({})));
  ASSERT_TRUE(entry_array) << entry_array.error().to_string();
  EXPECT_EQ(entry_array->common[0], unbound_hotkey(TabHotkey::New));
}

TEST(HotkeysMsgPack, Version) {
  EXPECT_EQ(read_mp(root(uint(4294967295u), array({}), array({})))->version, 4294967295u);
  EXPECT_FALSE(read_mp(root(uint(4294967296u), array({}), array({}))));
  EXPECT_FALSE(read_mp(root(neg_one(), array({}), array({}))));
}

TEST(HotkeysMsgPack, Identifiers) {
  struct Case {
    const char* name;
    std::string entry;
    bool reads;
  };
  const std::vector<Case> cases = {
      {"group name alone", entry(str("Chart")), false},
      {"group to action", entry(type("Chart", "TimeFrame1m")), true},
      {"action as a one-key map with nil",
       entry(map({{str("Chart"), map({{str("TimeFrame1m"), nil()}})}})), true},
      {"action as a one-key map with false",
       entry(map({{str("Chart"), map({{str("TimeFrame1m"), boolean(false)}})}})), false},
      {"two groups", entry(map({{str("Chart"), str("TimeFrame1m")}, {str("Tab"), str("New")}})),
       false},
      {"action index 9", entry(map({{str("Chart"), uint(9)}})), true},
      {"action index 10", entry(map({{str("Chart"), uint(10)}})), false},
      {"group index", entry(map({{uint(4), str("TimeFrame1m")}})), true},
      {"group index 5", entry(map({{uint(5), str("TimeFrame1m")}})), false},
      {"key type index 1", entry(type("Chart", "TimeFrame1m"), uint(1)), true},
      {"key type index 2", entry(type("Chart", "TimeFrame1m"), uint(2)), false},
      {"key type as a map", entry(type("Chart", "TimeFrame1m"), map({{str("Named"), nil()}})),
       true},
      {"action of another group", entry(type("OrderBook", "TimeFrame1m")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto strict = read_mp(root(uint(3), array({c.entry}), array({})));
    EXPECT_EQ(strict.has_value(), c.reads) << (strict ? "" : strict.error().to_string());
    auto tolerant =
        read_mp(root(uint(3), array({}), array({c.entry, entry(type("Pane", "Close"))})));
    ASSERT_TRUE(tolerant) << tolerant.error().to_string();
    EXPECT_EQ(tolerant->pane.size(), c.reads ? 2u : 1u);
  }
  auto ob = read_mp(root(uint(3), array({}), array({}), array({})));
  ASSERT_TRUE(ob);
  EXPECT_TRUE(ob->chart.empty());
  auto sml =
      read_hotkeys(StorageFormat::MsgPack,
                   root(uint(3), array({entry(map({{str("OrderBook"), uint(33)}}))}), array({})));
  ASSERT_TRUE(sml);
  EXPECT_EQ(sml->common[0].hotkey_type, HotkeyType(OrderBookHotkey::ToggleSml));
  EXPECT_FALSE(
      read_mp(root(uint(3), array({entry(map({{str("OrderBook"), uint(34)}}))}), array({}))));
  // Flags are booleans only.
  std::string flag_as_int = entry(type("Tab", "New"));
  flag_as_int.back() = 0x00;
  EXPECT_FALSE(read_mp(root(uint(3), array({flag_as_int}), array({}))));
}

}  // namespace

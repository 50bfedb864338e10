#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/storage/layout/tree/windows.h"
#include "tests/core/storage/layout/tree/layout_test_util.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace layout_test;
using storage_test::read_text;
using storage_test::write_text;
using vantrell::Format;
using vantrell::from_bytes;
using vantrell::from_msgpack;
using vantrell::to_bytes;
using vantrell::to_msgpack;

PersistedWindow window(std::optional<Point> position, bool maximized, std::string tab_name) {
  PersistedWindow w;
  w.position = position;
  w.size = {1600, 900};
  w.maximized = maximized;
  w.tabs = split_tabs();
  w.tabs.tabs[0].name = std::move(tab_name);
  return w;
}

class WindowsFile : public storage_test::DataFolder {};

TEST_F(WindowsFile, SavesPrettyRonIntoANewStateFolderAndReadsItBack) {
  ASSERT_FALSE(std::filesystem::exists(path("state")));
  PersistedWindows saved = persisted_windows(
      {window(std::nullopt, true, "Main"), window(Point{10, 20.5F}, false, "B")}, std::nullopt);
  ASSERT_TRUE(save_windows_state(saved));
  const std::string text = read_text(path("state/windows.ron"));
  EXPECT_TRUE(
      text.starts_with("(\n    version: 1,\n    windows: [\n        (\n"
                       "            position: None,\n            size: (\n"
                       "                width: 1600.0,\n                height: 900.0,\n"
                       "            ),\n            maximized: true,\n"
                       "            tabs: (\n                tabs: [\n"))
      << text;
  EXPECT_NE(text.find("position: Some((\n                x: 10.0,\n                y: 20.5,\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("\n    ],\n)")) << text;
  auto back = try_load_windows_state();
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, saved);
  // Nothing changed: the second save writes the same bytes.
  ASSERT_TRUE(save_windows_state(*back));
  EXPECT_EQ(read_text(path("state/windows.ron")), text);
}

TEST_F(WindowsFile, NoWindowsIsAnEmptyList) {
  ASSERT_TRUE(save_windows_state(persisted_windows({}, 0)));
  EXPECT_EQ(read_text(path("state/windows.ron")), "(\n    version: 1,\n    windows: [],\n)");
}

TEST_F(WindowsFile, AFailedEncodingLeavesThePreviousFile) {
  write_text(path("state/windows.ron"), "(version: 1, windows: [])");
  PersistedWindow w = window(std::nullopt, false, "Deep");
  Configuration deep;
  for (int i = 0; i < 200; ++i) deep = Configuration::split(Axis::Vertical, 0.5F, deep, {});
  w.tabs.tabs[0].panes.root = deep;
  auto saved = save_windows_state(persisted_windows({w}, 0));
  ASSERT_FALSE(saved);
  EXPECT_EQ(read_text(path("state/windows.ron")), "(version: 1, windows: [])");
}

TEST_F(WindowsFile, ABadTabAnywhereFailsTheWholeFile) {
  write_text(path("state/windows.ron"),
             with_uuid("(version: 1, windows: [(size: (width: 1.0, height: 2.0), tabs: ()),"
                       " (size: (width: 1.0, height: 2.0), tabs: (tabs: [(id: \"U\", name: "
                       "\"x\")]))])"));
  auto r = try_load_windows_state();
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().to_string().find("Unexpected missing field named `panes` in `Tab`"),
            std::string::npos)
      << r.error().to_string();
}

TEST(WindowsOrder, TheMainWindowComesFirstAndNoneIsLost) {
  std::vector<PersistedWindow> ws = {window(std::nullopt, false, "A"),
                                     window(std::nullopt, false, "B"),
                                     window(std::nullopt, false, "C")};
  auto names = [](const PersistedWindows& p) {
    std::string out;
    for (const auto& w : p.windows) out += w.tabs.tabs[0].name;
    return out;
  };
  EXPECT_EQ(names(persisted_windows(ws, 1)), "BAC");
  EXPECT_EQ(names(persisted_windows(ws, std::nullopt)), "ABC");
  EXPECT_EQ(names(persisted_windows(ws, 7)), "ABC");  // the main window is no longer open
  EXPECT_EQ(persisted_windows(ws, 0).version, 1u);
}

TEST(WindowsForms, MessagePackAndYaml) {
  PersistedWindows p = persisted_windows({window(std::nullopt, true, "Main")}, 0);
  p.windows[0].tabs = Tabs{};
  Mp m;
  m.map(2).str("version").uint(1).str("windows").arr(1).map(4);
  m.str("position").nil().str("size").map(2).str("width");
  m.raw(std::string("\xca\x44\xc8\x00\x00", 5)).str("height");
  m.raw(std::string("\xca\x44\x61\x00\x00", 5));
  m.str("maximized").boolean(true).str("tabs").map(3).str("tabs").arr(0).str("active_stack");
  m.arr(0).str("active").bin(std::string(16, '\0'));
  EXPECT_EQ(to_msgpack(p), m.bytes());
  auto back = from_msgpack<PersistedWindows>(m.bytes());
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, p);

  auto yaml = to_bytes(Format::Yaml, p);
  ASSERT_TRUE(yaml) << yaml.error().to_string();
  EXPECT_NE(yaml->find("position: null"), std::string::npos) << *yaml;
  EXPECT_NE(yaml->find("maximized: true"), std::string::npos) << *yaml;
  auto again = from_bytes<PersistedWindows>(Format::Yaml, *yaml);
  ASSERT_TRUE(again) << again.error().to_string();
  EXPECT_EQ(*again, p);

  // An empty value under `tabs` is the empty tab list; a tab name of digits stays a text.
  auto empty_tabs = from_bytes<PersistedWindow>(
      Format::Yaml, "position: null\nsize: {width: 1.0, height: 2.0}\ntabs:\n");
  ASSERT_TRUE(empty_tabs) << empty_tabs.error().to_string();
  EXPECT_EQ(empty_tabs->tabs, Tabs{});
  PersistedWindow digits = window(std::nullopt, false, "1");
  auto digits_yaml = to_bytes(Format::Yaml, digits);
  ASSERT_TRUE(digits_yaml);
  EXPECT_NE(digits_yaml->find("name: '1'"), std::string::npos) << *digits_yaml;
  EXPECT_EQ(from_bytes<PersistedWindow>(Format::Yaml, *digits_yaml).value(), digits);
}

}  // namespace

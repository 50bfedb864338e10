#include <gtest/gtest.h>

#include "tests/core/storage/settings/hotkeys/test_support.h"
#include "tests/core/storage/fixture.h"

namespace {

using namespace hotkeys_test;
using storage_test::folder_names;
using storage_test::read_text;
using storage_test::write_text;

class HotkeysStore : public storage_test::DataFolder {
 protected:
  std::filesystem::path file() const { return path("config/hotkeys.yaml"); }
  Hotkeys stored() const {
    auto h = read_hotkeys(StorageFormat::Yaml, read_text(file()));
    EXPECT_TRUE(h) << h.error().to_string();
    return h ? *h : Hotkeys{};
  }
};

TEST_F(HotkeysStore, NoFileWritesTheSortedBuiltInBindings) {
  auto missing = load_hotkeys();
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().is_not_found());

  const Hotkeys h = init_hotkeys();
  EXPECT_EQ(h, normalize_hotkeys(default_hotkeys()));
  EXPECT_EQ(stored(), h);
  EXPECT_EQ(h.order_book[26].hotkey_type, HotkeyType(OrderBookHotkey::ClearLevels));
  EXPECT_TRUE(logs_.find("Hotkeys file not found, creating default storage"));
  EXPECT_FALSE(logs_.find("Failed to save hotkeys"));
}

TEST_F(HotkeysStore, OldVersionIsReplaced) {
  for (const char* version : {"2", ""}) {
    std::string text = yaml_doc(yaml_entry("!Common CopyTicker", "KeyZ"), "", "", "", version);
    if (*version == 0) text = text.substr(text.find('\n') + 1);
    write_text(file(), text);
    const Hotkeys h = init_hotkeys();
    EXPECT_EQ(h, normalize_hotkeys(default_hotkeys())) << version;
    EXPECT_EQ(stored().version, 3u);
    EXPECT_EQ(stored().common[3].key, "KeyC");
  }
}

TEST_F(HotkeysStore, NewerVersionIsKeptAndCompleted) {
  write_text(file(),
             yaml_doc(yaml_entry("!Common CopyTicker", "KeyZ"), yaml_entry("!Tab Close", "KeyW"),
                      "", yaml_entry("!OrderBook PlaceTakeProfitMarket", "KeyT"), "4"));
  const Hotkeys h = init_hotkeys();
  EXPECT_EQ(h.version, 4u);
  ASSERT_EQ(h.common.size(), 6u);
  EXPECT_EQ(h.common[3].key, "KeyZ");
  EXPECT_EQ(h.common[0], default_common_hotkey(CommonHotkey::CenterOrderBooks));
  EXPECT_EQ(h.tab.size(), 4u);
  EXPECT_EQ(h.pane, default_pane_hotkeys());
  EXPECT_EQ(h.order_book.size(), 33u);
  EXPECT_EQ(stored(), h);
  EXPECT_NE(read_text(file()).find("version: 4\n"), std::string::npos);
}

TEST_F(HotkeysStore, UnreadableFileIsSetAsideAndReplaced) {
  const std::string bad = yaml_doc(yaml_entry("!Common NoSuchAction"), "", "", "");
  write_text(file(), bad);
  const Hotkeys h = init_hotkeys();
  EXPECT_EQ(h, normalize_hotkeys(default_hotkeys()));
  EXPECT_EQ(stored(), h);
  EXPECT_TRUE(logs_.find("Hotkeys load error, creating default storage"));
  EXPECT_EQ(folder_names(path("config")),
            (std::vector<std::string>{"hotkeys.yaml", "hotkeys.yaml.corrupt-1704067200.bak"}));
  EXPECT_EQ(read_text(path("config/hotkeys.yaml.corrupt-1704067200.bak")), bad);
}

TEST_F(HotkeysStore, BadEntryInATolerantListKeepsTheFile) {
  write_text(file(),
             yaml_doc("", "", yaml_entry("!Pane Resize") + yaml_entry("!Pane Close", "KeyQ"), ""));
  const Hotkeys h = init_hotkeys();
  EXPECT_EQ(h.pane.size(), 4u);
  EXPECT_EQ(h.pane[3].key, "KeyQ");
  EXPECT_FALSE(logs_.find("Hotkeys load error, creating default storage"));
  EXPECT_EQ(folder_names(path("config")), (std::vector<std::string>{"hotkeys.yaml"}));
}

TEST_F(HotkeysStore, InvalidTextIsUnreadable) {
  for (std::string text : {std::string(), std::string("version: 3\n---\nversion: 3\n"),
                           yaml_doc("", "", "", "") + "# \xff\xfe\n"}) {
    write_text(file(), text);
    EXPECT_FALSE(load_hotkeys());
  }
}

TEST_F(HotkeysStore, SaveAndLoad) {
  Hotkeys h;
  h.common[0].key = "KeyQ";
  ASSERT_TRUE(save_hotkeys(h));
  auto back = load_hotkeys();
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, h);
}

}  // namespace

namespace {

TEST_F(HotkeysStore, SaveJobOwnsItsCopy) {
  Hotkeys h;
  h.tab.clear();
  auto job = make_hotkeys_save_job(h);
  h.tab = default_tab_hotkeys();
  ASSERT_TRUE(job());
  EXPECT_TRUE(stored().tab.empty());
}

}  // namespace

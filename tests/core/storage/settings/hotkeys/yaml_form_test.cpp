#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "tests/core/storage/settings/hotkeys/test_support.h"

namespace {

using namespace hotkeys_test;

std::expected<Hotkeys, vantrell::SerdeError> read_yaml(std::string_view text) {
  return read_hotkeys(StorageFormat::Yaml, text);
}

TEST(HotkeysYaml, WritesTheGroupAsATagOnTheActionName) {
  Hotkeys h = default_hotkeys();
  h.common = {default_common_hotkey(CommonHotkey::CancelAllAllWindows)};
  h.tab.clear();
  h.pane.clear();
  h.order_book = {default_order_book_hotkey(OrderBookHotkey::CancelAllOpenOrders)};
  h.chart = {unbound_hotkey(ChartHotkey::ToggleVolume)};
  auto text = write_hotkeys(StorageFormat::Yaml, h);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_EQ(*text,
            "version: 3\n"
            "common:\n"
            "- hotkey_type: !Common CancelAllAllWindows\n"
            "  key_type: Physical\n"
            "  continuous: false\n"
            "  key: KeyA\n"
            "  ctrl: true\n"
            "  shift: true\n"
            "  alt: false\n"
            "tab: []\n"
            "pane: []\n"
            "order_book:\n"
            "- hotkey_type: !OrderBook CancelAllOpenOrders\n"
            "  key_type: Named\n"
            "  continuous: false\n"
            "  key: Space\n"
            "  ctrl: false\n"
            "  shift: false\n"
            "  alt: false\n"
            "chart:\n"
            "- hotkey_type: !Chart ToggleVolume\n"
            "  key_type: Physical\n"
            "  continuous: false\n"
            "  key: ''\n"
            "  ctrl: false\n"
            "  shift: false\n"
            "  alt: false\n");
}

TEST(HotkeysYaml, WorkedExampleCompletesTheOrderBookList) {
  const std::string text = "version: 3\ncommon: []\ntab: []\npane: []\norder_book:\n" +
                           yaml_entry("!OrderBook Scaling", "KeyH") +
                           yaml_entry("!OrderBook PlaceClosingPositionOrder", "AltLeft") +
                           "chart:\n" + yaml_entry("!Chart TimeFrame1m");
  auto h = read_yaml(text);
  ASSERT_TRUE(h) << h.error().to_string();
  EXPECT_EQ(h->version, 3u);
  EXPECT_TRUE(h->common.empty() && h->tab.empty() && h->pane.empty());
  ASSERT_EQ(h->order_book.size(), 33u);
  EXPECT_EQ(h->order_book[0].hotkey_type, HotkeyType(OrderBookHotkey::Scaling));
  EXPECT_EQ(h->order_book[0].key, "KeyH");
  EXPECT_EQ(h->order_book[1].hotkey_type, HotkeyType(OrderBookHotkey::PlaceClosingPositionOrder));
  EXPECT_EQ(h->order_book[2], default_order_book_hotkey(OrderBookHotkey::BuyMarket));
  EXPECT_EQ(h->order_book.back(), default_order_book_hotkey(OrderBookHotkey::ToggleDynamicRuler));
  ASSERT_EQ(h->chart.size(), 1u);
  EXPECT_EQ(h->chart[0], unbound_hotkey(ChartHotkey::TimeFrame1m));
}

TEST(HotkeysYaml, AbsentKeys) {
  auto no_version_no_chart = read_yaml("common: []\ntab: []\npane: []\norder_book: []\n");
  ASSERT_TRUE(no_version_no_chart) << no_version_no_chart.error().to_string();
  EXPECT_EQ(no_version_no_chart->version, 0u);
  EXPECT_EQ(no_version_no_chart->chart, default_chart_hotkeys());
  EXPECT_EQ(no_version_no_chart->order_book, default_order_book_hotkeys());

  struct Case {
    const char* text;
    const char* missing;
  };
  for (const Case& c :
       {Case{"tab: []\npane: []\norder_book: []\n", "common"},
        Case{"common: []\npane: []\norder_book: []\n", "tab"},
        Case{"common: []\ntab: []\norder_book: []\n", "pane"},
        Case{"common: []\ntab: []\npane: []\n", "order_book"}, Case{"version: 3\n", "common"}}) {
    auto h = read_yaml(c.text);
    ASSERT_FALSE(h) << c.text;
    EXPECT_NE(h.error().to_string().find(std::string("missing field `") + c.missing + "`"),
              std::string::npos)
        << h.error().to_string();
  }
}

TEST(HotkeysYaml, DocumentsThatDoNotRead) {
  for (const char* text :
       {"", "# only a comment\n", "- 1\n", "just text\n",
        "common: []\ntab: []\npane: []\norder_book: []\n---\nversion: 3\n",
        "version: 4294967296\ncommon: []\ntab: []\npane: []\norder_book: []\n",
        "version: -1\ncommon: []\ntab: []\npane: []\norder_book: []\n",
        "version: 3\ncommon: null\ntab: []\npane: []\norder_book: []\n",
        "version: 3\ncommon: []\ntab: []\npane: ~\norder_book: []\n",
        "version: 3\ncommon: []\ntab: []\npane: []\norder_book: {}\n",
        "version: 3\nversion: 3\ncommon: []\ntab: []\npane: []\norder_book: []\n"}) {
    EXPECT_FALSE(read_yaml(text)) << text;
  }
  auto max = read_yaml("version: 4294967295\ncommon: []\ntab: []\npane: []\norder_book: []\n");
  ASSERT_TRUE(max);
  EXPECT_EQ(max->version, 4294967295u);
}

TEST(HotkeysYaml, EmptyValueIsAnEmptyList) {
  auto h = read_yaml("version: 3\ncommon:\ntab:\npane:\norder_book:\nchart:\nextra: [1, {a: b}]\n");
  ASSERT_TRUE(h) << h.error().to_string();
  EXPECT_TRUE(h->common.empty() && h->tab.empty() && h->pane.empty() && h->chart.empty());
  EXPECT_EQ(h->order_book, default_order_book_hotkeys());
}

// An entry read in a strict list (common) and in a tolerant one (pane): the strict list fails
// the whole read, the tolerant one drops the entry and keeps the next.
struct EntryCase {
  const char* name;
  std::string entry;  // in the pane list; a copy with the Common group goes to common
  std::string common_entry;
  bool strict_reads;
  bool tolerant_keeps;
};

TEST(HotkeysYaml, StrictAndTolerantEntries) {
  const std::vector<EntryCase> cases = {
      {"plain group name", yaml_entry("Pane"), yaml_entry("Common"), false, false},
      {"one-key mapping", yaml_entry("{Pane: Close}"), yaml_entry("{Common: CopyTicker}"), false,
       false},
      {"tag without action", yaml_entry("!Pane"), yaml_entry("!Common"), false, false},
      {"tag on empty text", yaml_entry("!Pane ''"), yaml_entry("!Common ''"), false, false},
      {"unknown action", yaml_entry("!Pane Resize"), yaml_entry("!Common Resize"), false, false},
      {"other letter case", yaml_entry("!Pane close"), yaml_entry("!Common copyTicker"), false,
       false},
      {"unknown group", yaml_entry("!Window Close"), yaml_entry("!Window Close"), false, false},
      {"action of another group", yaml_entry("!Pane New"), yaml_entry("!Common BuyMarket"), false,
       false},
      {"key with nothing after the colon", yaml_entry("!Pane Close", ""),
       yaml_entry("!Common CopyTicker", ""), true, false},
      {"key as a number", yaml_entry("!Pane Close", "1"), yaml_entry("!Common CopyTicker", "1"),
       true, false},
      {"quoted number key", yaml_entry("!Pane Close", "'1'"),
       yaml_entry("!Common CopyTicker", "'1'"), true, true},
      {"extra key", yaml_entry("!Pane Close", "KeyX", "note: 5"),
       yaml_entry("!Common CopyTicker", "KeyX", "note: 5"), true, true},
      {"key type as a tag",
       "  - hotkey_type: !Pane Close\n    key_type: !Named\n    continuous: "
       "false\n    key: Space\n    ctrl: false\n    shift: false\n    alt: "
       "false\n",
       "  - hotkey_type: !Common CopyTicker\n    key_type: !Named\n    continuous: false\n    key: "
       "Space\n    ctrl: false\n    shift: false\n    alt: false\n",
       true, true},
      {"missing alt",
       "  - hotkey_type: !Pane Close\n    key_type: Physical\n    continuous: "
       "false\n    key: ''\n    ctrl: false\n    shift: false\n",
       "  - hotkey_type: !Common CopyTicker\n    key_type: Physical\n    continuous: false\n    "
       "key: ''\n    ctrl: false\n    shift: false\n",
       false, false},
      {"flag as text",
       yaml_entry("!Pane Close", "''", "alt: 'yes'")
           .replace(yaml_entry("!Pane Close").find("    alt: false\n"), 15, ""),
       yaml_entry("!Common CopyTicker", "''", "alt: 'yes'")
           .replace(yaml_entry("!Common CopyTicker").find("    alt: false\n"), 15, ""),
       false, false},
      {"null element", "  - ~\n", "  - ~\n", false, false},
      {"tagged scalar element", "  - !Pane Close\n", "  - !Common CopyTicker\n", false, false},
      {"empty element", "  -\n", "  -\n", false, false},
      {"scalar element", "  - Close\n", "  - CopyTicker\n", false, false},
  };
  const std::string keep_pane = yaml_entry("!Pane MaximizeRestore");
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto strict = read_yaml(yaml_doc(c.common_entry, "", "", ""));
    EXPECT_EQ(strict.has_value(), c.strict_reads) << (strict ? "" : strict.error().to_string());
    auto tolerant = read_yaml(yaml_doc("", "", c.entry + keep_pane, ""));
    ASSERT_TRUE(tolerant) << tolerant.error().to_string();
    ASSERT_EQ(tolerant->pane.size(), c.tolerant_keeps ? 2u : 1u);
    EXPECT_EQ(tolerant->pane.back().hotkey_type, HotkeyType(PaneHotkey::MaximizeRestore));
    // The order-book list is tolerant as well.
    auto ob = read_yaml(yaml_doc("", "", "", c.entry));
    ASSERT_TRUE(ob) << ob.error().to_string();
    EXPECT_EQ(ob->order_book.size(), 33u + (c.tolerant_keeps ? 1 : 0));
  }
}

TEST(HotkeysYaml, TagOnATolerantEntryIsNoPartOfIt) {
  std::string tagged = yaml_entry("!Pane Close", "KeyQ");
  tagged.replace(tagged.find("- "), 2, "- !Binding\n    ");
  auto h = read_yaml(yaml_doc("", "", tagged, ""));
  ASSERT_TRUE(h) << h.error().to_string();
  ASSERT_EQ(h->pane.size(), 1u);
  EXPECT_EQ(h->pane[0].key, "KeyQ");
}

TEST(HotkeysYaml, StrictEntryValues) {
  auto h = read_yaml(yaml_doc(yaml_entry("!Common CopyTicker", "1") +
                                  yaml_entry("!Chart TimeFrame1m", "") +
                                  yaml_entry("!Tab Close", "\"F1\""),
                              yaml_entry("!Tab Close") + yaml_entry("!Pane Close"), "", ""));
  ASSERT_TRUE(h) << h.error().to_string();
  ASSERT_EQ(h->common.size(), 3u);
  EXPECT_EQ(h->common[0].key, "1");
  EXPECT_EQ(h->common[1].key, "");
  // An entry of another group stays in the list it was found in, as written.
  EXPECT_EQ(h->common[1].hotkey_type, HotkeyType(ChartHotkey::TimeFrame1m));
  EXPECT_EQ(h->common[2].key, "F1");
  // Close of Tab and Close of Pane are two actions.
  EXPECT_EQ(h->tab[0].hotkey_type, HotkeyType(TabHotkey::Close));
  EXPECT_EQ(h->tab[1].hotkey_type, HotkeyType(PaneHotkey::Close));
  EXPECT_NE(h->tab[0].hotkey_type, h->tab[1].hotkey_type);
}

TEST(HotkeysYaml, RepeatedKeysInsideAnEntry) {
  const std::string twice_ctrl = yaml_entry("!Pane Close", "''", "ctrl: true");
  const std::string twice_extra = yaml_entry("!Pane Close", "''", "note: 1\n    note: 2");
  const std::string twice_ctrl_c = yaml_entry("!Common CopyTicker", "''", "ctrl: true");
  const std::string twice_extra_c = yaml_entry("!Common CopyTicker", "''", "note: 1\n    note: 2");
  // One of the seven twice: every list fails.
  EXPECT_FALSE(read_yaml(yaml_doc(twice_ctrl_c, "", "", "")));
  EXPECT_FALSE(read_yaml(yaml_doc("", "", twice_ctrl, "")));
  EXPECT_FALSE(read_yaml(yaml_doc("", "", "", twice_ctrl)));
  // Another key twice: skipped in a strict list, refused in a tolerant one.
  EXPECT_TRUE(read_yaml(yaml_doc(twice_extra_c, "", "", "")));
  EXPECT_FALSE(read_yaml(yaml_doc("", "", twice_extra, "")));
}

TEST(HotkeysYaml, OrderBookListIsRepairedOnRead) {
  // The retired action and an unknown one are dropped, the rest appended in default order.
  auto h = read_yaml(yaml_doc(
      "", "", "",
      yaml_entry("!OrderBook PlaceTakeProfitMarket", "KeyT") +
          yaml_entry("!OrderBook ToggleSml", "KeyS") + yaml_entry("!OrderBook NoSuchAction") +
          yaml_entry("!Chart TimeFrame1m") + yaml_entry("!OrderBook ToggleSml", "KeyZ")));
  ASSERT_TRUE(h) << h.error().to_string();
  ASSERT_EQ(h->order_book.size(), 3u + 32u);
  EXPECT_EQ(h->order_book[0].key, "KeyS");
  EXPECT_EQ(h->order_book[1].hotkey_type, HotkeyType(ChartHotkey::TimeFrame1m));
  EXPECT_EQ(h->order_book[2].key, "KeyZ");
  HotkeyList appended(h->order_book.begin() + 3, h->order_book.end());
  HotkeyList expected;
  for (OrderBookHotkey a : kDefaultOrderBookActions) {
    if (a != OrderBookHotkey::ToggleSml) expected.push_back(default_order_book_hotkey(a));
  }
  EXPECT_EQ(appended, expected);
  // The pane list is not completed while it is read.
  auto p = read_yaml(yaml_doc("", "", yaml_entry("!Pane Close"), ""));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->pane.size(), 1u);
}

TEST(HotkeysYaml, DefaultRoundTripKeepsEveryEntry) {
  const Hotkeys h = normalize_hotkeys(default_hotkeys());
  auto text = write_hotkeys(StorageFormat::Yaml, h);
  ASSERT_TRUE(text);
  auto back = read_yaml(*text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, h);
}

}  // namespace

namespace {

// A document that carries the bindings as one of its members, as the settings bundle does.
struct Carrier {
  std::optional<Hotkeys> hotkeys;
};
BOOST_DESCRIBE_STRUCT(Carrier, (), (hotkeys))
inline void serde_record(vantrell::serde::RecordBuilder<Carrier>& r) {
  r.name("Carrier");
}

TEST(HotkeysYaml, InsideAnotherDocument) {
  Carrier c{normalize_hotkeys(default_hotkeys())};
  for (auto f : {vantrell::Format::Yaml, vantrell::Format::Ron, vantrell::Format::MessagePack,
                 vantrell::Format::Json}) {
    auto text = vantrell::to_bytes(f, c);
    ASSERT_TRUE(text) << text.error().to_string();
    auto back = vantrell::from_bytes<Carrier>(f, *text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(back->hotkeys, c.hotkeys);
  }
  auto none = vantrell::to_bytes(vantrell::Format::Yaml, Carrier{});
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, "hotkeys: null\n");
  auto yaml = vantrell::to_bytes(vantrell::Format::Yaml, c);
  EXPECT_NE(yaml->find("  - hotkey_type: !OrderBook BuyMarket\n"), std::string::npos) << *yaml;
}

}  // namespace

#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/storage/layout/tree/tabs.h"
#include "tests/core/storage/layout/tree/layout_test_util.h"

namespace {

using namespace layout_test;
using vantrell::Format;
using vantrell::from_bytes;
using vantrell::from_msgpack;
using vantrell::to_bytes;
using vantrell::to_msgpack;

constexpr std::string_view kPrettySplit = R"((
    tabs: [
        (
            id: "U",
            name: "Main",
            panes: (Split(
                axis: Vertical,
                ratio: 0.5,
                a: Pane((
                    content: Empty,
                    link: None,
                )),
                b: Pane((
                    content: Empty,
                    link: None,
                )),
            )),
            layout_customized: false,
        ),
    ],
    active_stack: [
        "U",
    ],
    active: "U",
))";

TEST(TabsRon, WritesThePrettyLayoutAndReadsItBack) {
  auto text = serialize_tabs(split_tabs());
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_EQ(*text, with_uuid(std::string(kPrettySplit)));
  auto back = deserialize_tabs(*text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, split_tabs());
}

TEST(TabsRon, CompactFormHasNoBlanksOrTrailingCommas) {
  Tabs t;
  Tab tab;
  tab.id = uuid();
  tab.name = "Main";
  t.tabs.push_back(tab);
  t.active_stack.push_back(uuid());
  t.active = uuid();
  auto text = serialize_tabs_compact(t);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_EQ(*text,
            with_uuid("(tabs:[(id:\"U\",name:\"Main\",panes:(Pane((content:Empty,link:None)))"
                      ",layout_customized:false)],active_stack:[\"U\"],active:\"U\")"));
  auto back = deserialize_tabs(*text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, t);
}

TEST(TabsRon, CompactKeepsBlanksAndEscapesInsideTexts) {
  Tabs t = split_tabs();
  t.tabs[0].name = "a \"b\", c) ]\\ 'д'";
  std::get<Split>(t.tabs[0].panes.root).a->emplace<PaneNode>().pane.link = " x, ) ";
  auto text = serialize_tabs_compact(t);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_NE(text->find(R"("a \"b\", c) ]\\ \'д\'")"), std::string::npos) << *text;
  EXPECT_EQ(text->find('\n'), std::string::npos);
  auto back = deserialize_tabs(*text);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, t);
}

TEST(TabsRon, EmptyRecordsReadAsTheEmptyTabList) {
  for (std::string_view text : {"()", "(tabs: [])", "Tabs()", " ( ) // nothing\n"}) {
    auto t = deserialize_tabs(text);
    ASSERT_TRUE(t) << text << ": " << t.error().to_string();
    EXPECT_TRUE(t->tabs.empty());
    EXPECT_TRUE(t->active_stack.empty());
    EXPECT_TRUE(t->active.is_nil());
  }
}

TEST(TabsRon, TabFieldsInAnyOrderWithNamesUnknownFieldsAndDefaults) {
  auto t = deserialize_tabs(with_uuid(R"(Tabs(
      active: "U",
      tabs: [Tab(panes: Panes(Pane((content: Empty, link: Some("1")))), color: "red",
                 extra: [1, (a: 2)], name: "Main", id: "U")],
  ))"));
  ASSERT_TRUE(t) << t.error().to_string();
  ASSERT_EQ(t->tabs.size(), 1u);
  EXPECT_EQ(t->tabs[0].id, uuid());
  EXPECT_EQ(t->tabs[0].name, "Main");
  EXPECT_FALSE(t->tabs[0].layout_customized);
  ASSERT_NE(t->tabs[0].panes.root.pane(), nullptr);
  EXPECT_EQ(t->tabs[0].panes.root.pane()->link, "1");
  EXPECT_TRUE(t->active_stack.empty());
  // Written again: the unknown fields are gone, the default is explicit.
  auto text = serialize_tabs_compact(*t);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("color"), std::string::npos);
  EXPECT_NE(text->find("layout_customized:false"), std::string::npos);
}

TEST(TabsRon, ReadFailuresNameTheFieldAndTheRecord) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string leaf = "panes: (Pane((content: Empty, link: None)))";
  const Case cases[] = {
      {"(tabs: [(id: \"U\", " + leaf + ")])", "Unexpected missing field named `name` in `Tab`"},
      {"(tabs: [(" + leaf + ")])", "Unexpected missing field named `id` in `Tab`"},
      {"(tabs: [(id: \"U\", name: \"a\")])", "Unexpected missing field named `panes` in `Tab`"},
      {"(tabs: [(id: \"U\", name: \"a\", name: \"a\", " + leaf + ")])",
       "Unexpected duplicate field named `name` in `Tab`"},
      {"(active: \"U\", active: \"U\")", "Unexpected duplicate field named `active` in `Tabs`"},
      {"(tabs: [(id: \"abc\", name: \"a\", " + leaf + ")])", "UUID parsing failed: "},
      {"(active: \"1234\")",
       "UUID parsing failed: invalid length: expected length 32 for simple format, found 4"},
      {"Window(tabs: [])", "Tabs"},
      {"(tabs: []) (tabs: [])", ""},
      {"(tabs: [], extra: [)", ""},
  };
  for (const Case& c : cases) {
    auto t = deserialize_tabs(with_uuid(c.text));
    ASSERT_FALSE(t) << c.text;
    EXPECT_NE(t.error().to_string().find(c.message), std::string::npos)
        << c.text << " -> " << t.error().to_string();
  }
}

TEST(TabsRon, UuidTextFormsReadAsOneIdAndWriteBackLowerHyphenated) {
  const std::string forms[] = {
      "0F8FAD5B-D9CB-469F-A165-70867728950E",
      "0f8fad5bd9cb469fa16570867728950e",
      "{0f8fad5b-d9cb-469f-a165-70867728950e}",
      "urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e",
  };
  for (const std::string& f : forms) {
    auto t = deserialize_tabs("(active: \"" + f + "\", active_stack: [r\"" + f + "\"])");
    ASSERT_TRUE(t) << f << ": " << t.error().to_string();
    EXPECT_EQ(t->active, uuid());
    ASSERT_EQ(t->active_stack.size(), 1u);
    EXPECT_EQ(t->active_stack[0], uuid());
    auto text = serialize_tabs_compact(*t);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(std::string("active:\"") + std::string(kU) + "\""), std::string::npos);
  }
}

// The MessagePack bytes of the split example: records as maps, UUIDs as 16-byte bins.
std::string split_msgpack() {
  Mp leaf;
  leaf.map(1).str("Pane").map(2).str("content").str("Empty").str("link").nil();
  Mp m;
  m.map(3).str("tabs").arr(1).map(4).str("id").bin(uuid_bytes()).str("name").str("Main");
  m.str("panes").map(1).str("Split").map(4).str("axis").str("Vertical").str("ratio");
  m.raw(std::string("\xca\x3f\x00\x00\x00", 5));
  m.str("a").raw(leaf.bytes()).str("b").raw(leaf.bytes());
  m.str("layout_customized").boolean(false);
  m.str("active_stack").arr(1).bin(uuid_bytes()).str("active").bin(uuid_bytes());
  return m.bytes();
}

TEST(TabsMsgPack, WritesMapsAndBinaryIdsAndReadsThemBack) {
  EXPECT_EQ(to_msgpack(split_tabs()), split_msgpack());
  auto back = from_msgpack<Tabs>(split_msgpack());
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(*back, split_tabs());
}

TEST(TabsMsgPack, PositionalAndNumberedForms) {
  Mp leaf;
  leaf.map(1).uint(1).arr(2).str("Empty").nil();
  // A tab as three items, a tab list as a map keyed by positions, an id as text.
  Mp m;
  m.map(2).uint(0).arr(1).arr(3).str(std::string(kU)).str("T").raw(leaf.bytes());
  m.uint(2).bin(uuid_bytes());
  auto t = from_msgpack<Tabs>(m.bytes());
  ASSERT_TRUE(t) << t.error().to_string();
  ASSERT_EQ(t->tabs.size(), 1u);
  EXPECT_EQ(t->tabs[0].id, uuid());
  EXPECT_EQ(t->tabs[0].name, "T");
  EXPECT_FALSE(t->tabs[0].layout_customized);
  EXPECT_EQ(t->active, uuid());

  for (const Mp& empty : {Mp().arr(0), Mp().map(0)}) {
    auto e = from_msgpack<Tabs>(empty.bytes());
    ASSERT_TRUE(e) << e.error().to_string();
    EXPECT_EQ(*e, Tabs{});
  }
}

TEST(TabsMsgPack, Failures) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {Mp().map(1).str("tabs").arr(1).arr(2).bin(uuid_bytes()).str("T").bytes(),
       "invalid length 2, expected struct Tab with 4 elements"},
      {Mp().map(2).str("tabs").arr(0).str("tabs").arr(0).bytes(), "duplicate field `tabs`"},
      {Mp().map(1).str("active").bin("12345").bytes(),
       "invalid length: expected 16 bytes, found 5"},
      {Mp().arr(4).arr(0).arr(0).bin(uuid_bytes()).nil().bytes(), ""},
  };
  for (const Case& c : cases) {
    auto t = from_msgpack<Tabs>(c.bytes);
    ASSERT_FALSE(t) << c.message;
    EXPECT_NE(t.error().to_string().find(c.message), std::string::npos) << t.error().to_string();
  }
}

TEST(TabsYaml, ReadsTheBlockFormAndWritesBackTheSameRecord) {
  const std::string yaml = "tabs:\n- id: " + std::string(kU) +
                           "\n  name: Main\n  panes: !Split\n    axis: Vertical\n    ratio: 0.5\n"
                           "    a: !Pane\n      content: Empty\n      link: null\n"
                           "    b: !Pane\n      content: Empty\n      link: null\n"
                           "  layout_customized: false\nactive_stack:\n- " +
                           std::string(kU) + "\nactive: " + std::string(kU) + "\n";
  auto t = from_bytes<Tabs>(Format::Yaml, yaml);
  ASSERT_TRUE(t) << t.error().to_string();
  EXPECT_EQ(*t, split_tabs());
  auto text = to_bytes(Format::Yaml, *t);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_EQ(*text, yaml);
  auto again = from_bytes<Tabs>(Format::Yaml, *text);
  ASSERT_TRUE(again) << again.error().to_string();
  EXPECT_EQ(*again, split_tabs());
}

TEST(TabsYaml, EmptyDocumentIsTheDefaultAndBadIdsFail) {
  auto e = from_bytes<Tabs>(Format::Yaml, "");
  ASSERT_TRUE(e) << e.error().to_string();
  EXPECT_EQ(*e, Tabs{});
  auto bad = from_bytes<Tabs>(Format::Yaml, "active: abc\n");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().to_string().find("UUID parsing failed"), std::string::npos);
  auto dup = from_bytes<Tabs>(Format::Yaml, "tabs: []\ntabs: []\n");
  ASSERT_FALSE(dup);
  EXPECT_NE(dup.error().to_string().find("duplicate field `tabs`"), std::string::npos);
}

TEST(TabsBuilders, SingleTabIsActiveAndOnTheStack) {
  Tabs t = single_tab();
  ASSERT_EQ(t.tabs.size(), 1u);
  EXPECT_EQ(t.tabs[0].name, "Tab 1");
  EXPECT_EQ(t.tabs[0].id.version(), 4);
  EXPECT_EQ(t.active, t.tabs[0].id);
  EXPECT_EQ(t.active_stack, std::vector<vantrell::Uuid>{t.tabs[0].id});
  EXPECT_TRUE(t.tabs[0].panes.root.pane()->content.is_empty());
}

}  // namespace

namespace {

using namespace layout_test;

TEST(TabsBar, AddActivateAndClose) {
  Tabs t;
  const auto a = add_tab(t, "A");
  const auto b = add_tab(t, "B");
  const auto c = add_tab(t, "C");
  EXPECT_EQ(t.active, c);
  EXPECT_EQ(t.active_stack, (std::vector{a, b, c}));
  ASSERT_TRUE(activate_tab(t, a));
  EXPECT_EQ(t.active_stack, (std::vector{b, c, a}));
  EXPECT_FALSE(activate_tab(t, uuid()));  // no such tab
  EXPECT_EQ(t.active, a);

  // Closing the active tab activates the last one left on the stack.
  ASSERT_TRUE(close_tab(t, a));
  EXPECT_EQ(t.active, c);
  EXPECT_EQ(t.active_stack, (std::vector{b, c}));
  // Closing another tab leaves the active one.
  ASSERT_TRUE(close_tab(t, b));
  EXPECT_EQ(t.active, c);
  EXPECT_EQ(t.active_stack, (std::vector{c}));
  // Closing the last tab makes a new "Tab 1".
  ASSERT_TRUE(close_tab(t, c));
  ASSERT_EQ(t.tabs.size(), 1u);
  EXPECT_EQ(t.tabs[0].name, "Tab 1");
  EXPECT_EQ(t.active, t.tabs[0].id);
  EXPECT_EQ(t.active_stack, (std::vector{t.tabs[0].id}));
  EXPECT_FALSE(close_tab(t, a));
}

TEST(TabsBar, ClosingWithAStackOfStaleIdsFallsBackToTheFirstTab) {
  Tabs t;
  const auto a = add_tab(t, "A");
  const auto b = add_tab(t, "B");
  t.active_stack = {uuid()};  // as read: an id of a tab long gone
  ASSERT_TRUE(close_tab(t, b));
  EXPECT_EQ(t.active, a);
  EXPECT_EQ(t.active_stack, (std::vector{a}));
}

TEST(TabsBar, RestoringAReadList) {
  Tabs empty;
  restore_tabs(empty);
  ASSERT_EQ(empty.tabs.size(), 1u);
  EXPECT_EQ(empty.tabs[0].name, "Tab 1");
  EXPECT_EQ(empty.active, empty.tabs[0].id);

  Tabs t = split_tabs();
  Tab second = new_tab("B");
  t.tabs.push_back(second);
  t.active = second.id;
  t.active_stack = {vantrell::Uuid{}, second.id};
  Tabs kept = t;
  restore_tabs(kept);
  EXPECT_EQ(kept, t);  // a known active id and the stack stay as stored
  t.active = vantrell::Uuid{};
  restore_tabs(t);
  EXPECT_EQ(t.active, uuid());  // the first tab's
  EXPECT_EQ(t.active_stack.size(), 2u);
}

}  // namespace

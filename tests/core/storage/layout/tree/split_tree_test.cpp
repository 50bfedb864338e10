#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "base/serde/serde.h"
#include "core/storage/layout/tree/configuration.h"
#include "tests/core/storage/layout/tree/layout_test_util.h"

namespace {

using namespace layout_test;
using vantrell::Format;
using vantrell::from_bytes;
using vantrell::from_msgpack;
using vantrell::to_bytes;
using vantrell::to_msgpack;

std::string ron_error(std::string_view text) {
  auto r = from_bytes<Configuration>(Format::Ron, text);
  return r ? std::string("<read>") : r.error().to_string();
}

template <class T>
std::string mp_error(const std::string& bytes) {
  auto r = from_msgpack<T>(bytes);
  return r ? std::string("<read>") : r.error().to_string();
}

std::string yaml_error(std::string_view text) {
  auto r = from_bytes<Configuration>(Format::Yaml, text);
  return r ? std::string("<read>") : r.error().to_string();
}

bool contains(const std::string& s, std::string_view part) {
  return s.find(part) != std::string::npos;
}

TEST(SplitTree, LeafFormsInEveryFormat) {
  Configuration leaf = Configuration::leaf(PaneContent{}, "1");
  auto ron = to_bytes(Format::Ron, Panes{leaf});
  ASSERT_TRUE(ron);
  EXPECT_EQ(*ron, "(Pane((\n    content: Empty,\n    link: Some(\"1\"),\n)))");
  auto yaml = to_bytes(Format::Yaml, leaf);
  ASSERT_TRUE(yaml);
  EXPECT_TRUE(contains(*yaml, "!Pane")) << *yaml;
  EXPECT_EQ(
      to_msgpack(leaf),
      Mp().map(1).str("Pane").map(2).str("content").str("Empty").str("link").str("1").bytes());
  for (Format f : {Format::Ron, Format::Yaml}) {
    auto text = to_bytes(f, leaf);
    auto back = from_bytes<Configuration>(f, *text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, leaf);
  }
}

TEST(SplitTree, RatiosKeepTheirValueInEveryFormat) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float ratio;
    std::string ron;
    std::string yaml;
  };
  const Case cases[] = {{0.5F, "ratio: 0.5,", "ratio: 0.5"},
                        {1.0F, "ratio: 1.0,", "ratio: 1.0"},
                        {0.3F, "ratio: 0.3,", "ratio: 0.3"},
                        {nan, "ratio: NaN,", "ratio: .nan"},
                        {-inf, "ratio: -inf,", "ratio: -.inf"}};
  for (const Case& c : cases) {
    Configuration node = Configuration::split(Axis::Horizontal, c.ratio, {}, {});
    auto ron = to_bytes(Format::Ron, node);
    auto yaml = to_bytes(Format::Yaml, node);
    ASSERT_TRUE(ron && yaml);
    EXPECT_TRUE(contains(*ron, c.ron)) << *ron;
    EXPECT_TRUE(contains(*yaml, c.yaml)) << *yaml;
    for (const auto& [f, text] : {std::pair{Format::Ron, *ron}, std::pair{Format::Yaml, *yaml},
                                  std::pair{Format::MessagePack, to_msgpack(node)}}) {
      auto back = from_bytes<Configuration>(f, text);
      ASSERT_TRUE(back) << back.error().to_string();
      EXPECT_EQ(*back, node);  // ratios compare bit for bit
    }
  }
  auto half = to_msgpack(Configuration::split(Axis::Horizontal, 0.5F, {}, {}));
  EXPECT_TRUE(contains(half, std::string("ratio\xca\x3f\x00\x00\x00", 10)));
}

TEST(SplitTree, RonReadFailures) {
  EXPECT_TRUE(contains(ron_error("Split(axis: Vertical, a: Pane((content: Empty)), "
                                 "b: Pane((content: Empty)))"),
                       "Unexpected missing field named `ratio`"));
  EXPECT_TRUE(contains(ron_error("Leaf((content: Empty))"),
                       "Unexpected variant named `Leaf` in enum `Configuration`, expected either "
                       "`Split` or `Pane` instead"));
  EXPECT_TRUE(contains(ron_error("Pane((link: None))"),
                       "Unexpected missing field named `content` in `Pane`"));
  EXPECT_TRUE(contains(ron_error("Split(axis: Diagonal, ratio: 0.5, a: Pane((content: Empty)), "
                                 "b: Pane((content: Empty)))"),
                       "`Diagonal`"));
  EXPECT_TRUE(contains(ron_error("pane((content: Empty))"), "`pane`"));
}

TEST(SplitTree, UnwrappedVariantPayloadsWhenTheDocumentAsksForThem) {
  auto node = from_bytes<Configuration>(
      Format::Ron,
      "#![enable(unwrap_variant_newtypes)]\n"
      "Split(axis: Vertical, ratio: 0.5, a: Pane(content: FinRes(active_tab: Trades), link: "
      "None), b: Pane(content: Empty))");
  ASSERT_TRUE(node) << node.error().to_string();
  const Pane* a = node->as_split()->a->pane();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->content.kind(), PaneKind::FinRes);
  EXPECT_EQ(std::get<FinResContent>(a->content).pane.active_tab,
            vantrell::core::storage::settings::panes::FinResTab::Trades);
  EXPECT_TRUE(node->as_split()->b->pane()->content.is_empty());
  EXPECT_TRUE(contains(ron_error("#![enable(unwrap_variant_newtypes)]\nPane(link: None)"),
                       "Unexpected missing field named `content` in `Pane`"));
}

TEST(SplitTree, ExtraFieldsAreDroppedAndLinksKept) {
  auto node = from_bytes<Configuration>(
      Format::Ron,
      "Split(weight: 2, axis: Horizontal, ratio: 0.25, a: Pane((content: Empty, link: "
      "Some(\"g\"))), b: Pane((content: Empty, link: Some(\"g\"), note: \"x\")))");
  ASSERT_TRUE(node) << node.error().to_string();
  const Split* s = node->as_split();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->axis, Axis::Horizontal);
  EXPECT_EQ(s->ratio, 0.25F);
  EXPECT_EQ(s->a->pane()->link, "g");
  EXPECT_EQ(s->b->pane()->link, "g");
  auto text = to_bytes(Format::Ron, *node);
  EXPECT_FALSE(contains(*text, "weight"));
  EXPECT_FALSE(contains(*text, "note"));
}

TEST(SplitTree, MessagePackNodeForms) {
  Mp leaf;
  leaf.map(1).str("Pane").map(1).str("content").str("Empty");
  // Arrays: a split as four values, a pane as two; the variant by index or as bytes.
  Mp arrays;
  arrays.map(1).uint(0).arr(4).uint(1).uint(1).raw(leaf.bytes());
  arrays.map(1).bin("Pane").arr(2).str("Empty").nil();
  auto node = from_msgpack<Configuration>(arrays.bytes());
  ASSERT_TRUE(node) << node.error().to_string();
  const Split* s = node->as_split();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->axis, Axis::Vertical);
  EXPECT_EQ(s->ratio, 1.0F);  // an integer ratio
  EXPECT_TRUE(s->a->is_leaf());
  EXPECT_FALSE(s->a->pane()->link.has_value());
  EXPECT_TRUE(s->b->is_leaf());

  struct Case {
    std::string bytes;
    std::string message;
  };
  // The axis also as a one-entry map with a nil value.
  auto axis_map = from_msgpack<Configuration>(Mp().map(1)
                                                  .str("Split")
                                                  .map(4)
                                                  .str("axis")
                                                  .map(1)
                                                  .str("Horizontal")
                                                  .nil()
                                                  .str("ratio")
                                                  .f64(0.25)
                                                  .str("a")
                                                  .raw(leaf.bytes())
                                                  .str("b")
                                                  .raw(leaf.bytes())
                                                  .bytes());
  ASSERT_TRUE(axis_map) << axis_map.error().to_string();
  EXPECT_EQ(axis_map->as_split()->axis, Axis::Horizontal);
  EXPECT_EQ(axis_map->as_split()->ratio, 0.25F);

  const Case cases[] = {
      {Mp().map(1).i8(0).map(0).bytes(), "invalid type"},  // a signed 0 is no variant index
      {Mp().map(1).str("pane").map(0).bytes(), "unknown variant `pane`"},
      // Names that are not UTF-8: a string fails as such, bytes are quoted with replacements.
      {Mp().map(1).str("\xffPane").map(0).bytes(), "invalid utf8"},
      {Mp().map(1).bin("\xffPane").map(0).bytes(), "unknown variant `\xef\xbf\xbdPane`"},
      {Mp().map(1).uint(2).map(0).bytes(),
       "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {Mp().map(2).str("Pane").map(0).str("Pane").map(0).bytes(), ""},
      {Mp().str("Pane").bytes(), "invalid type: unit variant"},
      {Mp().map(1).str("Leaf").map(0).bytes(),
       "unknown variant `Leaf`, expected `Split` or `Pane`"},
      {Mp().map(1).str("Pane").arr(1).str("Empty").bytes(),
       "invalid length 1, expected struct Pane with 2 elements"},
      {Mp().map(1).str("Pane").arr(0).bytes(),
       "invalid length 0, expected struct Pane with 2 elements"},
      {Mp().map(1).str("Split").arr(3).str("Vertical").uint(1).raw(leaf.bytes()).bytes(),
       "invalid length 3, expected struct variant Configuration::Split with 4 elements"},
      {Mp().map(1)
           .str("Split")
           .map(4)
           .str("axis")
           .str("Diagonal")
           .str("ratio")
           .uint(1)
           .str("a")
           .raw(leaf.bytes())
           .str("b")
           .raw(leaf.bytes())
           .bytes(),
       "unknown variant `Diagonal`, expected `Horizontal` or `Vertical`"},
      {Mp().map(1)
           .str("Split")
           .map(2)
           .str("axis")
           .str("Vertical")
           .str("axis")
           .str("Vertical")
           .bytes(),
       "duplicate field `axis`"},
      {Mp().map(1).str("Split").map(1).str("axis").str("Vertical").bytes(),
       "missing field `ratio`"},
      {Mp().map(1)
           .str("Split")
           .map(4)
           .str("axis")
           .str("Vertical")
           .str("ratio")
           .nil()
           .str("a")
           .raw(leaf.bytes())
           .str("b")
           .raw(leaf.bytes())
           .bytes(),
       "invalid type"},
  };
  for (const Case& c : cases) {
    std::string e = mp_error<Configuration>(c.bytes);
    EXPECT_NE(e, "<read>") << c.message;
    EXPECT_TRUE(contains(e, c.message)) << e;
  }
}

TEST(SplitTree, YamlReadFailures) {
  EXPECT_TRUE(contains(yaml_error("!Leaf\ncontent: Empty\n"),
                       "unknown variant `Leaf`, expected `Split` or `Pane`"));
  EXPECT_TRUE(contains(yaml_error("!Split\naxis: Diagonal\nratio: 0.5\na: !Pane\n  content: "
                                  "Empty\nb: !Pane\n  content: Empty\n"),
                       "unknown variant `Diagonal`, expected `Horizontal` or `Vertical`"));
  EXPECT_TRUE(contains(yaml_error("!Pane\nlink: x\n"), "missing field `content`"));
}

// A chain of splits `depth` deep whose deepest leaf holds `deepest`.
std::string nested_ron(std::size_t depth, std::string_view deepest) {
  std::string s;
  for (std::size_t i = 0; i < depth; ++i) s += "Split(axis: Vertical, ratio: 0.5, a: ";
  s += "Pane((content: ";
  s += deepest;
  s += "))";
  for (std::size_t i = 0; i < depth; ++i) s += ", b: Pane((content: Empty)))";
  return s;
}

TEST(SplitTree, DeepTreesAndTheNestingLimit) {
  auto ok = from_bytes<Configuration>(Format::Ron, nested_ron(40, "Empty"));
  ASSERT_TRUE(ok) << ok.error().to_string();
  auto text = to_bytes(Format::Ron, *ok);
  ASSERT_TRUE(text);
  auto back = from_bytes<Configuration>(Format::Ron, *text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, *ok);
  // An error in the deepest leaf fails the whole read.
  EXPECT_NE(ron_error(nested_ron(40, "Density")), "<read>");
  // Past the limit both the reader and the writer refuse.
  EXPECT_NE(ron_error(nested_ron(200, "Empty")), "<read>");
  Configuration deep;
  for (int i = 0; i < 200; ++i) deep = Configuration::split(Axis::Vertical, 0.5F, deep, {});
  EXPECT_FALSE(to_bytes(Format::Ron, deep));
}

TEST(SplitTree, CopiesAreDeep) {
  Configuration a = Configuration::split(Axis::Vertical, 0.5F, {}, {});
  Configuration b = a;
  std::get<Split>(b).a->emplace<PaneNode>().pane.link = "x";
  EXPECT_FALSE(std::get<Split>(a).a->pane()->link.has_value());
  EXPECT_NE(a, b);
  std::size_t leaves = 0;
  for_each_pane(b, [&](const Pane&) { ++leaves; });
  EXPECT_EQ(leaves, 2u);
}

}  // namespace

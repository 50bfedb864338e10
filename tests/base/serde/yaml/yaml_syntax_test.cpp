#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/serde/yaml/yaml_node.h"
#include "base/serde/yaml/yaml_writer.h"

namespace vantrell {
namespace {

using NK = YamlNode::Kind;

const YamlNode& value_of(const YamlDocument& doc, const YamlNode& map, std::string_view key) {
  for (std::size_t i = 0; i + 1 < map.children.size(); i += 2) {
    if (doc.resolve(map.children[i]).value == key) return doc.node(map.children[i + 1]);
  }
  ADD_FAILURE() << "no key " << key;
  return map;
}

TEST(YamlReader, KeepsScalarTextStyleTagsAndPositions) {
  auto doc = parse_yaml(
      "empty:\n"
      "tilde: ~\n"
      "null_word: null\n"
      "quoted: 'null'\n"
      "double: \"a\\tb\"\n"
      "unit: !Hour\n"
      "block: |\n"
      "  line one\n"
      "  line two\n"
      "folded: >\n"
      "  a\n"
      "  b\n"
      "nested:\n"
      "  inner: [1, 2]\n");
  ASSERT_TRUE(doc) << doc.error().to_string();
  ASSERT_NE(doc->root, YamlDocument::kNone);
  const YamlNode& root = doc->node(doc->root);
  ASSERT_EQ(root.kind, NK::Mapping);
  EXPECT_EQ(root.entry_count(), 9u);

  const YamlNode& empty = value_of(*doc, root, "empty");
  EXPECT_TRUE(empty.is_plain());
  EXPECT_EQ(empty.value, "");
  EXPECT_EQ(value_of(*doc, root, "tilde").value, "~");
  EXPECT_EQ(value_of(*doc, root, "null_word").value, "null");
  const YamlNode& quoted = value_of(*doc, root, "quoted");
  EXPECT_EQ(quoted.style, YamlScalarStyle::SingleQuoted);
  EXPECT_EQ(quoted.value, "null");
  EXPECT_EQ(value_of(*doc, root, "double").value, "a\tb");
  EXPECT_EQ(value_of(*doc, root, "double").style, YamlScalarStyle::DoubleQuoted);
  const YamlNode& unit = value_of(*doc, root, "unit");
  EXPECT_EQ(unit.tag, "!Hour");
  EXPECT_EQ(unit.value, "");
  EXPECT_EQ(value_of(*doc, root, "block").value, "line one\nline two\n");
  EXPECT_EQ(value_of(*doc, root, "block").style, YamlScalarStyle::Literal);
  EXPECT_EQ(value_of(*doc, root, "folded").value, "a b\n");
  const YamlNode& nested = value_of(*doc, root, "nested");
  EXPECT_EQ(nested.kind, NK::Mapping);
  EXPECT_EQ(nested.start, (YamlMark{13, 2, nested.start.index}));
  const YamlNode& inner = value_of(*doc, nested, "inner");
  EXPECT_EQ(inner.kind, NK::Sequence);
  EXPECT_EQ(inner.children.size(), 2u);
  EXPECT_EQ(inner.start.line, 13u);
  EXPECT_EQ(inner.start.column, 9u);
}

TEST(YamlReader, DuplicateKeysAndComplexKeysStayVisible) {
  auto doc = parse_yaml("a: 1\na: 2\n? [x, y]\n: pair\n? {k: v}\n: map\n");
  ASSERT_TRUE(doc) << doc.error().to_string();
  const YamlNode& root = doc->node(doc->root);
  ASSERT_EQ(root.entry_count(), 4u);
  EXPECT_EQ(doc->node(root.children[0]).value, "a");
  EXPECT_EQ(doc->node(root.children[2]).value, "a");
  EXPECT_EQ(doc->node(root.children[4]).kind, NK::Sequence);
  EXPECT_EQ(doc->node(root.children[6]).kind, NK::Mapping);
}

TEST(YamlReader, AliasesNameTheirAnchors) {
  auto doc = parse_yaml("base: &b Hour\nother: *b\nmap: &m {x: 1}\ncopy: *m\n");
  ASSERT_TRUE(doc) << doc.error().to_string();
  const YamlNode& root = doc->node(doc->root);
  const YamlNode& other = value_of(*doc, root, "other");
  EXPECT_EQ(other.kind, NK::Alias);
  EXPECT_EQ(doc->resolve(root.children[3]).value, "Hour");
  EXPECT_EQ(doc->resolve(root.children[7]).kind, NK::Mapping);
  EXPECT_EQ(value_of(*doc, root, "base").anchor, "b");

  auto unknown = parse_yaml("a: *nope\n");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().to_string(), "unknown anchor at line 1 column 4");
}

TEST(YamlReader, DocumentCount) {
  auto none = parse_yaml("");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->root, YamlDocument::kNone);
  auto comments = parse_yaml("# nothing here\n");
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->root, YamlDocument::kNone);
  auto bare = parse_yaml("---\n");
  ASSERT_TRUE(bare);
  ASSERT_NE(bare->root, YamlDocument::kNone);
  EXPECT_TRUE(bare->node(bare->root).is_plain());
  EXPECT_EQ(bare->node(bare->root).value, "");
  auto two = parse_yaml("a: 1\n---\nb: 2\n");
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->more_documents);
  auto one = parse_yaml("a: 1\n...\n");
  ASSERT_TRUE(one);
  EXPECT_FALSE(one->more_documents);
}

TEST(YamlReader, SyntaxErrorsCarryPlaces) {
  auto bad = parse_yaml("a: 1\n b: 2\n");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(),
            "mapping values are not allowed in this context at line 2 column 3");
  auto open = parse_yaml("a: [1, 2\n");
  ASSERT_FALSE(open);
  EXPECT_EQ(open.error().to_string(),
            "did not find expected ',' or ']' at line 2 column 1, while parsing a flow "
            "sequence at line 1 column 4");
}

TEST(YamlReader, DeepNestingIsParsedWithoutRecursion) {
  std::string deep = std::string(5000, '[') + std::string(5000, ']');
  auto doc = parse_yaml(deep);
  ASSERT_TRUE(doc) << doc.error().to_string();
  EXPECT_EQ(doc->nodes.size(), 5000u);
}

TEST(YamlScalar, CoreSchemaOfPlainScalars) {
  using namespace yaml_scalar;
  for (const char* t : {"", "~", "null", "Null", "NULL"}) EXPECT_TRUE(is_null(t)) << t;
  EXPECT_FALSE(is_null("nULL"));
  EXPECT_EQ(parse_bool("TRUE"), true);
  EXPECT_EQ(parse_bool("False"), false);
  EXPECT_FALSE(parse_bool("yes"));
  EXPECT_EQ(parse_unsigned("0x10"), 16u);
  EXPECT_EQ(parse_unsigned("+0o17"), 15u);
  EXPECT_EQ(parse_unsigned("0b101"), 5u);
  EXPECT_EQ(parse_unsigned("+12"), 12u);
  EXPECT_EQ(parse_unsigned("0"), 0u);
  EXPECT_FALSE(parse_unsigned("010"));
  EXPECT_FALSE(parse_unsigned("0x-1"));
  EXPECT_FALSE(parse_unsigned("-1"));
  EXPECT_FALSE(parse_unsigned("18446744073709551616"));
  EXPECT_EQ(parse_negative("-5"), -5);
  EXPECT_EQ(parse_negative("-0x10"), -16);
  EXPECT_EQ(parse_negative("-9223372036854775808"), INT64_MIN);
  EXPECT_FALSE(parse_negative("-9223372036854775809"));
  EXPECT_EQ(parse_float("0.5"), 0.5);
  EXPECT_EQ(parse_float("1e3"), 1000.0);
  EXPECT_EQ(parse_float("-.5"), -0.5);
  EXPECT_EQ(parse_float("+.INF"), INFINITY);
  EXPECT_EQ(parse_float("-.Inf"), -INFINITY);
  EXPECT_TRUE(std::isnan(*parse_float(".NaN")));
  EXPECT_FALSE(parse_float("nan"));
  EXPECT_FALSE(parse_float("1e999"));
  EXPECT_FALSE(parse_float("++1"));
  EXPECT_FALSE(parse_float("1.2.3"));
  for (const char* t : {"", "~", "null", "yes", "No", "y", "N", "ON", "off", "true", "1", "-2",
                        "0.5", "007", "1e5", ".inf", "0x1F", "123456789012345678901234"}) {
    EXPECT_TRUE(is_ambiguous(t)) << t;
  }
  for (const char* t : {"Okx", "Hour", "yess", "1.2.3", "0xZZ", "nan", "BTC-USDT"}) {
    EXPECT_FALSE(is_ambiguous(t)) << t;
  }
}

TEST(YamlWriter, BlockStyleOfATabList) {
  YamlWriter w;
  w.begin_mapping();
  w.write_plain("tabs");
  w.begin_sequence();
  w.begin_mapping();
  w.write_plain("id");
  w.write_string("U");
  w.write_plain("name");
  w.write_string("Main");
  w.write_plain("panes");
  w.begin_mapping("!Split");
  w.write_plain("axis");
  w.write_plain("Vertical");
  w.write_plain("ratio");
  w.write_f32(0.5f);
  for (const char* side : {"a", "b"}) {
    w.write_plain(side);
    w.begin_mapping("!Pane");
    w.write_plain("content");
    w.write_plain("Empty");
    w.write_plain("link");
    w.write_null();
    w.end_mapping();
  }
  w.end_mapping();
  w.write_plain("layout_customized");
  w.write_bool(false);
  w.end_mapping();
  w.end_sequence();
  w.write_plain("active_stack");
  w.begin_sequence();
  w.write_string("U");
  w.end_sequence();
  w.write_plain("active");
  w.write_string("U");
  w.end_mapping();
  auto text = w.finish();
  ASSERT_TRUE(text) << text.error().message;
  EXPECT_EQ(*text,
            "tabs:\n"
            "- id: U\n"
            "  name: Main\n"
            "  panes: !Split\n"
            "    axis: Vertical\n"
            "    ratio: 0.5\n"
            "    a: !Pane\n"
            "      content: Empty\n"
            "      link: null\n"
            "    b: !Pane\n"
            "      content: Empty\n"
            "      link: null\n"
            "  layout_customized: false\n"
            "active_stack:\n"
            "- U\n"
            "active: U\n");
}

TEST(YamlWriter, QuotingRule) {
  YamlWriter w;
  w.begin_mapping();
  const char* texts[] = {"0.5", "", "yes", "null", "~", "007", "Okx", "a: b", "- x", "#c",
                         "two\nlines", "Привет", " lead"};
  int i = 0;
  for (const char* t : texts) {
    std::string key = "k";
    key += std::to_string(i++);  // not "k" + ...: GCC 12 at -O3 warns falsely on that form
    w.write_plain(key);
    w.write_string(t);
  }
  w.write_plain("single");
  w.write_string("1", "!Single");
  w.write_plain("range");
  w.begin_sequence("!Range");
  w.write_string("1");
  w.write_string("5");
  w.end_sequence();
  w.write_plain("empty_list");
  w.begin_sequence();
  w.end_sequence();
  w.write_plain("empty_map");
  w.begin_mapping();
  w.end_mapping();
  w.write_plain("floats");
  w.begin_sequence();
  w.write_f64(1);
  w.write_f64(NAN);
  w.write_f64(-INFINITY);
  w.write_i64(-3);
  w.end_sequence();
  w.end_mapping();
  auto text = w.finish();
  ASSERT_TRUE(text) << text.error().message;
  EXPECT_EQ(*text,
            "k0: '0.5'\n"
            "k1: ''\n"
            "k2: 'yes'\n"
            "k3: 'null'\n"
            "k4: '~'\n"
            "k5: '007'\n"
            "k6: Okx\n"
            "k7: 'a: b'\n"
            "k8: '- x'\n"
            "k9: '#c'\n"
            "k10: |-\n"
            "  two\n"
            "  lines\n"
            "k11: Привет\n"
            "k12: ' lead'\n"
            "single: !Single '1'\n"
            "range: !Range\n"
            "- '1'\n"
            "- '5'\n"
            "empty_list: []\n"
            "empty_map: {}\n"
            "floats:\n"
            "- 1.0\n"
            "- .nan\n"
            "- -.inf\n"
            "- -3\n");
  // Every text reads back as the same text.
  auto doc = parse_yaml(*text);
  ASSERT_TRUE(doc);
  const YamlNode& root = doc->node(doc->root);
  for (int k = 0; k < 13; ++k) {
    EXPECT_EQ(doc->node(root.children[2 * k + 1]).value, texts[k]);
  }
}

TEST(YamlWriter, ScalarRootAndInvalidUtf8) {
  YamlWriter w;
  w.write_string("hello");
  auto text = w.finish();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "hello\n");
  YamlWriter bad;
  bad.write_string("\xFF");
  EXPECT_FALSE(bad.finish());
}

}  // namespace
}  // namespace vantrell
